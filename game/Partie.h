#pragma once
// The record of the current game, the word draw and letter guessing, without any user interface.

#include <array>
#include <cstddef>
#include <cstdint>
#include <random>
#include <span>
#include <vector>

#include "Commune.h"
#include "Cp1252.h"

namespace pendu {

class ListeMots;

inline constexpr std::int32_t kNiveauMax = 3;  // levels run from 1
inline constexpr int kNombreFormes = 15;        // the gallows drawing's shapes, numbered from 1

// Level table: misses that lose a game, and the shapes (2 ... 15) shown when NbErreurs reaches n.
// Outside levels 1 to 3, and outside misses 1 to ErreursMax, the table gives 0 and no shape.
std::int32_t ErreursMax(std::int32_t niveau);
std::span<const int> FormesPourErreur(std::int32_t niveau, std::int32_t nbErreurs);

inline constexpr std::string_view kTextePlusDeMots = "Il n'y a plus de mots dans cette s\xE9rie !";
inline constexpr std::string_view kTexteDejaEssayee = "Lettre d\xE9j\xE0 essay\xE9" "e !";
inline constexpr std::string_view kTexteBravo = "BRAVO !";
inline constexpr std::string_view kTextePerdu = "Perdu ! C'\xE9tait : ";

enum class Tirage {
    MotTire,      // a game is running
    SerieEpuisee  // "Il n'y a plus de mots dans cette série !"
};

struct Proposition {
    enum class Issue {
        Refusee,      // code below 32, or no game running: nothing touched
        DejaEssayee,  // beep, notice, timer; the letter stays in the box
        EnCours,      // the game goes on
        Perdue,       // ScorePerdu done; after the message: CompterMotJoue and the panels
        Gagnee        // ScoreGagne done; after the message: CompterMotJoue and the panels
    };
    Issue issue = Issue::Refusee;
    bool touche = false;       // at least one position held the character
    int bips = 0;              // beeps to sound, in order (already tried, or a position already showing it)
    std::vector<int> formes;   // shapes a miss makes visible (numbers 2 ... 15); none after a hit
    Texte message;             // information box text when the game ends ("BRAVO !" or the loss text)
};

class Partie {
public:
    explicit Partie(Commune& commune);

    void Semer(std::uint32_t graine);
    void SemerHorloge();

    // The word draw: picks and removes an entry at random, cleans it (NettoyerEspaces) and upper-cases
    // it, then resets the record with Niveau := niveau (brought into 1 ... 3).
    // SerieEpuisee: the list is empty; no game runs and the record is kept.
    Tirage TirerMot(ListeMots& liste, std::int32_t niveau);

    // Letter guessing for one character already upper-cased. On a loss or a win this calls ScorePerdu or
    // ScoreGagne and the game stops running; CompterMotJoue is left to the caller, to be called once the
    // player has closed the message, then the panels are written from Commune::TexteJustes/TexteScore.
    // MotAffiche keeps the last state of the word after the game ends (the dialog empties its field).
    Proposition Proposer(unsigned char c);

    bool EnCours() const { return m_enCours; }

    Texte MotATrouver;
    Texte MotAffiche;
    std::array<bool, 256 - kPremierCodeTapable> LettresJouees{};  // flag index = code - kPremierCodeTapable
    std::int32_t NbErreurs = 0;
    std::int32_t LongueurMot = 0;
    std::int32_t ValeurMot = 0;

private:
    Commune& m_commune;
    std::mt19937 m_alea;
    bool m_enCours = false;
};

}  // namespace pendu

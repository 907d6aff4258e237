#pragma once
// Running totals and level of the whole run, and the scoring rules.

#include <cstdint>
#include <string_view>

#include "Cp1252.h"

namespace pendu {

inline constexpr std::string_view kTexteJusteInitial = " Juste : ";
inline constexpr std::string_view kTexteScoreInitial = " Score : ";

class Commune {
public:
    std::int32_t NbMotsJoues = 0;
    std::int32_t NbMotsTrouves = 0;
    std::int32_t Score = 0;   // never below 0
    std::int32_t Niveau = 1;  // level of the current game, read at the draw

    // Arithmetic is done wide and saturated into 0 ... INT32_MAX, so an absurdly long run cannot overflow.
    // A won game: NbMotsTrouves + 1, then Score + points * niveau.
    void ScoreGagne(std::int32_t points, std::int32_t niveau);
    // A lost game: Score - points * niveau, then clamped at 0.
    void ScorePerdu(std::int32_t points, std::int32_t niveau);
    void CompterMotJoue();

    Texte TexteJustes() const;  // " Juste(s) : <NbMotsTrouves>/<NbMotsJoues>"
    Texte TexteScore() const;   // " Score : <Score>"
};

// Removes leading and trailing blanks (code 32 only) and folds inner runs of blanks into one.
Texte NettoyerEspaces(std::string_view texte);

// Saturates a wide result into the signed 32-bit range.
std::int32_t Saturer(std::int64_t valeur);

}  // namespace pendu

#pragma once
// What screen readers say of the game dialog's controls, rewritten after every change of the game.

#include <QString>

#include <optional>
#include <vector>

#include "Cp1252.h"

class QWidget;
class Potence;
class TGradientCaption;

namespace Ui {
class TPendForm;
}

namespace pendu {
class Commune;
class Partie;
}

// What a handler's work comes to for the player.
enum class Resultat {
    LettreTrouvee,  // the character found, how many times, and the word as it now stands
    LettreRatee,    // the misses so far out of those allowed
    DejaEssayee,
    NouveauMot,     // the series and the number of characters to find
    Niveau,         // the level chosen on the bar
    SerieSuivante,  // the series that comes once the word in play ends
};

class DescriptionsLecteurs {
public:
    // Everything given must outlive the descriptions.
    DescriptionsLecteurs(QWidget& dialogue, Ui::TPendForm& ui, TGradientCaption& titre, Potence& potence,
                         const pendu::Commune& commune, const pendu::Partie& partie);

    void DecrirePourLecteurs();
    // Says the results, in order, without moving the focus. Screen readers speak a changed name or
    // description only for the focused control, but any object of the notification role that appears:
    // the announcement is one, with no size, shown again for each announcement.
    void Annoncer(const std::vector<Resultat>& resultats);
    QString Annonce() const;  // the last one
    // The character the last hit found (Windows-1252).
    void setLettreTrouvee(char lettre);
    // The series waiting for the word in play to end, as the player knows it; empty for none.
    void setSerieSuivante(const QString& nom);

private:
    const QString& LectureMotEnJeu();
    QString TexteResultat(Resultat resultat);

    QWidget& m_dialogue;
    Ui::TPendForm& m_ui;
    TGradientCaption& m_titre;
    Potence& m_potence;
    const pendu::Commune& m_commune;
    const pendu::Partie& m_partie;
    struct LectureEnCache {
        bool enCours;
        pendu::Texte mot;
        QString texte;
    };
    std::optional<LectureEnCache> m_lectureMot;  // what a screen reader says of the word field
    QWidget* m_annonce;                          // owned by the dialog
    QString m_serieSuivante;
    char m_lettreTrouvee = 0;
};

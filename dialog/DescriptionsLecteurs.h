#pragma once
// What screen readers say of the game dialog's controls, rewritten after every change of the game.

#include <QString>

#include <optional>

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

class DescriptionsLecteurs {
public:
    // Everything given must outlive the descriptions.
    DescriptionsLecteurs(QWidget& dialogue, Ui::TPendForm& ui, TGradientCaption& titre, Potence& potence,
                         const pendu::Commune& commune, const pendu::Partie& partie);

    void DecrirePourLecteurs();

private:
    const QString& LectureMotEnJeu();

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
};

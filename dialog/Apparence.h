#pragma once
// The game dialog's look: the fonts, colours and pictures that the form file cannot hold.

class QLineEdit;
class QWidget;
class TGradientCaption;

namespace Ui {
class TPendForm;
}

// Gives the dialog, its caption and its controls their fonts, colours and pictures.
void MettreEnForme(QWidget& dialogue, Ui::TPendForm& ui, TGradientCaption& titre);
// The letter box is lit while it holds the focus.
void EclairerLettre(QLineEdit& lettre, bool active);

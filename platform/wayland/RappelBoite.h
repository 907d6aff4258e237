#pragma once
// Keeps an open modal box in sight: some desktops offer to minimise a box whatever it asks, and a
// box out of sight would leave the game deaf to every click and key. The box comes back when it is
// minimised on its own (not with the whole game) and when the player reaches for another window of
// the game (a click that gives the dialog the focus, a second start that calls the game). Nor does
// it stay maximised, which would take it away from the dialog.

#include <QObject>
#include <QPointer>
#include <QWidget>

class QWindow;

class RappelBoite final : public QObject {
    Q_OBJECT
public:
    explicit RappelBoite(QWidget& boite);

protected:
    bool eventFilter(QObject* objet, QEvent* event) override;

private:
    void EtatFenetre(Qt::WindowState etat);
    void FocusChange(QWindow* fenetre);
    void Prevoir();
    void Ramener();

    QPointer<QWidget> m_boite;
    bool m_prevu = false;
    bool m_attenteFocus = false;  // mapped anew: the focus leaving the old one is no reason to act
};

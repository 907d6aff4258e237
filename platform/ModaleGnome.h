#pragma once
// On GNOME's Wayland session, mutter centres a window over its owner only when it is told, through its
// own shell protocol, that the window is modal; a client cannot place its windows there. Each time the
// window it follows is shown, this declares it modal to its owner. Elsewhere (X11, other compositors,
// a build without that protocol) it does nothing: those place a window over its owner themselves.

#include <QObject>
#include <QPointer>

class QWidget;
class QWindow;

class ModaleGnome final : public QObject {
    Q_OBJECT
public:
    // Becomes a child of the window, and ends with it.
    explicit ModaleGnome(QWidget& fenetre);
    ~ModaleGnome() override;

    // Whether this build speaks the protocol and the compositor the game runs on offers it.
    static bool Offerte();

protected:
    bool eventFilter(QObject* objet, QEvent* event) override;

private:
    void Suivre(QWindow* fenetre);
    void Declarer();
    void Oublier();

    QPointer<QWindow> m_suivie;
    void* m_surfaceGtk = nullptr;  // the protocol's object for the window's shown surface
};

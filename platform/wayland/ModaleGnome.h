#pragma once
// On GNOME's Wayland session, mutter centres a window over its owner only when it is told, through its
// own shell protocol, that the window is modal; a client cannot place its windows there. Each time the
// window it follows is shown, this declares it modal to its owner. Elsewhere (X11, other compositors,
// a build without that protocol) it does nothing: those place a window over its owner themselves.

#include <QObject>

class QWidget;

class ModaleGnome final : public QObject {
public:
    // Becomes a child of the window, and ends with it.
    explicit ModaleGnome(QWidget& fenetre);

    // Whether this build speaks the protocol and the compositor the game runs on offers it.
    static bool Offerte();
};

#pragma once
// On Wayland a window takes the focus from the compositor only with a token. Qt 6.4 asks for one only
// with the serial of an input the program has received: a game called to the front by a second start
// before the player ever clicked or typed in it (KWin) is left with the focus on its background, which
// the dialog in front cannot then take. Here the window that has the focus asks for a token in its own
// name and hands it to the other. Elsewhere (X11, a build without Wayland) it does nothing.

class QWindow;

class PasseFocus final {
public:
    // Whether the token was asked for, granted and handed on; the compositor still decides.
    static bool Passer(QWindow& depuis, QWindow& vers);
};

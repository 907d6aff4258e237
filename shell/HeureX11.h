#pragma once
// A window manager weighs an activation request by the time it carries: older than the player's
// last click elsewhere, it is turned down and the window marked "demanding attention" (mutter 48).
// Qt stamps its requests with the time of the last X event it received, which may be long past when
// a later start calls the game; a launcher's own time never reaches it (Qt takes DESKTOP_STARTUP_ID
// away). The call to the front is the player's doing, just now: this brings Qt's time up to the X
// server's present, through a property change on WINDOW that the server stamps. Nothing elsewhere
// than X11.

class QWidget;

void RafraichirHeureX11(QWidget& fenetre);

#pragma once
// A window manager weighs an activation request by the time it carries: older than the player's
// last click elsewhere, it is turned down and the window marked "demanding attention" (mutter 48).
// Qt stamps its requests with the time of the last X event it received, which may be long past when
// a later start calls the game. The call to the front is the player's doing: this brings Qt's time
// up to the time of the player's action in the launcher, when the launcher's start-up id carries
// one that X11 lets Qt take (later than the game's last event, not later than the server's
// present), else to the X server's present, through a property change on WINDOW that the server
// stamps. Nothing elsewhere than X11.

#include <cstdint>
#include <optional>

class QWidget;

void RafraichirHeureX11(QWidget& fenetre, std::optional<std::uint32_t> heureDuLanceur = std::nullopt);

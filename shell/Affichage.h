#pragma once
// Whether the desktop can be reached at all, asked before Qt is started: without a display Qt
// aborts with a message telling the player to reinstall a program that is fine.

#include <functional>
#include <optional>
#include <string>

// Reads one environment variable; empty when unset.
using LireEnvironnement = std::function<std::string(const char* nom)>;

// The message for the player (French, then English) when no display can be opened; nothing when
// Qt may try. Only the plain cases are caught: no platform chosen and neither an X display nor a
// Wayland one, or the X platform without an X display.
std::optional<std::string> AffichageManquant(const LireEnvironnement& lire);

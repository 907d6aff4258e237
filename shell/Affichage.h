#pragma once
// Whether the desktop can be reached at all, asked before Qt is started: when Qt cannot open a
// display it aborts with a message telling the player to reinstall a program that is fine. Also
// what names one display, for the single-instance guard.

#include <functional>
#include <optional>
#include <string>

// Reads one environment variable; empty when unset.
using LireEnvironnement = std::function<std::string(const char* nom)>;

// The message for the player (French, then English) when no display can be opened; nothing when
// Qt may try. Only the plain cases are caught: no platform chosen and neither an X display nor a
// Wayland one, or the X platform without an X display.
std::optional<std::string> AffichageManquant(const LireEnvironnement& lire);

// Opens a connection to a display and closes it again: true when the server answered. For X, the
// DISPLAY value; for Wayland, the socket's path.
using Joindre = std::function<bool(const std::string& adresse)>;
struct Sondes {
    Joindre x11;
    Joindre wayland;
};
// The real connections (libxcb; a Unix socket).
Sondes SondesDuSysteme();

// What start-up does about the display: nothing (Qt may try), a platform to ask Qt for (the only one
// of X and Wayland that answers, when none was chosen), or the message for the player when none of
// the platforms Qt would try can be reached (French, then English; exit status 1).
struct Demarrage {
    std::string plateforme;
    std::optional<std::string> message;
};
Demarrage PreparerAffichage(const LireEnvironnement& lire, const Sondes& sondes);

// An X display as libxcb reads DISPLAY ([protocol/][host]:number[.screen]), the host left empty
// for this machine however it is named (nothing, "unix", "localhost", a loopback address, the
// machine's own name), the screen dropped. Nothing when the name is malformed or its number does
// not fit an int.
struct AffichageX {
    std::string hote;
    unsigned numero = 0;
};
std::optional<AffichageX> LireAffichageX(const std::string& nom, const std::string& nomDeLaMachine);

// The path of a Wayland socket as libwayland finds it: WAYLAND_DISPLAY ("wayland-0" when empty),
// relative to XDG_RUNTIME_DIR unless absolute, with "." and empty steps folded.
std::string SocketWayland(const std::string& nom, const std::string& dossierExecution);

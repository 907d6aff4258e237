#include "Affichage.h"

std::optional<std::string> AffichageManquant(const LireEnvironnement& lire)
{
    std::string plateforme = lire("QT_QPA_PLATFORM");
    // "xcb;wayland" tries each in turn: the first one decides what is needed at least.
    plateforme = plateforme.substr(0, plateforme.find(';'));
    const bool x11 = !lire("DISPLAY").empty();
    const bool wayland = !lire("WAYLAND_DISPLAY").empty();
    const bool manque = plateforme.empty() ? !x11 && !wayland : plateforme.rfind("xcb", 0) == 0 && !x11;
    if (!manque)
        return std::nullopt;
    return "Jeu du pendu : aucun affichage graphique n'est disponible (DISPLAY et WAYLAND_DISPLAY sont vides) ; "
           "lancez le jeu depuis une session de bureau.\n"
           "Jeu du pendu: no graphical display is available (DISPLAY and WAYLAND_DISPLAY are empty); "
           "start the game from a desktop session.\n";
}

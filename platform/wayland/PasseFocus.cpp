#include "PasseFocus.h"

#include "GlobalWayland.h"
#include "PorteWayland.h"
#include "xdg-activation-v1-client-protocol.h"

#include <QGuiApplication>
#include <QString>
#include <QWindow>

#include <wayland-client.h>

#include <string>

namespace {

// The token is awaited with round trips on a queue of ours, which dispatch none of Qt's events.
struct Activation {
    wl_event_queue* file = nullptr;
    xdg_activation_v1* objet = nullptr;
};

const Activation& LActivation()
{
    static const Activation activation = [] {
        Activation lue;
        if (wl_display* affichage = PorteWayland::Affichage()) {
            lue.file = wl_display_create_queue(affichage);
            lue.objet = GlobalWayland::Lier<xdg_activation_v1>(xdg_activation_v1_interface, 1, lue.file);
        }
        return lue;
    }();
    return activation;
}

struct Jeton {
    std::string texte;
    bool recu = false;
};

void Done(void* donnees, xdg_activation_token_v1*, const char* texte)
{
    auto* jeton = static_cast<Jeton*>(donnees);
    jeton->texte = texte;
    jeton->recu = true;
}

constexpr xdg_activation_token_v1_listener kEcouteJeton{Done};

}  // namespace

bool PasseFocus::Passer(QWindow& depuis, QWindow& vers)
{
    const Activation& activation = LActivation();
    if (activation.objet == nullptr)
        return false;
    wl_surface* source = PorteWayland::Surface(depuis);
    wl_surface* cible = PorteWayland::Surface(vers);
    if (source == nullptr || cible == nullptr)
        return false;
    wl_display* affichage = PorteWayland::Affichage();
    // A token given up on below may have come since: its event goes with its object, unread.
    wl_display_dispatch_queue_pending(affichage, activation.file);
    Jeton jeton;
    xdg_activation_token_v1* demande = xdg_activation_v1_get_activation_token(activation.objet);
    xdg_activation_token_v1_add_listener(demande, &kEcouteJeton, &jeton);
    xdg_activation_token_v1_set_surface(demande, source);
    const QByteArray application = QGuiApplication::desktopFileName().toUtf8();
    if (!application.isEmpty())
        xdg_activation_token_v1_set_app_id(demande, application.constData());
    xdg_activation_token_v1_commit(demande);
    // The compositor answers the commit at once; a few round trips at most, then give up.
    for (int essai = 0; essai < 3 && !jeton.recu; ++essai) {
        if (wl_display_roundtrip_queue(affichage, activation.file) < 0)
            break;
    }
    xdg_activation_token_v1_destroy(demande);
    if (!jeton.recu)
        return false;
    xdg_activation_v1_activate(activation.objet, jeton.texte.c_str(), cible);
    wl_display_flush(affichage);
    return true;
}

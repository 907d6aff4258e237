/*
 * Hands the focus from one shown window to another on Wayland: it asks the compositor, through the
 * xdg activation global, for a token in the source window's name, waits for it with a few round
 * trips on the global's own queue, then activates the target window with it. It returns false when
 * the global, either surface or the token is missing.
 */
#include "PasseFocus.h"

#include "GlobalWayland.h"
#include "xdg-activation-client-protocol.h"

#include <QGuiApplication>
#include <QString>
#include <QWindow>
#include <qpa/qplatformnativeinterface.h>

#include <wayland-client.h>

#include <string>

namespace {

const GlobalWayland& LActivation()
{
    static const GlobalWayland activation = LierGlobalWayland(xdg_activation_v1_interface, 1);
    return activation;
}

struct Jeton {
    std::string texte;
    bool recu = false;
};

void Fait(void* donnees, xdg_activation_token_v1*, const char* texte)
{
    // Runs on the token's done event; the text is copied because libwayland's string lasts only
    // for the callback.
    auto* jeton = static_cast<Jeton*>(donnees);
    jeton->texte = texte;
    jeton->recu = true;
}

constexpr xdg_activation_token_v1_listener kEcouteJeton{Fait};

wl_surface* Surface(QWindow& fenetre)
{
    return static_cast<wl_surface*>(
        QGuiApplication::platformNativeInterface()->nativeResourceForWindow("surface", &fenetre));
}

}  // namespace

bool PasseFocus::Passer(QWindow& depuis, QWindow& vers)
{
    const GlobalWayland& global = LActivation();
    auto* activation = static_cast<xdg_activation_v1*>(global.objet);
    if (activation == nullptr)
        return false;
    wl_surface* source = Surface(depuis);
    wl_surface* cible = Surface(vers);
    if (source == nullptr || cible == nullptr)
        return false;
    // Lives on the stack: the request is destroyed before any return below, so its listener never
    // writes here afterwards.
    Jeton jeton;
    xdg_activation_token_v1* demande = xdg_activation_v1_get_activation_token(activation);
    xdg_activation_token_v1_add_listener(demande, &kEcouteJeton, &jeton);
    xdg_activation_token_v1_set_surface(demande, source);
    const QByteArray application = QGuiApplication::desktopFileName().toUtf8();
    // An empty desktop file name sets no application id.
    if (!application.isEmpty())
        xdg_activation_token_v1_set_app_id(demande, application.constData());
    xdg_activation_token_v1_commit(demande);
    // The compositor answers the commit at once; a few round trips at most, then give up.
    for (int essai = 0; essai < 3 && !jeton.recu; ++essai) {
        if (wl_display_roundtrip_queue(global.affichage, global.file) < 0)
            break;
    }
    xdg_activation_token_v1_destroy(demande);
    if (!jeton.recu)
        return false;
    // The flush sends the activation now, since nothing dispatches on this path afterwards.
    xdg_activation_v1_activate(activation, jeton.texte.c_str(), cible);
    wl_display_flush(global.affichage);
    return true;
}

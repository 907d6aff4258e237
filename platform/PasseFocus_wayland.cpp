#include "PasseFocus.h"

#include "xdg-activation-client-protocol.h"

#include <QGuiApplication>
#include <QString>
#include <QWindow>
#include <qpa/qplatformnativeinterface.h>

#include <wayland-client.h>

#include <cstring>
#include <string>

namespace {

// The compositor's activation, looked for once on Qt's own connection. The registry and the tokens
// are read on a queue of ours, so that none of their events reach Qt's.
struct Activation {
    wl_display* affichage = nullptr;
    wl_event_queue* file = nullptr;
    xdg_activation_v1* activation = nullptr;
};

void Annonce(void* donnees, wl_registry* registre, uint32_t nom, const char* interface, uint32_t)
{
    auto* activation = static_cast<xdg_activation_v1**>(donnees);
    if (*activation == nullptr && std::strcmp(interface, xdg_activation_v1_interface.name) == 0)
        *activation = static_cast<xdg_activation_v1*>(wl_registry_bind(registre, nom, &xdg_activation_v1_interface, 1));
}

void Retrait(void*, wl_registry*, uint32_t) {}

constexpr wl_registry_listener kEcouteRegistre{Annonce, Retrait};

Activation ChercherActivation()
{
    Activation trouvee;
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return trouvee;
    QPlatformNativeInterface* natif = QGuiApplication::platformNativeInterface();
    if (natif == nullptr)
        return trouvee;
    trouvee.affichage = static_cast<wl_display*>(natif->nativeResourceForIntegration("wl_display"));
    if (trouvee.affichage == nullptr)
        return trouvee;
    trouvee.file = wl_display_create_queue(trouvee.affichage);
    auto* enveloppe = static_cast<wl_display*>(wl_proxy_create_wrapper(trouvee.affichage));
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(enveloppe), trouvee.file);
    wl_registry* registre = wl_display_get_registry(enveloppe);
    wl_proxy_wrapper_destroy(enveloppe);
    wl_registry_add_listener(registre, &kEcouteRegistre, &trouvee.activation);
    wl_display_roundtrip_queue(trouvee.affichage, trouvee.file);
    wl_registry_destroy(registre);
    return trouvee;
}

const Activation& LActivation()
{
    static const Activation activation = ChercherActivation();
    return activation;
}

struct Jeton {
    std::string texte;
    bool recu = false;
};

void Fait(void* donnees, xdg_activation_token_v1*, const char* texte)
{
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
    const Activation& activation = LActivation();
    if (activation.activation == nullptr)
        return false;
    wl_surface* source = Surface(depuis);
    wl_surface* cible = Surface(vers);
    if (source == nullptr || cible == nullptr)
        return false;
    Jeton jeton;
    xdg_activation_token_v1* demande = xdg_activation_v1_get_activation_token(activation.activation);
    xdg_activation_token_v1_add_listener(demande, &kEcouteJeton, &jeton);
    xdg_activation_token_v1_set_surface(demande, source);
    const QByteArray application = QGuiApplication::desktopFileName().toUtf8();
    if (!application.isEmpty())
        xdg_activation_token_v1_set_app_id(demande, application.constData());
    xdg_activation_token_v1_commit(demande);
    // The compositor answers the commit at once; a few round trips at most, then give up.
    for (int essai = 0; essai < 3 && !jeton.recu; ++essai) {
        if (wl_display_roundtrip_queue(activation.affichage, activation.file) < 0)
            break;
    }
    xdg_activation_token_v1_destroy(demande);
    if (!jeton.recu)
        return false;
    xdg_activation_v1_activate(activation.activation, jeton.texte.c_str(), cible);
    wl_display_flush(activation.affichage);
    return true;
}

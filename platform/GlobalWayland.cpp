/*
 * Binds one Wayland global on Qt's display connection without disturbing Qt's event handling. A
 * private queue receives the registry's events. One roundtrip on it delivers the announced globals
 * to Annonce, which binds the first whose interface name matches. Off Wayland, or without a native
 * interface or display, the result stays empty.
 */
#include "GlobalWayland.h"

#include <QGuiApplication>
#include <qpa/qplatformnativeinterface.h>

#include <algorithm>
#include <cstring>

namespace {

struct Recherche {
    const wl_interface* interface;
    uint32_t version;
    void* objet = nullptr;
};

void Annonce(void* donnees, wl_registry* registre, uint32_t nom, const char* interface, uint32_t version)
{
    auto* recherche = static_cast<Recherche*>(donnees);
    // Only the first matching announcement is bound, at the lower of the compositor's and the
    // requested version.
    if (recherche->objet == nullptr && std::strcmp(interface, recherche->interface->name) == 0)
        recherche->objet = wl_registry_bind(registre, nom, recherche->interface, std::min(version, recherche->version));
}

void Retrait(void*, wl_registry*, uint32_t) {}

constexpr wl_registry_listener kEcouteRegistre{Annonce, Retrait};

}  // namespace

GlobalWayland LierGlobalWayland(const wl_interface& interface, uint32_t version)
{
    GlobalWayland global;
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return global;
    QPlatformNativeInterface* natif = QGuiApplication::platformNativeInterface();
    if (natif == nullptr)
        return global;
    global.affichage = static_cast<wl_display*>(natif->nativeResourceForIntegration("wl_display"));
    if (global.affichage == nullptr)
        return global;
    global.file = wl_display_create_queue(global.affichage);
    // The registry is created through a wrapper set to our queue, so its events never go to Qt's
    // default queue.
    auto* enveloppe = static_cast<wl_display*>(wl_proxy_create_wrapper(global.affichage));
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(enveloppe), global.file);
    wl_registry* registre = wl_display_get_registry(enveloppe);
    wl_proxy_wrapper_destroy(enveloppe);
    Recherche recherche{&interface, version};
    wl_registry_add_listener(registre, &kEcouteRegistre, &recherche);
    // Blocks until the compositor has answered, dispatching only our queue, so all globals
    // announced by then have reached Annonce.
    wl_display_roundtrip_queue(global.affichage, global.file);
    // The registry is dropped once the search is done; later announcements and removals are not
    // heard.
    wl_registry_destroy(registre);
    // The queue stays: the global and what is made from it deliver there.
    global.objet = recherche.objet;
    return global;
}

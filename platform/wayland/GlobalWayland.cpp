#include "GlobalWayland.h"

#include "PorteWayland.h"

#include <algorithm>
#include <cstring>

namespace {

struct Recherche {
    const wl_interface* interface;
    uint32_t version;
    wl_registry* registre;  // a wrapper whose objects start on the caller's queue
    wl_proxy* objet = nullptr;
};

void Global(void* donnees, wl_registry*, uint32_t nom, const char* interface, uint32_t version)
{
    auto* recherche = static_cast<Recherche*>(donnees);
    if (recherche->objet == nullptr && std::strcmp(interface, recherche->interface->name) == 0)
        recherche->objet = static_cast<wl_proxy*>(wl_registry_bind(recherche->registre, nom, recherche->interface,
                                                                   std::min(version, recherche->version)));
}

void GlobalRemove(void*, wl_registry*, uint32_t) {}

constexpr wl_registry_listener kEcouteRegistre{Global, GlobalRemove};

// A wrapper of PROXY whose requests make objects on FILE (null: the default queue).
template <typename Proxy>
Proxy* Enveloppe(Proxy* proxy, wl_event_queue* file)
{
    auto* enveloppe = static_cast<Proxy*>(wl_proxy_create_wrapper(proxy));
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(enveloppe), file);
    return enveloppe;
}

}  // namespace

wl_proxy* GlobalWayland::LierProxy(const wl_interface& interface, uint32_t version, wl_event_queue* file)
{
    wl_display* affichage = PorteWayland::Affichage();
    if (affichage == nullptr)
        return nullptr;
    wl_event_queue* lecture = wl_display_create_queue(affichage);
    wl_display* enveloppeAffichage = Enveloppe(affichage, lecture);
    wl_registry* registre = wl_display_get_registry(enveloppeAffichage);
    wl_proxy_wrapper_destroy(enveloppeAffichage);
    // Bound through a wrapper, the object is on its queue from its first event on.
    Recherche recherche{&interface, version, Enveloppe(registre, file)};
    wl_registry_add_listener(registre, &kEcouteRegistre, &recherche);
    wl_display_roundtrip_queue(affichage, lecture);
    wl_proxy_wrapper_destroy(recherche.registre);
    wl_registry_destroy(registre);
    wl_event_queue_destroy(lecture);
    return recherche.objet;
}

#pragma once
// A global of the Wayland compositor, bound once on Qt's own connection. The registry, the global and
// the objects made from it deliver their events to a queue of ours, so that none reach Qt's.

#include <wayland-client.h>

#include <cstdint>

struct GlobalWayland {
    wl_display* affichage = nullptr;
    wl_event_queue* file = nullptr;
    void* objet = nullptr;  // the bound global; null off Wayland or when the compositor lacks it
};

// At the lower of VERSION and the compositor's own.
GlobalWayland LierGlobalWayland(const wl_interface& interface, uint32_t version);

#pragma once
// A global of the Wayland compositor, bound on Qt's connection. The registry is read on a queue of
// ours, so that its round trip dispatches none of Qt's events; the global then delivers its events,
// and those of the objects made from it, to the queue the caller names.

#include <wayland-client.h>

#include <cstdint>

class GlobalWayland final {
public:
    // INTERFACE at the lower of VERSION and the compositor's own, delivering to FILE (null: Qt's own
    // queue, which Qt dispatches as it reads it). Null off Wayland, or when the compositor lacks it.
    template <typename Objet>
    static Objet* Lier(const wl_interface& interface, uint32_t version, wl_event_queue* file = nullptr)
    {
        return reinterpret_cast<Objet*>(LierProxy(interface, version, file));
    }

private:
    static wl_proxy* LierProxy(const wl_interface& interface, uint32_t version, wl_event_queue* file);
};

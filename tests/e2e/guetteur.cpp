// Writes one line for every top-level window mapped on the display, until killed:
// "carte <window> <width>x<height>". Catches windows shown for a moment that polling would miss.
// Usage: guetteur FICHIER  (writes "pret" as its first line once it listens)

#include <xcb/xcb.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>

int main(int argc, char* argv[])
{
    if (argc != 2)
        return 2;
    std::FILE* sortie = std::fopen(argv[1], "w");
    if (!sortie)
        return 2;
    xcb_connection_t* x = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(x))
        return 2;
    const xcb_window_t racine = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
    const uint32_t masque = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_void_cookie_t c = xcb_change_window_attributes_checked(x, racine, XCB_CW_EVENT_MASK, &masque);
    if (xcb_generic_error_t* erreur = xcb_request_check(x, c)) {
        std::free(erreur);
        return 2;
    }
    std::fprintf(sortie, "pret\n");
    std::fflush(sortie);
    while (xcb_generic_event_t* evenement = xcb_wait_for_event(x)) {
        if ((evenement->response_type & 0x7F) == XCB_MAP_NOTIFY) {
            const auto* carte = reinterpret_cast<xcb_map_notify_event_t*>(evenement);
            int l = -1, h = -1;
            if (xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(x, xcb_get_geometry(x, carte->window), nullptr)) {
                l = g->width;
                h = g->height;
                std::free(g);
            }
            std::fprintf(sortie, "carte %u %dx%d\n", carte->window, l, h);
            std::fflush(sortie);
        }
        std::free(evenement);
    }
    return 0;
}

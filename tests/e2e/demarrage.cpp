// What a launcher sees of its programs' start-up on the X display: every start-up notification
// message sent on the root window, put back together from its 20-byte pieces, and every request to
// activate a window, with its time. One line each, until killed:
//   "info <ms> <message>"          (<ms>: milliseconds since the listener started)
//   "activation <window> <time>"
// Usage: demarrage FICHIER   (writes "pret" as its first line once it listens)
//        demarrage heure     (prints the X server's present time)

#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

namespace {

xcb_atom_t Atome(xcb_connection_t* x, const char* nom)
{
    xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(x, xcb_intern_atom(x, 0, std::strlen(nom), nom), nullptr);
    if (r == nullptr)
        std::exit(2);
    const xcb_atom_t atome = r->atom;
    std::free(r);
    return atome;
}

// A property change on a window of ours: the server stamps its notification with its present time.
int Heure(xcb_connection_t* x, xcb_window_t racine, const xcb_screen_t& ecran)
{
    const xcb_window_t w = xcb_generate_id(x);
    const uint32_t masque = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(x, 0, w, racine, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY, ecran.root_visual,
                      XCB_CW_EVENT_MASK, &masque);
    xcb_change_property(x, XCB_PROP_MODE_APPEND, w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, 0, nullptr);
    xcb_flush(x);
    while (xcb_generic_event_t* e = xcb_wait_for_event(x)) {
        if ((e->response_type & 0x7F) == XCB_PROPERTY_NOTIFY) {
            std::printf("%u\n", reinterpret_cast<xcb_property_notify_event_t*>(e)->time);
            std::free(e);
            return 0;
        }
        std::free(e);
    }
    return 2;
}

}  // namespace

int main(int argc, char* argv[])
{
    if (argc != 2)
        return 2;
    xcb_connection_t* x = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(x))
        return 2;
    const xcb_screen_t& ecran = *xcb_setup_roots_iterator(xcb_get_setup(x)).data;
    const xcb_window_t racine = ecran.root;
    if (std::strcmp(argv[1], "heure") == 0)
        return Heure(x, racine, ecran);

    std::FILE* sortie = std::fopen(argv[1], "w");
    if (!sortie)
        return 2;
    const xcb_atom_t debut = Atome(x, "_NET_STARTUP_INFO_BEGIN");
    const xcb_atom_t suite = Atome(x, "_NET_STARTUP_INFO");
    const xcb_atom_t activation = Atome(x, "_NET_ACTIVE_WINDOW");
    // Start-up messages go to the root window's PropertyChange listeners, activation requests to
    // its structure's (Qt) or substructure's (pagers).
    const uint32_t masque =
        XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_void_cookie_t c = xcb_change_window_attributes_checked(x, racine, XCB_CW_EVENT_MASK, &masque);
    if (xcb_generic_error_t* erreur = xcb_request_check(x, c)) {
        std::free(erreur);
        return 2;
    }
    const auto zero = std::chrono::steady_clock::now();
    std::fprintf(sortie, "pret\n");
    std::fflush(sortie);
    // A message in pieces, per sending window.
    std::map<xcb_window_t, std::string> enCours;
    while (xcb_generic_event_t* evenement = xcb_wait_for_event(x)) {
        if ((evenement->response_type & 0x7F) == XCB_CLIENT_MESSAGE) {
            const auto* m = reinterpret_cast<xcb_client_message_event_t*>(evenement);
            if (m->type == activation && m->format == 32) {
                std::fprintf(sortie, "activation %u %u\n", m->window, m->data.data32[1]);
            } else if ((m->type == debut || m->type == suite) && m->format == 8) {
                std::string& texte = enCours[m->window];
                if (m->type == debut)
                    texte.clear();
                const char* octets = reinterpret_cast<const char*>(m->data.data8);
                const std::size_t n = strnlen(octets, 20);
                texte.append(octets, n);
                if (n < 20) {
                    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now() - zero);
                    std::fprintf(sortie, "info %lld %s\n", static_cast<long long>(ms.count()), texte.c_str());
                    enCours.erase(m->window);
                }
            }
            std::fflush(sortie);
        }
        std::free(evenement);
    }
    return 0;
}

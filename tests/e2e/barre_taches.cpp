// A task bar's button: asks the window manager to activate WINDOW as a pager does (source 2), with
// the X server's present time, as a click on a real task bar carries. xdotool sends no time, which
// mutter 48 weighs as older than any click and may turn down.
// Usage: barre_taches WINDOW  (WINDOW in decimal or 0x hexadecimal)

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace {

xcb_atom_t Atome(xcb_connection_t* x, const char* nom)
{
    xcb_intern_atom_reply_t* r =
        xcb_intern_atom_reply(x, xcb_intern_atom(x, 0, static_cast<uint16_t>(std::strlen(nom)), nom), nullptr);
    const xcb_atom_t a = r ? r->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(r);
    return a;
}

// The server's time: a property change on a window of ours comes back stamped.
xcb_timestamp_t Maintenant(xcb_connection_t* x, xcb_window_t racine, xcb_atom_t propriete)
{
    const xcb_window_t w = xcb_generate_id(x);
    const uint32_t masque = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(x, XCB_COPY_FROM_PARENT, w, racine, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &masque);
    xcb_change_property(x, XCB_PROP_MODE_APPEND, w, propriete, XCB_ATOM_STRING, 8, 0, nullptr);
    xcb_flush(x);
    xcb_timestamp_t t = XCB_CURRENT_TIME;
    while (xcb_generic_event_t* e = xcb_wait_for_event(x)) {
        const bool trouve = (e->response_type & 0x7f) == XCB_PROPERTY_NOTIFY;
        if (trouve)
            t = reinterpret_cast<xcb_property_notify_event_t*>(e)->time;
        std::free(e);
        if (trouve)
            break;
    }
    xcb_destroy_window(x, w);
    return t;
}

}  // namespace

int main(int argc, char* argv[])
{
    if (argc != 2)
        return 2;
    const auto fenetre = static_cast<xcb_window_t>(std::strtoul(argv[1], nullptr, 0));
    xcb_connection_t* x = xcb_connect(nullptr, nullptr);
    if (fenetre == 0 || xcb_connection_has_error(x))
        return 2;
    const xcb_window_t racine = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
    xcb_client_message_event_t m{};
    m.response_type = XCB_CLIENT_MESSAGE;
    m.format = 32;
    m.window = fenetre;
    m.type = Atome(x, "_NET_ACTIVE_WINDOW");
    m.data.data32[0] = 2;
    m.data.data32[1] = Maintenant(x, racine, Atome(x, "_BARRE_TACHES_HEURE"));
    xcb_send_event(x, 0, racine, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&m));
    xcb_flush(x);
    xcb_disconnect(x);
    return 0;
}

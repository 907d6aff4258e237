// Measures how fast a window answers the window manager's "are you alive" question
// (_NET_WM_PING): one ping every INTERVALLE ms for DUREE ms, then one line
// "pings N reponses R p50 A p90 B max C" (milliseconds; a ping never answered counts for the time
// it waited). Needs no window manager: the answer goes to the root window, which we watch.
// Usage: pouls FENETRE DUREE_MS [INTERVALLE_MS]

#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <poll.h>
#include <vector>

namespace {

using Horloge = std::chrono::steady_clock;

// Interns the name with only_if_exists 0, so the server creates the atom if it does not exist yet;
// a failed request gives a null reply and the function returns XCB_ATOM_NONE, with the reply freed
// either way.
xcb_atom_t Atome(xcb_connection_t* x, const char* nom)
{
    xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(x, xcb_intern_atom(x, 0, std::strlen(nom), nom), nullptr);
    const xcb_atom_t a = r ? r->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(r);
    return a;
}

// Converts a duration to fractional milliseconds, e.g. 1500 µs gives 1.5.
double Ms(Horloge::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

}  // namespace

int main(int argc, char* argv[])
{
    // The window and the duration are required; the interval defaults to 20 ms.
    if (argc < 3)
        return 2;
    // Base 0 accepts a decimal id or a 0x-prefixed hexadecimal id.
    const auto fenetre = static_cast<xcb_window_t>(std::strtoul(argv[1], nullptr, 0));
    const int duree = std::atoi(argv[2]);
    const int intervalle = argc > 3 ? std::atoi(argv[3]) : 20;
    xcb_connection_t* x = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(x))
        return 2;
    const xcb_window_t racine = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
    const uint32_t masque = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    // Selecting substructure events on the root lets this connection receive the answers the
    // pinged client sends to the root window.
    xcb_change_window_attributes(x, racine, XCB_CW_EVENT_MASK, &masque);
    const xcb_atom_t protocoles = Atome(x, "WM_PROTOCOLS");
    const xcb_atom_t ping = Atome(x, "_NET_WM_PING");

    // Pings still waiting for an answer, keyed by the number sent in data32[1], which the answer
    // carries back unchanged.
    std::map<uint32_t, Horloge::time_point> envoyes;
    std::vector<double> latences;
    uint32_t numero = 1;
    const auto debut = Horloge::now();
    auto prochain = debut;
    const int fd = xcb_get_file_descriptor(x);
    while (Horloge::now() - debut < std::chrono::milliseconds(duree)) {
        // The next ping time moves by a fixed step from the start, not from the actual send time.
        // A late pass therefore sends again on the next pass until the schedule has caught up.
        if (Horloge::now() >= prochain) {
            xcb_client_message_event_t m{};
            m.response_type = XCB_CLIENT_MESSAGE;
            m.format = 32;
            m.window = fenetre;
            m.type = protocoles;
            m.data.data32[0] = ping;
            m.data.data32[1] = numero;
            m.data.data32[2] = fenetre;
            // An empty event mask delivers the message to the client that created the window.
            xcb_send_event(x, 0, fenetre, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&m));
            xcb_flush(x);
            envoyes[numero++] = Horloge::now();
            prochain += std::chrono::milliseconds(intervalle);
        }
        // Waiting at most 5 ms keeps the ping schedule to within about that step while still
        // draining events.
        pollfd attente{fd, POLLIN, 0};
        ::poll(&attente, 1, 5);
        while (xcb_generic_event_t* e = xcb_poll_for_event(x)) {
            // The mask drops the bit the server sets on events that came from SendEvent.
            if ((e->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
                const auto* m = reinterpret_cast<xcb_client_message_event_t*>(e);
                const auto envoi = envoyes.find(m->data.data32[1]);
                // An answer counts only once: after the erase, a repeated number no longer
                // matches.
                if (m->window == racine && m->data.data32[0] == ping && envoi != envoyes.end()) {
                    latences.push_back(Ms(Horloge::now() - envoi->second));
                    envoyes.erase(envoi);
                }
            }
            std::free(e);
        }
        if (xcb_connection_has_error(x))
            return 2;
    }
    // The answered count is taken before the unanswered pings are added to the latencies.
    const std::size_t reponses = latences.size();
    for (const auto& [n, envoi] : envoyes)
        latences.push_back(Ms(Horloge::now() - envoi));
    // Only possible when no ping was sent, e.g. a duration of 0 or less.
    if (latences.empty())
        return 2;
    std::sort(latences.begin(), latences.end());
    // Nearest-rank index floor(q·n), clamped to n−1. With 10 latencies, p50 is index 5 and p90 is
    // index 9, the maximum.
    const auto rang = [&](double q) { return latences[std::min(latences.size() - 1, static_cast<std::size_t>(q * latences.size()))]; };
    std::printf("pings %zu reponses %zu p50 %.1f p90 %.1f max %.1f\n", latences.size(), reponses, rang(0.5), rang(0.9),
                latences.back());
    return 0;
}

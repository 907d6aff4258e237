// Starts a program and times it until a window of the given width is mapped on the X display,
// then ends it and reads its peak resident memory.
// Usage: chrono LARGEUR PROGRAMME [ARGUMENTS...]   prints "<milliseconds> <peak kB>"

#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int kAttenteMaxMs = 30000;
constexpr int kApresCarteMs = 300;  // let the first paint happen before the memory is read

bool Largeur(xcb_connection_t* x, xcb_window_t fenetre, int largeur)
{
    xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(x, xcb_get_geometry(x, fenetre), nullptr);
    const bool egale = g && g->width == largeur;
    std::free(g);
    return egale;
}

}  // namespace

int main(int argc, char* argv[])
{
    if (argc < 3)
        return 2;
    const int largeur = std::atoi(argv[1]);
    xcb_connection_t* x = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(x))
        return 2;
    const xcb_window_t racine = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
    const uint32_t masque = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(x, racine, XCB_CW_EVENT_MASK, &masque);
    xcb_get_input_focus_reply_t* synchro = xcb_get_input_focus_reply(x, xcb_get_input_focus(x), nullptr);
    std::free(synchro);  // the mask is in place before the program starts

    const auto debut = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        execv(argv[2], argv + 2);
        _exit(127);
    }
    double ms = -1;
    while (ms < 0) {
        pollfd attente{xcb_get_file_descriptor(x), POLLIN, 0};
        if (poll(&attente, 1, kAttenteMaxMs) <= 0)
            break;
        while (xcb_generic_event_t* e = xcb_poll_for_event(x)) {
            if ((e->response_type & 0x7F) == XCB_MAP_NOTIFY && ms < 0
                && Largeur(x, reinterpret_cast<xcb_map_notify_event_t*>(e)->window, largeur))
                ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - debut).count();
            std::free(e);
        }
        if (xcb_connection_has_error(x))
            break;
    }
    usleep(kApresCarteMs * 1000);
    kill(pid, SIGKILL);
    int etat = 0;
    rusage usage{};
    wait4(pid, &etat, 0, &usage);
    if (ms < 0)
        return 1;
    std::printf("%.1f %ld\n", ms, usage.ru_maxrss);
    return 0;
}

#include "HeureX11.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#if PENDU_HEURE_QPA
#include <qpa/qplatformnativeinterface.h>
#endif

#include <poll.h>
#include <xcb/xcb.h>

#include <cstdlib>

namespace {

constexpr char kPropriete[] = "_JEU_DU_PENDU_HEURE";
// Qt reads the server's answer on a thread of its own, then hands it to this one.
constexpr int kAttenteMs = 50;
// A local X server answers in a millisecond or two.
constexpr int kAttenteServeurMs = 200;

xcb_atom_t Atome(xcb_connection_t* connexion)
{
    xcb_intern_atom_reply_t* atome = xcb_intern_atom_reply(
        connexion, xcb_intern_atom(connexion, 0, sizeof kPropriete - 1, kPropriete), nullptr);
    if (atome == nullptr)
        return XCB_ATOM_NONE;
    const xcb_atom_t valeur = atome->atom;
    std::free(atome);
    return valeur;
}

#if PENDU_HEURE_QPA
// X11 times wrap around every 49 days: the later of two is the one less than half a turn ahead.
bool PlusTard(std::uint32_t a, std::uint32_t b)
{
    return static_cast<std::int32_t>(a - b) > 0;
}

// The server's present, read on a connection of our own: any stamped event on Qt's would bring
// Qt's time up to it.
std::optional<std::uint32_t> HeureDuServeur()
{
    xcb_connection_t* connexion = xcb_connect(nullptr, nullptr);
    std::optional<std::uint32_t> heure;
    const xcb_atom_t atome = xcb_connection_has_error(connexion) ? xcb_atom_t{XCB_ATOM_NONE} : Atome(connexion);
    if (atome != XCB_ATOM_NONE) {
        const xcb_screen_t* ecran = xcb_setup_roots_iterator(xcb_get_setup(connexion)).data;
        const xcb_window_t fenetre = xcb_generate_id(connexion);
        const uint32_t masque = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(connexion, 0, fenetre, ecran->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                          ecran->root_visual, XCB_CW_EVENT_MASK, &masque);
        xcb_change_property(connexion, XCB_PROP_MODE_APPEND, fenetre, atome, XCB_ATOM_STRING, 8, 0, nullptr);
        xcb_flush(connexion);
        pollfd attente{xcb_get_file_descriptor(connexion), POLLIN, 0};
        while (!heure) {
            xcb_generic_event_t* evenement = xcb_poll_for_event(connexion);
            if (evenement == nullptr) {
                if (xcb_connection_has_error(connexion) || poll(&attente, 1, kAttenteServeurMs) <= 0)
                    break;
                continue;
            }
            if ((evenement->response_type & 0x7F) == XCB_PROPERTY_NOTIFY)
                heure = reinterpret_cast<xcb_property_notify_event_t*>(evenement)->time;
            std::free(evenement);
        }
    }
    xcb_disconnect(connexion);
    return heure;
}

// Qt keeps the latest time it has seen, and stamps its requests with it.
bool PrendreHeureDuLanceur(QScreen* ecran, std::uint32_t heure)
{
    QPlatformNativeInterface* natif = QGuiApplication::platformNativeInterface();
    if (natif == nullptr || ecran == nullptr)
        return false;
    using Regler = void (*)(QScreen*, xcb_timestamp_t);
    const auto regler = reinterpret_cast<Regler>(
        reinterpret_cast<void (*)()>(natif->nativeResourceFunctionForScreen(QByteArrayLiteral("setapptime"))));
    if (regler == nullptr)
        return false;
    const auto heureDeQt = static_cast<std::uint32_t>(
        reinterpret_cast<quintptr>(natif->nativeResourceForScreen(QByteArrayLiteral("apptime"), ecran)));
    // The game heard of something after the player's action: Qt would keep its own time.
    if (!PlusTard(heure, heureDeQt))
        return false;
    // A time still to come would have the server turn down every focus request until then.
    const std::optional<std::uint32_t> present = HeureDuServeur();
    if (!present || PlusTard(heure, *present))
        return false;
    regler(ecran, heure);
    return true;
}
#endif

}  // namespace

void RafraichirHeureX11(QWidget& fenetre, std::optional<std::uint32_t> heureDuLanceur)
{
    // Qt's offscreen platform answers as an X11 application too, without a connection.
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !fenetre.isVisible())
        return;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connexion = x11 != nullptr ? x11->connection() : nullptr;
    if (connexion == nullptr)
        return;
#if PENDU_HEURE_QPA
    if (heureDuLanceur && PrendreHeureDuLanceur(fenetre.screen(), *heureDuLanceur))
        return;
#else
    (void)heureDuLanceur;  // Qt takes a time only through its platform interface
#endif
    const auto fenetreX = static_cast<xcb_window_t>(fenetre.winId());
    const xcb_atom_t atome = Atome(connexion);
    if (atome == XCB_ATOM_NONE)
        return;
    // Appending nothing changes no value, yet the server sends the window a stamped PropertyNotify.
    xcb_change_property(connexion, XCB_PROP_MODE_APPEND, fenetreX, atome, XCB_ATOM_STRING, 8, 0, nullptr);
    // Once the server has answered this, the notification is on its way to Qt.
    std::free(xcb_get_input_focus_reply(connexion, xcb_get_input_focus(connexion), nullptr));
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, kAttenteMs);
}

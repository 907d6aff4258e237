/*
 * Ends a start-up notification on X11: takes Qt's connection, interns the two message types, then
 * sends the quoted message to the root window in pieces and flushes them at once.
 */
#include "DemarrageX11.h"

#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// A message travels in client messages of 20 bytes, the first marked as a beginning, and ends with
// its NUL.
constexpr qsizetype kMorceau = 20;

xcb_atom_t Atome(xcb_connection_t* connexion, const char* nom)
{
    // Waits for the server's answer; xcb allocates the reply, freed here. NONE stands for a failed
    // request.
    xcb_intern_atom_reply_t* reponse = xcb_intern_atom_reply(
        connexion, xcb_intern_atom(connexion, 0, static_cast<uint16_t>(std::strlen(nom)), nom), nullptr);
    if (reponse == nullptr)
        return XCB_ATOM_NONE;
    const xcb_atom_t atome = reponse->atom;
    std::free(reponse);
    return atome;
}

}  // namespace

void FinirDemarrageX11(QWidget& fenetre, const QByteArray& id)
{
    // An empty id, or any platform but xcb (offscreen included), sends nothing.
    if (id.isEmpty() || QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connexion = x11 != nullptr ? x11->connection() : nullptr;
    if (connexion == nullptr)
        return;
    const xcb_atom_t debut = Atome(connexion, "_NET_STARTUP_INFO_BEGIN");
    const xcb_atom_t suite = Atome(connexion, "_NET_STARTUP_INFO");
    if (debut == XCB_ATOM_NONE || suite == XCB_ATOM_NONE)
        return;
    // The launcher puts the pieces back together by the window that sends them.
    const auto emetteur = static_cast<xcb_window_t>(fenetre.window()->winId());
    const xcb_window_t racine = xcb_setup_roots_iterator(xcb_get_setup(connexion)).data->root;
    QByteArray message = MessageDeFinDeDemarrage(id);
    // The NUL goes with the message to mark its end: 25 bytes plus NUL travel as a piece of 20 and
    // one of 6, the rest zero from the initialisation.
    message.append('\0');
    for (qsizetype ou = 0; ou < message.size(); ou += kMorceau) {
        xcb_client_message_event_t evenement{};
        evenement.response_type = XCB_CLIENT_MESSAGE;
        evenement.format = 8;
        evenement.window = emetteur;
        evenement.type = ou == 0 ? debut : suite;
        const qsizetype taille = std::min(kMorceau, message.size() - ou);
        std::memcpy(evenement.data.data8, message.constData() + ou, size_t(taille));
        xcb_send_event(connexion, 0, racine, XCB_EVENT_MASK_PROPERTY_CHANGE,
                       reinterpret_cast<const char*>(&evenement));
    }
    // Flushed so the events leave now, not with Qt's next write.
    xcb_flush(connexion);
}

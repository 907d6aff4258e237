#include "HeureX11.h"

#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdlib>

namespace {

constexpr char kPropriete[] = "_JEU_DU_PENDU_HEURE";
// Qt reads the server's answer on a thread of its own, then hands it to this one.
constexpr int kAttenteMs = 50;

}  // namespace

void RafraichirHeureX11(QWidget& fenetre)
{
    // Qt's offscreen platform answers as an X11 application too, without a connection.
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !fenetre.isVisible())
        return;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connexion = x11 != nullptr ? x11->connection() : nullptr;
    if (connexion == nullptr)
        return;
    const auto fenetreX = static_cast<xcb_window_t>(fenetre.winId());
    xcb_intern_atom_reply_t* atome = xcb_intern_atom_reply(
        connexion, xcb_intern_atom(connexion, 0, sizeof kPropriete - 1, kPropriete), nullptr);
    if (atome == nullptr)
        return;
    // Appending nothing changes no value, yet the server sends the window a stamped PropertyNotify.
    xcb_change_property(connexion, XCB_PROP_MODE_APPEND, fenetreX, atome->atom, XCB_ATOM_STRING, 8, 0, nullptr);
    std::free(atome);
    // Once the server has answered this, the notification is on its way to Qt.
    std::free(xcb_get_input_focus_reply(connexion, xcb_get_input_focus(connexion), nullptr));
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, kAttenteMs);
}

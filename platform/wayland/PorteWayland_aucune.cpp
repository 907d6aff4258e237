#include "PorteWayland.h"

#include <QGuiApplication>

// Built without Wayland: the game may still run on Qt's Wayland plugin, without its own requests.

bool PorteWayland::Active()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

wl_display* PorteWayland::Affichage()
{
    return nullptr;
}

wl_surface* PorteWayland::Surface(QWindow&)
{
    return nullptr;
}

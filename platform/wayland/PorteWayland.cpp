/*
 * Reaches the Wayland objects behind Qt through its native platform interface, asked only when the
 * platform name starts with "wayland"; off Wayland each accessor returns null, as it does when Qt
 * gives no resource under that name.
 */
#include "PorteWayland.h"

#include <QGuiApplication>
#include <QWindow>
#include <qpa/qplatformnativeinterface.h>

bool PorteWayland::Active()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

wl_display* PorteWayland::Affichage()
{
    QPlatformNativeInterface* natif = Active() ? QGuiApplication::platformNativeInterface() : nullptr;
    return natif ? static_cast<wl_display*>(natif->nativeResourceForIntegration("wl_display")) : nullptr;
}

wl_surface* PorteWayland::Surface(QWindow& fenetre)
{
    QPlatformNativeInterface* natif = Active() ? QGuiApplication::platformNativeInterface() : nullptr;
    return natif ? static_cast<wl_surface*>(natif->nativeResourceForWindow("surface", &fenetre)) : nullptr;
}

#pragma once
// The one door to the Wayland connection Qt holds: whether the game runs on Qt's Wayland plugin, the
// connection itself and a window's surface. Reaching the last two takes Qt's private platform
// interface; from Qt 6.5, QNativeInterface::QWaylandApplication gives the connection publicly. Built
// without Wayland, the connection and the surfaces are always null.

class QWindow;
struct wl_display;
struct wl_surface;

class PorteWayland final {
public:
    static bool Active();
    // Null off Wayland.
    static wl_display* Affichage();
    // Null off Wayland, and while the window is not shown (Qt lets go of the surface when it hides).
    static wl_surface* Surface(QWindow& fenetre);
};

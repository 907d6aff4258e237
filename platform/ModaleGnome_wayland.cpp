#include "ModaleGnome.h"

#include "GlobalWayland.h"
#include "gtk-shell-client-protocol.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <qpa/qplatformnativeinterface.h>

#include <wayland-client.h>


namespace {

// The version this game knows; 4 brings the request that lets go of a window's object.
constexpr uint32_t kVersionConnue = 4;

const GlobalWayland& LaCoquille()
{
    static const GlobalWayland coquille = LierGlobalWayland(gtk_shell1_interface, kVersionConnue);
    return coquille;
}

gtk_shell1* Coquille()
{
    return static_cast<gtk_shell1*>(LaCoquille().objet);
}

}  // namespace

ModaleGnome::ModaleGnome(QWidget& fenetre)
    : QObject(&fenetre)
{
    fenetre.installEventFilter(this);
    Suivre(fenetre.windowHandle());
}

ModaleGnome::~ModaleGnome()
{
    Oublier();
}

bool ModaleGnome::Offerte()
{
    return Coquille() != nullptr;
}

bool ModaleGnome::eventFilter(QObject* objet, QEvent* event)
{
    if (objet == parent() && event->type() == QEvent::Show) {
        // The widget's native window exists from its first show on.
        Suivre(static_cast<QWidget*>(objet)->windowHandle());
    } else if (objet == m_suivie && event->type() == QEvent::Expose && m_surfaceGtk == nullptr
               && m_suivie->isExposed()) {
        // The first exposure of a shown window: its surface has its role, and nothing is drawn on it
        // yet, so mutter learns that it is modal before it first places it.
        Declarer();
    }
    return false;
}

void ModaleGnome::Suivre(QWindow* fenetre)
{
    if (fenetre == nullptr || fenetre == m_suivie || !Offerte())
        return;
    Oublier();
    if (m_suivie) {
        m_suivie->removeEventFilter(this);
        disconnect(m_suivie, nullptr, this, nullptr);
    }
    m_suivie = fenetre;
    fenetre->installEventFilter(this);
    // Hidden, Qt lets go of the surface; the next show brings a new one.
    connect(fenetre, &QWindow::visibleChanged, this, [this](bool visible) {
        if (!visible)
            Oublier();
    });
}

void ModaleGnome::Declarer()
{
    QPlatformNativeInterface* natif = QGuiApplication::platformNativeInterface();
    auto* surface = static_cast<wl_surface*>(natif->nativeResourceForWindow("surface", m_suivie));
    if (surface == nullptr)
        return;
    auto* surfaceGtk = gtk_shell1_get_gtk_surface(Coquille(), surface);
    gtk_surface1_set_modal(surfaceGtk);
    wl_display_flush(LaCoquille().affichage);
    m_surfaceGtk = surfaceGtk;
}

void ModaleGnome::Oublier()
{
    auto* surfaceGtk = static_cast<gtk_surface1*>(m_surfaceGtk);
    if (surfaceGtk == nullptr)
        return;
    m_surfaceGtk = nullptr;
    if (gtk_surface1_get_version(surfaceGtk) >= GTK_SURFACE1_RELEASE_SINCE_VERSION)
        gtk_surface1_release(surfaceGtk);
    else
        gtk_surface1_destroy(surfaceGtk);
}

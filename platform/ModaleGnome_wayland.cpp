#include "ModaleGnome.h"

#include "gtk-shell-client-protocol.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <qpa/qplatformnativeinterface.h>

#include <wayland-client.h>

#include <algorithm>
#include <cstring>

namespace {

// The version this game knows; 4 brings the request that lets go of a window's object.
constexpr uint32_t kVersionConnue = 4;

// mutter's shell, looked for once on Qt's own connection. The registry is read on a queue of ours, so
// that none of its events reach Qt's.
struct Coquille {
    wl_display* affichage = nullptr;
    gtk_shell1* shell = nullptr;
};

void Annonce(void* donnees, wl_registry* registre, uint32_t nom, const char* interface, uint32_t version)
{
    auto* shell = static_cast<gtk_shell1**>(donnees);
    if (*shell == nullptr && std::strcmp(interface, gtk_shell1_interface.name) == 0)
        *shell = static_cast<gtk_shell1*>(wl_registry_bind(registre, nom, &gtk_shell1_interface,
                                                           std::min(version, kVersionConnue)));
}

void Retrait(void*, wl_registry*, uint32_t) {}

constexpr wl_registry_listener kEcouteRegistre{Annonce, Retrait};

Coquille ChercherCoquille()
{
    Coquille coquille;
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return coquille;
    QPlatformNativeInterface* natif = QGuiApplication::platformNativeInterface();
    if (natif == nullptr)
        return coquille;
    coquille.affichage = static_cast<wl_display*>(natif->nativeResourceForIntegration("wl_display"));
    if (coquille.affichage == nullptr)
        return coquille;
    wl_event_queue* file = wl_display_create_queue(coquille.affichage);
    auto* enveloppe = static_cast<wl_display*>(wl_proxy_create_wrapper(coquille.affichage));
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(enveloppe), file);
    wl_registry* registre = wl_display_get_registry(enveloppe);
    wl_proxy_wrapper_destroy(enveloppe);
    wl_registry_add_listener(registre, &kEcouteRegistre, &coquille.shell);
    wl_display_roundtrip_queue(coquille.affichage, file);
    wl_registry_destroy(registre);
    // The queue stays: the objects made from the shell deliver to it, and nobody reads it, as no event
    // of theirs matters here.
    return coquille;
}

const Coquille& LaCoquille()
{
    static const Coquille coquille = ChercherCoquille();
    return coquille;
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
    return LaCoquille().shell != nullptr;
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
    const Coquille& coquille = LaCoquille();
    auto* surfaceGtk = gtk_shell1_get_gtk_surface(coquille.shell, surface);
    gtk_surface1_set_modal(surfaceGtk);
    wl_display_flush(coquille.affichage);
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

#include "ModaleGnome.h"

#include "GlobalWayland.h"
#include "PorteWayland.h"
#include "gtk-shell-client-protocol.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <wayland-client.h>

namespace {

// The version this game knows; 4 brings the request that lets go of a window's object.
constexpr uint32_t kVersionConnue = 4;

// mutter tells what it offers and how it tiles each window: the game needs neither, but an event no
// one reads is kept, and mutter sends about ten a word played.
void Capabilities(void*, gtk_shell1*, uint32_t) {}
void Configure(void*, gtk_surface1*, wl_array*) {}
void ConfigureEdges(void*, gtk_surface1*, wl_array*) {}

constexpr gtk_shell1_listener kEcouteCoquille{Capabilities};
constexpr gtk_surface1_listener kEcouteSurface{Configure, ConfigureEdges};

// On Qt's own queue, which Qt dispatches as it reads the connection.
gtk_shell1* Coquille()
{
    static gtk_shell1* const coquille = [] {
        auto* objet = GlobalWayland::Lier<gtk_shell1>(gtk_shell1_interface, kVersionConnue);
        if (objet != nullptr)
            gtk_shell1_add_listener(objet, &kEcouteCoquille, nullptr);
        return objet;
    }();
    return coquille;
}

// Follows the widget's native window, and declares it modal at each first exposure after a show.
class Suivi final : public QObject {
public:
    Suivi(QWidget& fenetre, QObject& parent)
        : QObject(&parent)
        , m_widget(&fenetre)
    {
        fenetre.installEventFilter(this);
        Suivre(fenetre.windowHandle());
    }

    ~Suivi() override { Oublier(); }

protected:
    bool eventFilter(QObject* objet, QEvent* event) override
    {
        if (objet == m_widget && event->type() == QEvent::Show) {
            // The widget's native window exists from its first show on.
            Suivre(m_widget->windowHandle());
        } else if (objet == m_suivie && event->type() == QEvent::Expose && m_surfaceGtk == nullptr
                   && m_suivie->isExposed()) {
            // The first exposure of a shown window: its surface has its role, and nothing is drawn on it
            // yet, so mutter learns that it is modal before it first places it.
            Declarer();
        }
        return false;
    }

private:
    void Suivre(QWindow* fenetre)
    {
        if (fenetre == nullptr || fenetre == m_suivie)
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

    void Declarer()
    {
        wl_surface* surface = PorteWayland::Surface(*m_suivie);
        if (surface == nullptr)
            return;
        m_surfaceGtk = gtk_shell1_get_gtk_surface(Coquille(), surface);
        gtk_surface1_add_listener(m_surfaceGtk, &kEcouteSurface, nullptr);
        gtk_surface1_set_modal(m_surfaceGtk);
        wl_display_flush(PorteWayland::Affichage());
    }

    void Oublier()
    {
        if (m_surfaceGtk == nullptr)
            return;
        if (gtk_surface1_get_version(m_surfaceGtk) >= GTK_SURFACE1_RELEASE_SINCE_VERSION)
            gtk_surface1_release(m_surfaceGtk);
        else
            gtk_surface1_destroy(m_surfaceGtk);
        m_surfaceGtk = nullptr;
    }

    QPointer<QWidget> m_widget;
    QPointer<QWindow> m_suivie;
    gtk_surface1* m_surfaceGtk = nullptr;  // the protocol's object for the window's shown surface
};

}  // namespace

ModaleGnome::ModaleGnome(QWidget& fenetre)
    : QObject(&fenetre)
{
    if (Offerte())
        new Suivi(fenetre, *this);
}

bool ModaleGnome::Offerte()
{
    return Coquille() != nullptr;
}

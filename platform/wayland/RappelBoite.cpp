#include "RappelBoite.h"

#include "PorteWayland.h"

#include <QEvent>
#include <QGuiApplication>
#include <QTimer>
#include <QWindow>

RappelBoite::RappelBoite(QWidget& boite)
    : m_boite(&boite)
{
    boite.installEventFilter(this);
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, &RappelBoite::FocusChange);
}

bool RappelBoite::eventFilter(QObject* objet, QEvent* event)
{
    if (objet != m_boite)
        return false;
    if (event->type() == QEvent::WindowStateChange && m_boite->isMinimized()) {
        Prevoir();
    } else if (event->type() == QEvent::Show && m_boite->windowHandle() != nullptr) {
        // Qt's own window decoration (Wayland) minimises the window, and the widget never hears of it.
        connect(m_boite->windowHandle(), &QWindow::windowStateChanged, this, &RappelBoite::EtatFenetre,
                Qt::UniqueConnection);
    }
    return false;
}

void RappelBoite::EtatFenetre(Qt::WindowState etat)
{
    if (etat == Qt::WindowMinimized) {
        Prevoir();
    } else if (etat == Qt::WindowMaximized || etat == Qt::WindowFullScreen) {
        // Qt's own title bar offers to maximise a box of fixed size all the same, and mutter obeys:
        // the box would go to the corner of the screen, away from the dialog it answers.
        QTimer::singleShot(0, this, [this] {
            if (!m_boite.isNull() && m_boite->windowHandle() != nullptr)
                m_boite->windowHandle()->setWindowStates(Qt::WindowNoState);
        });
    }
}

void RappelBoite::FocusChange(QWindow* fenetre)
{
    if (fenetre == nullptr || m_boite.isNull())
        return;
    if (fenetre == m_boite->windowHandle())
        m_attenteFocus = false;
    else if (!m_attenteFocus)
        Prevoir();
}

// Once the events of the moment are handled: the box may be closing, or its owner going down with it.
void RappelBoite::Prevoir()
{
    if (m_prevu)
        return;
    m_prevu = true;
    QTimer::singleShot(0, this, [this] {
        m_prevu = false;
        Ramener();
    });
}

void RappelBoite::Ramener()
{
    if (m_boite.isNull() || !m_boite->isVisible())
        return;
    // The whole game minimised (some window managers take the chain of owners down with a modal
    // box): the box comes back with the game.
    const QWidget* premier = m_boite;
    while (premier->parentWidget() != nullptr)
        premier = premier->parentWidget()->window();
    if (premier != m_boite && premier->isMinimized())
        return;
    if (PorteWayland::Active()) {
        // No request un-minimises a window on every compositor, and the compositor does not say
        // that it minimised one; a top-level mapped anew always shows.
        m_attenteFocus = true;
        m_boite->hide();
        m_boite->setWindowState(Qt::WindowNoState);
        m_boite->show();
    } else {
        m_boite->showNormal();
        m_boite->raise();
    }
    m_boite->activateWindow();
}

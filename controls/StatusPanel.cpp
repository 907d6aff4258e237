#include "StatusPanel.h"

#include "Bevel.h"
#include "Couleurs.h"

#include <QMouseEvent>
#include <QPainter>

TStatusPanel::TStatusPanel(QWidget* parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setWordWrap(false);
    setAutoFillBackground(true);
    setMouseTracking(true);
    // The texts bring their own leading blank: they start right inside the border.
    const int marge = kLargeurBord + kLargeurCadre;
    setContentsMargins(marge, marge, marge, marge);
    setColor(couleurs::kFondPanneaux);
}

void TStatusPanel::setColor(const QColor& color)
{
    m_couleur = color;
    QPalette pal = palette();
    pal.setColor(QPalette::Window, color);
    setPalette(pal);
    update();
}

QColor TStatusPanel::Color() const
{
    return m_couleur;
}

void TStatusPanel::paintEvent(QPaintEvent* event)
{
    // The border in the panel's colour is the auto-filled ground, kept clear of text by the margins.
    QLabel::paintEvent(event);
    QPainter p(this);
    TBevel::BordEnfonce(p, rect());
}

void TStatusPanel::mouseMoveEvent(QMouseEvent* event)
{
    emit mouseMoved();
    event->accept();
}

/*
 * Paints a framed panel and lets the left mouse button drag it inside its parent. The painting
 * goes from the outside in: an optional sunken edge, an outer bevel, a border in the panel colour,
 * an inner bevel, then the fill. ClientRect and InteriorRect apply the same insets, so they match
 * what is painted. A press stores the global pointer and the panel's place. Each move shifts the
 * panel by the pointer's travel, clamped by PlaceDansParent, and the left release ends the drag.
 */
#include "MovPanel.h"

#include "Bevel.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

TMovPanel::TMovPanel(QWidget* parent)
    : QWidget(parent)
    , m_couleur(couleurs3d::kBtnFace)
{
    // Qt skips clearing the background before each paint, because paintEvent covers the panel with
    // its frame and fill.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

TMovPanel::TBevelCut TMovPanel::BevelInner() const { return m_bevelInner; }
TMovPanel::TBevelCut TMovPanel::BevelOuter() const { return m_bevelOuter; }
int TMovPanel::BevelWidth() const { return m_bevelWidth; }
int TMovPanel::BorderWidth() const { return m_borderWidth; }
TMovPanel::TBorderStyle TMovPanel::BorderStyle() const { return m_borderStyle; }
QColor TMovPanel::Color() const { return m_couleur; }

void TMovPanel::setBevelInner(TBevelCut bevel)
{
    m_bevelInner = bevel;
    update();
}

void TMovPanel::setBevelOuter(TBevelCut bevel)
{
    m_bevelOuter = bevel;
    update();
}

void TMovPanel::setBevelWidth(int width)
{
    // A width of 0 or below becomes 1, so a bevel that is shown always has some width.
    m_bevelWidth = std::max(width, 1);
    update();
}

void TMovPanel::setBorderWidth(int width)
{
    m_borderWidth = std::max(width, 0);
    update();
}

void TMovPanel::setBorderStyle(TBorderStyle style)
{
    m_borderStyle = style;
    update();
}

void TMovPanel::setColor(const QColor& color)
{
    m_couleur = color;
    update();
}

QRect TMovPanel::ClientRect() const
{
    const int bord = m_borderStyle == bsSingle ? kLargeurBord3D : 0;
    return rect().adjusted(bord, bord, -bord, -bord);
}

QRect TMovPanel::InteriorRect() const
{
    // Example: outer bevel raised, inner bevel lowered, bevel width 1, border 2 gives a margin of
    // 4. With bsSingle, the client area already starts 2 px in, so the interior starts 6 px in.
    int marge = m_borderWidth;
    if (m_bevelOuter != bvNone)
        marge += m_bevelWidth;
    if (m_bevelInner != bvNone)
        marge += m_bevelWidth;
    return ClientRect().adjusted(marge, marge, -marge, -marge);
}

void TMovPanel::paintEvent(QPaintEvent*)
{
    using namespace couleurs3d;
    QPainter painter(this);
    QRect r = rect();
    if (m_borderStyle == bsSingle) {
        TBevel::BordEnfonce(painter, r);
        r = ClientRect();
    }
    // Each bevel that is drawn shrinks r by its width, so the next layer is painted just inside
    // it.
    const auto biseau = [&](TBevelCut coupe) {
        if (coupe == bvNone)
            return;
        const bool leve = coupe == bvRaised;
        TBevel::Cadre3D(painter, r, leve ? kBtnHighlight : kBtnShadow, leve ? kBtnShadow : kBtnHighlight, m_bevelWidth);
        r.adjust(m_bevelWidth, m_bevelWidth, -m_bevelWidth, -m_bevelWidth);
    };
    biseau(m_bevelOuter);
    TBevel::Cadre3D(painter, r, m_couleur, m_couleur, m_borderWidth);
    r.adjust(m_borderWidth, m_borderWidth, -m_borderWidth, -m_borderWidth);
    biseau(m_bevelInner);
    // r becomes empty when the frame is wider than the panel, and then nothing is filled.
    if (r.isValid())
        painter.fillRect(r, m_couleur);
}

void TMovPanel::mousePressEvent(QMouseEvent* event)
{
    // Only the left button on our own surface moves the panel. A press that a child let through
    // (a label ignores presses) belongs to that child; none of them goes on to our parent.
    event->accept();
    if (event->button() != Qt::LeftButton || childAt(event->position().toPoint()) != nullptr)
        return;
    m_glisse = true;
    m_pointeurDepart = event->globalPosition().toPoint();
    m_placeDepart = pos();
}

void TMovPanel::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_glisse) {
        // Moves while not dragging are passed on to the parent.
        event->ignore();
        return;
    }
    // Global positions: moving the panel under the pointer does not disturb them.
    move(PlaceDansParent(m_placeDepart + event->globalPosition().toPoint() - m_pointeurDepart));
    event->accept();
}

void TMovPanel::mouseReleaseEvent(QMouseEvent* event)
{
    // Releasing another button during a drag neither ends the drag nor is accepted.
    if (!m_glisse || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    m_glisse = false;
    event->accept();
}

QPoint TMovPanel::PlaceDansParent(QPoint voulue) const
{
    const QWidget* parent = parentWidget();
    // A top-level panel moves freely, with no clamping.
    if (parent == nullptr || isWindow())
        return voulue;
    // Wholly inside the parent's client area; a panel larger than its parent keeps its top-left inside.
    const int x = std::max(0, std::min(voulue.x(), parent->width() - width()));
    const int y = std::max(0, std::min(voulue.y(), parent->height() - height()));
    return {x, y};
}

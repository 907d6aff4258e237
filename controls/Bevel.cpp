/*
 * Draws only a 1-px frame round the widget and leaves the inside unpainted: paintEvent picks the
 * colour pair by style, with a lowered box putting shadow on the top and left and highlight on the
 * bottom and right, and a raised one the reverse. Cadre3D draws the rings for every caller, and
 * setStyle schedules a repaint.
 */
#include "Bevel.h"

#include <QPaintEvent>
#include <QPainter>

TBevel::TBevel(QWidget* parent)
    : QWidget(parent)
{
    // Only the frame is ours; the inside shows what lies beneath.
    setAttribute(Qt::WA_NoSystemBackground);
    setAutoFillBackground(false);
}

void TBevel::setStyle(TBevelStyle style)
{
    m_style = style;
    update();
}

TBevel::TBevelStyle TBevel::Style() const { return m_style; }

void TBevel::Cadre3D(QPainter& painter, QRect r, const QColor& haut, const QColor& bas, int epaisseur)
{
    // The loop stops once the rectangle has shrunk to nothing, so a thickness beyond half the
    // smaller side adds no rings.
    for (int i = 0; i < epaisseur && r.width() > 0 && r.height() > 0; ++i) {
        const int l = r.left();
        const int t = r.top();
        const int w = r.width();
        const int h = r.height();
        painter.fillRect(l, t, w - 1, 1, haut);      // top row, without its right end
        painter.fillRect(l, t, 1, h - 1, haut);      // left column, without its bottom end
        // The right column and the bottom row run full length, so `bas` takes the top-right and
        // bottom-left corners.
        painter.fillRect(l + w - 1, t, 1, h, bas);   // right column
        painter.fillRect(l, t + h - 1, w, 1, bas);   // bottom row
        r.adjust(1, 1, -1, -1);
    }
}

void TBevel::BordEnfonce(QPainter& painter, const QRect& r)
{
    Cadre3D(painter, r, couleurs3d::kBtnShadow, couleurs3d::kBtnHighlight, 1);
    // The second ring lies one pixel inside the first, giving a 2-px edge.
    Cadre3D(painter, r.adjusted(1, 1, -1, -1), couleurs3d::kDkShadow, couleurs3d::kLight, 1);
}

void TBevel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const bool creux = m_style == bsLowered;
    Cadre3D(painter, rect(), creux ? couleurs3d::kBtnShadow : couleurs3d::kBtnHighlight,
            creux ? couleurs3d::kBtnHighlight : couleurs3d::kBtnShadow, 1);
}

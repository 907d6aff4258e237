#include "StatusPanel.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

// The classic sunken client edge, outer line then inner line.
const QColor kOmbre(128, 128, 128);
const QColor kLumiere(255, 255, 255);
const QColor kOmbreSombre(64, 64, 64);
const QColor kLumiereClaire(212, 208, 200);
const QColor kCouleurDefaut(206, 103, 0);

// One ring of a sunken edge at inset i: top and left lines in `haut`, bottom and right lines
// (which own the two far corners) in `bas`.
void Anneau(QPainter& p, const QRect& r, int i, const QColor& haut, const QColor& bas)
{
    const int g = r.left() + i, h = r.top() + i, d = r.right() - i, b = r.bottom() - i;
    if (d < g || b < h)
        return;
    p.fillRect(QRect(QPoint(g, h), QPoint(d - 1, h)), haut);
    p.fillRect(QRect(QPoint(g, h), QPoint(g, b - 1)), haut);
    p.fillRect(QRect(QPoint(g, b), QPoint(d, b)), bas);
    p.fillRect(QRect(QPoint(d, h), QPoint(d, b)), bas);
}

}  // namespace

TStatusPanel::TStatusPanel(QWidget* parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setWordWrap(false);
    setAutoFillBackground(true);
    setMouseTracking(true);
    // The texts bring their own leading blank: they start right inside the border.
    const int marge = LargeurBord + LargeurCadre;
    setContentsMargins(marge, marge, marge, marge);
    setColor(kCouleurDefaut);
}

void TStatusPanel::setColor(const QColor& couleur)
{
    m_couleur = couleur;
    QPalette pal = palette();
    pal.setColor(QPalette::Window, couleur);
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
    const QRect r = rect();
    Anneau(p, r, 0, kOmbre, kLumiere);
    Anneau(p, r, 1, kOmbreSombre, kLumiereClaire);
}

void TStatusPanel::mouseMoveEvent(QMouseEvent* event)
{
    emit mouseMoved();
    event->accept();
}

#include "Shape.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPaintEngine>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

// How the figure is laid out, as on Windows:
//  - the figure rectangle (l, t, r, b) lies w div 2 inside the box and measures box - w + 1, so that
//    the stroke stays inside the box whatever the pen width;
//  - GDI centres a wide pen on the figure's edge with the odd pixel towards lower coordinates: a
//    2-px pen covers the edge pixel and the one left of (above) it, so the left and top strokes fall
//    on l-1 and l, the right and bottom ones on r-2 and r-1. The stroke's outer edge therefore
//    spans l - w div 2 ... r - 1 + (w - 1) div 2, which is exactly the box;
//  - the stroke is the band of the figure's pixels within w steps (4-neighbour) of its outside,
//    which gives a 1-px stroke without gaps on curves and a 2-px frame on straight edges;
//  - a round corner of a w-px pen has the quarter ellipse's radius plus half the pen outside.
// We rasterise the figure ourselves: QPainter's wide outlines and rounded corners do not give
// these pixels (they miss frame corners and are not mirror-symmetric).

namespace {

enum Pixel : std::uint8_t { Dehors, Dedans, Trait };

struct Grille {
    int largeur = 0;
    int hauteur = 0;
    std::vector<std::uint8_t> cases;

    std::uint8_t At(int x, int y) const
    {
        if (x < 0 || y < 0 || x >= largeur || y >= hauteur)
            return Dehors;
        return cases[static_cast<std::size_t>(y) * static_cast<std::size_t>(largeur) + static_cast<std::size_t>(x)];
    }
    std::uint8_t& Ref(int x, int y)
    {
        return cases[static_cast<std::size_t>(y) * static_cast<std::size_t>(largeur) + static_cast<std::size_t>(x)];
    }
};

// Inside an ellipse inscribed in the pixel rectangle x0 ... x0+l-1, y0 ... y0+h-1, tested at the pixel's
// centre, in doubled integer coordinates so that no rounding enters.
bool DansEllipse(int x, int y, int x0, int y0, int l, int h)
{
    const std::int64_t dx = 2 * x + 1 - (2 * x0 + l);
    const std::int64_t dy = 2 * y + 1 - (2 * y0 + h);
    const std::int64_t L = l;
    const std::int64_t H = h;
    return dx * dx * H * H + dy * dy * L * L <= L * L * H * H;
}

// Inside a rectangle whose corners are rounded by a circle of diameter d (doubled coordinates again).
bool DansRectArrondi(int x, int y, int x0, int y0, int l, int h, int d)
{
    if (d <= 0)
        return true;
    const int px = 2 * x + 1;
    const int py = 2 * y + 1;
    const int gauche = 2 * x0 + d;
    const int droite = 2 * (x0 + l) - d;
    const int haut = 2 * y0 + d;
    const int bas = 2 * (y0 + h) - d;
    const int cx = px < gauche ? gauche : (px > droite ? droite : px);
    const int cy = py < haut ? haut : (py > bas ? bas : py);
    const std::int64_t dx = px - cx;
    const std::int64_t dy = py - cy;
    return dx * dx + dy * dy <= static_cast<std::int64_t>(d) * d;
}

// The figure in logical pixels: the stroke's outer extent, the round corners' diameter and the pen.
struct Contour {
    int x = 0;
    int y = 0;
    int largeur = 0;
    int hauteur = 0;
    int diametreCoin = 0;
    int trait = 1;
};

Contour ContourLogique(TShape::TShapeType forme, int largeurBoite, int hauteurBoite, int w)
{
    int x = w / 2;
    int y = w / 2;
    int l = largeurBoite - w + 1;
    int h = hauteurBoite - w + 1;
    if (forme == TShape::stCircle) {
        const int cote = std::min(l, h);
        x += (l - cote) / 2;
        y += (h - cote) / 2;
        l = h = cote;
    }
    if (l < 1 || h < 1)
        return {0, 0, 0, 0, 0, w};
    const int diametreCoin = forme == TShape::stRoundRect ? std::min(l, h) / 4 + w - 1 : 0;
    return {x - w / 2, y - w / 2, l + w - 1, h + w - 1, diametreCoin, w};
}

// The same figure on a device `echelle` times finer: every length scaled, so that its edges follow
// the finer grid instead of repeating the logical pixels as blocks.
Contour AEchelle(const Contour& c, double echelle)
{
    const auto a = [echelle](int v) { return static_cast<int>(std::lround(v * echelle)); };
    return {a(c.x), a(c.y), a(c.x + c.largeur) - a(c.x), a(c.y + c.hauteur) - a(c.y), a(c.diametreCoin),
            std::max(a(c.trait), 1)};
}

Grille Rasterise(TShape::TShapeType forme, int largeurGrille, int hauteurGrille, const Contour& c)
{
    Grille g;
    g.largeur = std::max(largeurGrille, 0);
    g.hauteur = std::max(hauteurGrille, 0);
    g.cases.assign(static_cast<std::size_t>(g.largeur) * static_cast<std::size_t>(g.hauteur), Dehors);
    if (c.largeur < 1 || c.hauteur < 1)
        return g;

    for (int py = std::max(c.y, 0); py < std::min(c.y + c.hauteur, g.hauteur); ++py) {
        for (int px = std::max(c.x, 0); px < std::min(c.x + c.largeur, g.largeur); ++px) {
            bool dedans = true;
            switch (forme) {
            case TShape::stRectangle:
                break;
            case TShape::stRoundRect:
                dedans = DansRectArrondi(px, py, c.x, c.y, c.largeur, c.hauteur, c.diametreCoin);
                break;
            case TShape::stEllipse:
            case TShape::stCircle:
                dedans = DansEllipse(px, py, c.x, c.y, c.largeur, c.hauteur);
                break;
            }
            if (dedans)
                g.Ref(px, py) = Dedans;
        }
    }

    // Peel the pen's width in layers off the inside: those pixels are the stroke.
    for (int couche = 0; couche < c.trait; ++couche) {
        std::vector<std::pair<int, int>> bord;
        for (int py = 0; py < g.hauteur; ++py)
            for (int px = 0; px < g.largeur; ++px)
                if (g.At(px, py) == Dedans
                    && (g.At(px - 1, py) != Dedans || g.At(px + 1, py) != Dedans || g.At(px, py - 1) != Dedans
                        || g.At(px, py + 1) != Dedans))
                    bord.emplace_back(px, py);
        for (const auto& [px, py] : bord)
            g.Ref(px, py) = Trait;
    }
    return g;
}

// The cross-hatch's two diagonals, one logical pixel wide, on a device `echelle` times finer: a device
// pixel is on a line when its centre, in logical units, lies within half a pixel of the line through
// the logical pixels' centres. At 1 this is the system's 8 x 8 cell.
bool HachureAEchelle(double x, double y, double echelle)
{
    const auto bande = [](double v) { return static_cast<long long>(std::floor(v)) & 7; };
    return bande((x - y) / echelle + 0.5) == 0 || bande((x + y + 1) / echelle - 0.5) == 7;
}

}  // namespace

TShape::TShape(QWidget* parent)
    : QWidget(parent)
{
    // The hatch shows the ground: nothing of ours may paint the background first.
    setAttribute(Qt::WA_NoSystemBackground);
    setAutoFillBackground(false);
}

void TShape::setShape(TShapeType shape)
{
    m_forme = shape;
    m_figureValide = false;
    update();
}

void TShape::setBrush(const QColor& color, TBrushStyle style)
{
    m_fond = color;
    m_style = style;
    m_figureValide = false;
    update();
}

void TShape::setPen(const QColor& color, int width)
{
    m_crayon = color;
    m_largeur = std::max(width, 1);
    m_figureValide = false;
    update();
}

TShape::TShapeType TShape::Shape() const { return m_forme; }
QColor TShape::BrushColor() const { return m_fond; }
TShape::TBrushStyle TShape::BrushStyle() const { return m_style; }
QColor TShape::PenColor() const { return m_crayon; }
int TShape::PenWidth() const { return m_largeur; }

bool TShape::Hachure(int x, int y)
{
    return HachureAEchelle(x, y, 1.0);
}

const QImage& TShape::Figure(double echelle) const
{
    const QPoint ancre(pos().x() & 7, pos().y() & 7);
    const QSize taille(static_cast<int>(std::ceil(width() * echelle)), static_cast<int>(std::ceil(height() * echelle)));
    if (m_figureValide && m_echelle == echelle && m_figure.size() == taille
        && (m_style != bsDiagCross || ancre == m_ancre))
        return m_figure;

    const Contour contour = AEchelle(ContourLogique(m_forme, width(), height(), m_largeur), echelle);
    const Grille g = Rasterise(m_forme, taille.width(), taille.height(), contour);
    m_figure = QImage(std::max(g.largeur, 1), std::max(g.hauteur, 1), QImage::Format_ARGB32_Premultiplied);
    m_figure.fill(Qt::transparent);
    const QRgb fond = m_fond.rgb();
    const QRgb crayon = m_crayon.rgb();
    const double ax = ancre.x() * echelle;
    const double ay = ancre.y() * echelle;
    for (int y = 0; y < g.hauteur; ++y) {
        auto* ligne = reinterpret_cast<QRgb*>(m_figure.scanLine(y));
        for (int x = 0; x < g.largeur; ++x) {
            switch (g.At(x, y)) {
            case Trait:
                ligne[x] = crayon;
                break;
            case Dedans:
                if (m_style == bsSolid || HachureAEchelle(x + ax, y + ay, echelle))
                    ligne[x] = fond;
                break;
            default:
                break;
            }
        }
    }
    m_figure.setDevicePixelRatio(echelle);
    m_echelle = echelle;
    m_ancre = ancre;
    m_figureValide = true;
    return m_figure;
}

void TShape::PaintOn(QPainter& painter) const
{
    if (width() <= 0 || height() <= 0)
        return;
    // The device painted on, not the widget: a picture taken of it may be finer or coarser than its screen.
    const QPaintEngine* moteur = painter.paintEngine();
    const double echelle = moteur && moteur->paintDevice() ? moteur->paintDevice()->devicePixelRatioF() : 1.0;
    painter.drawImage(0, 0, Figure(echelle));
}

void TShape::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    PaintOn(painter);
}

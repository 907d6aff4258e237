/*
 * Builds the gallows drawing from the table of fifteen shapes. The constructor makes a frame and
 * one shape per row, all as children of the surface. It keeps each shape by its number for Shape
 * and Montrer, and stacks them all beneath the surface's other children. Only Shape1, the drawing
 * board, starts visible: Montrer reveals a part by number, and CacheShapes hides all the others
 * again by object name.
 */
#include "Potence.h"

#include "Bevel.h"
#include "Couleurs.h"
#include "Shape.h"

#include <QWidget>

namespace {

// Encloses Shape1's box (20, 39, 165 × 241) with a margin of three or four pixels, so the board
// sits inside the frame.
constexpr QRect kCadreBevel1(17, 36, 172, 247);

// Colours of the drawing.
constexpr QColor kPlanche(234, 234, 255);
using couleurs::kNoir;
using couleurs::kRouge;
constexpr QColor kChair(255, 210, 255);
constexpr QColor kChairContour(255, 149, 149);
constexpr QColor kGibet(196, 0, 0);
constexpr QColor kCorde(179, 179, 0);
constexpr QColor kCordeContour(204, 204, 0);
constexpr QColor kPied(232, 232, 0);
constexpr QColor kPiedContour(128, 128, 64);
constexpr QColor kJambe(0, 0, 185);

// One row of the drawing. numero is the N of ShapeN and its slot plus one in m_shapes. It is
// independent of the row's place in the table, which gives the stacking order.
struct Forme {
    int numero;  // ShapeN
    TShape::TShapeType genre;
    QRect boite;
    QColor fond;
    TShape::TBrushStyle hachure;
    QColor trait;
    int largeurTrait;
    const char* nom;  // UTF-8
};

using S = TShape;

// In stacking order, from the bottom up.
constexpr Forme kFormes[] = {
    {1, S::stRectangle, QRect(20, 39, 165, 241), kPlanche, S::bsSolid, kRouge, 1, "planche à dessin"},
    {12, S::stEllipse, QRect(87, 165, 9, 13), kChair, S::bsSolid, kChairContour, 1, "main gauche"},
    {3, S::stRectangle, QRect(36, 64, 17, 191), kGibet, S::bsSolid, kNoir, 1, "poteau de la potence"},
    {5, S::stRectangle, QRect(112, 64, 4, 34), kCorde, S::bsSolid, kCordeContour, 1, "corde"},
    {6, S::stCircle, QRect(101, 99, 25, 21), kChair, S::bsSolid, kChairContour, 1, "tête"},
    {7, S::stRoundRect, QRect(97, 121, 34, 41), kRouge, S::bsDiagCross, kRouge, 2, "corps"},
    {2, S::stRectangle, QRect(24, 254, 45, 17), kGibet, S::bsSolid, kNoir, 1, "socle de la potence"},
    {13, S::stEllipse, QRect(131, 164, 9, 13), kChair, S::bsSolid, kChairContour, 1, "main droite"},
    {14, S::stEllipse, QRect(92, 199, 22, 14), kPied, S::bsSolid, kPiedContour, 2, "pied gauche"},
    {15, S::stEllipse, QRect(115, 197, 22, 14), kPied, S::bsSolid, kPiedContour, 2, "pied droit"},
    {8, S::stRoundRect, QRect(90, 124, 9, 44), kRouge, S::bsDiagCross, kRouge, 2, "bras gauche"},
    {9, S::stRoundRect, QRect(129, 123, 9, 43), kRouge, S::bsDiagCross, kRouge, 2, "bras droit"},
    {11, S::stRoundRect, QRect(115, 161, 13, 41), kJambe, S::bsSolid, kNoir, 1, "jambe droite"},
    {10, S::stRoundRect, QRect(100, 161, 13, 41), kJambe, S::bsSolid, kNoir, 1, "jambe gauche"},
    {4, S::stRectangle, QRect(25, 52, 129, 13), kGibet, S::bsSolid, kNoir, 1, "traverse de la potence"},
};
// The table has as many rows as m_shapes has slots; with the numbers 1 ... 15 each used once,
// every slot is filled.
static_assert(std::size(kFormes) == pendu::kNombreFormes);

}  // namespace

Potence::Potence(QWidget* surface)
    : m_surface(surface)
{
    m_bevel = new TBevel(surface);
    m_bevel->setObjectName(QStringLiteral("Bevel1"));
    m_bevel->setGeometry(kCadreBevel1);

    // Table order, kept apart from m_shapes, which is in number order.
    std::array<TShape*, std::size(kFormes)> pile{};
    for (std::size_t i = 0; i < std::size(kFormes); ++i) {
        const Forme& f = kFormes[i];
        auto* shape = new TShape(surface);
        shape->setObjectName(QStringLiteral("Shape%1").arg(f.numero));
        shape->setShape(f.genre);
        shape->setBrush(f.fond, f.hachure);
        shape->setPen(f.trait, f.largeurTrait);
        shape->setGeometry(f.boite);
        // The drawing board is the one part shown before any miss.
        shape->setVisible(f.numero == 1);
        m_shapes[static_cast<std::size_t>(f.numero - 1)] = shape;
        pile[i] = shape;
    }

    // Beneath the surface's other children, the bevel lowest and each shape above the ones before it.
    for (auto it = pile.rbegin(); it != pile.rend(); ++it)
        (*it)->lower();
    // Lowering from the last row back to the first leaves the first row lowest among the shapes.
    // Lowering the bevel afterwards puts it beneath them all; the reverse loop would stack the
    // drawing upside down.
    m_bevel->lower();
}

QString Potence::Nom(int numero)
{
    for (const Forme& f : kFormes)
        if (f.numero == numero)
            return QString::fromUtf8(f.nom);
    return {};
}

TShape* Potence::Shape(int numero) const
{
    if (numero < 1 || numero > static_cast<int>(m_shapes.size()))
        return nullptr;
    return m_shapes[static_cast<std::size_t>(numero - 1)];
}

void Potence::Montrer(int numero)
{
    if (TShape* shape = Shape(numero))
        shape->show();
}

void Potence::CacheShapes()
{
    // Goes by object name over the surface's direct children, so any other direct TShape not named
    // Shape1 is hidden too.
    for (TShape* shape : m_surface->findChildren<TShape*>(Qt::FindDirectChildrenOnly))
        if (shape->objectName() != QLatin1String("Shape1"))
            shape->hide();
}

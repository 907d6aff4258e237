#include "Potence.h"

#include "Bevel.h"
#include "Shape.h"

#include <QRgb>
#include <QWidget>

namespace {

constexpr QRect CadreBevel1(17, 36, 172, 247);

// Colours of the drawing.
constexpr QRgb Planche = qRgb(234, 234, 255);
constexpr QRgb Rouge = qRgb(255, 0, 0);
constexpr QRgb Noir = qRgb(0, 0, 0);
constexpr QRgb Chair = qRgb(255, 210, 255);
constexpr QRgb ChairContour = qRgb(255, 149, 149);
constexpr QRgb Gibet = qRgb(196, 0, 0);
constexpr QRgb Corde = qRgb(179, 179, 0);
constexpr QRgb CordeContour = qRgb(204, 204, 0);
constexpr QRgb Pied = qRgb(232, 232, 0);
constexpr QRgb PiedContour = qRgb(128, 128, 64);
constexpr QRgb Jambe = qRgb(0, 0, 185);

struct Forme {
    int numero;  // ShapeN
    TShape::TShapeType genre;
    QRect boite;
    QRgb fond;
    TShape::TBrushStyle hachure;
    QRgb trait;
    int largeurTrait;
};

using S = TShape;

// In stacking order, from the bottom up.
constexpr Forme Formes[] = {
    {1, S::stRectangle, QRect(20, 39, 165, 241), Planche, S::bsSolid, Rouge, 1},          // drawing board
    {12, S::stEllipse, QRect(87, 165, 9, 13), Chair, S::bsSolid, ChairContour, 1},        // left hand
    {3, S::stRectangle, QRect(36, 64, 17, 191), Gibet, S::bsSolid, Noir, 1},              // gallows post
    {5, S::stRectangle, QRect(112, 64, 4, 34), Corde, S::bsSolid, CordeContour, 1},       // rope
    {6, S::stCircle, QRect(101, 99, 25, 21), Chair, S::bsSolid, ChairContour, 1},         // head
    {7, S::stRoundRect, QRect(97, 121, 34, 41), Rouge, S::bsDiagCross, Rouge, 2},         // body
    {2, S::stRectangle, QRect(24, 254, 45, 17), Gibet, S::bsSolid, Noir, 1},              // gallows base
    {13, S::stEllipse, QRect(131, 164, 9, 13), Chair, S::bsSolid, ChairContour, 1},       // right hand
    {14, S::stEllipse, QRect(92, 199, 22, 14), Pied, S::bsSolid, PiedContour, 2},         // left foot
    {15, S::stEllipse, QRect(115, 197, 22, 14), Pied, S::bsSolid, PiedContour, 2},        // right foot
    {8, S::stRoundRect, QRect(90, 124, 9, 44), Rouge, S::bsDiagCross, Rouge, 2},          // left arm
    {9, S::stRoundRect, QRect(129, 123, 9, 43), Rouge, S::bsDiagCross, Rouge, 2},         // right arm
    {11, S::stRoundRect, QRect(115, 161, 13, 41), Jambe, S::bsSolid, Noir, 1},            // right leg
    {10, S::stRoundRect, QRect(100, 161, 13, 41), Jambe, S::bsSolid, Noir, 1},            // left leg
    {4, S::stRectangle, QRect(25, 52, 129, 13), Gibet, S::bsSolid, Noir, 1},              // gallows beam
};
static_assert(std::size(Formes) == 15);

}  // namespace

Potence::Potence(QWidget* surface)
    : surface_(surface)
{
    bevel_ = new TBevel(surface);
    bevel_->setObjectName(QStringLiteral("Bevel1"));
    bevel_->setGeometry(CadreBevel1);

    std::array<TShape*, std::size(Formes)> pile{};
    for (std::size_t i = 0; i < std::size(Formes); ++i) {
        const Forme& f = Formes[i];
        auto* shape = new TShape(surface);
        shape->setObjectName(QStringLiteral("Shape%1").arg(f.numero));
        shape->setShape(f.genre);
        shape->setBrush(QColor(f.fond), f.hachure);
        shape->setPen(QColor(f.trait), f.largeurTrait);
        shape->setGeometry(f.boite);
        shape->setVisible(f.numero == 1);
        shapes_[static_cast<std::size_t>(f.numero - 1)] = shape;
        pile[i] = shape;
    }

    // Beneath the surface's other children, the bevel lowest and each shape above the ones before it.
    for (auto it = pile.rbegin(); it != pile.rend(); ++it)
        (*it)->lower();
    bevel_->lower();
}

TShape* Potence::Shape(int numero) const
{
    if (numero < 1 || numero > static_cast<int>(shapes_.size()))
        return nullptr;
    return shapes_[static_cast<std::size_t>(numero - 1)];
}

void Potence::Montrer(int numero)
{
    if (TShape* shape = Shape(numero))
        shape->show();
}

void Potence::CacheShapes()
{
    for (TShape* shape : surface_->findChildren<TShape*>(Qt::FindDirectChildrenOnly))
        if (shape->objectName() != QLatin1String("Shape1"))
            shape->hide();
}

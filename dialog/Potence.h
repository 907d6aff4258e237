#pragma once
// The gallows drawing: Bevel1 and Shape1 ... Shape15 on the dialog's surface, in stacking order.

#include <array>

#include "Partie.h"

class QString;
class QWidget;
class TBevel;
class TShape;

class Potence {
public:
    // Creates the frame and the fifteen shapes as children of the surface, beneath its other children,
    // named "Bevel1" and "Shape1" ... "Shape15"; only Shape1 is visible.
    explicit Potence(QWidget* surface);

    TBevel* Bevel1() const { return m_bevel; }
    TShape* Shape(int numero) const;  // 1 ... 15
    static QString Nom(int numero);   // the part of the drawing, as a screen reader says it
    void Montrer(int numero);
    // Hides every shape of the surface whose name is not "Shape1".
    void CacheShapes();

private:
    QWidget* m_surface;
    TBevel* m_bevel = nullptr;
    std::array<TShape*, pendu::kNombreFormes> m_shapes{};
};

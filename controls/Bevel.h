#pragma once
// Stand-in for the toolkit's bevel: a lowered or raised 1-px box.

#include <QWidget>

#include "Couleurs.h"

class QPainter;

class TBevel : public QWidget {
    Q_OBJECT
public:
    enum TBevelStyle { bsLowered, bsRaised };
    Q_ENUM(TBevelStyle)
    explicit TBevel(QWidget* parent = nullptr);  // lowered box
    void setStyle(TBevelStyle style);
    TBevelStyle Style() const;

    // A frame of 1-px rings inside r, the way Windows draws a 3D frame: the top row and the left
    // column in `haut` (the top-right and bottom-left corners excepted), the rest in `bas`; each ring
    // lies one pixel inside the one before.
    static void Cadre3D(QPainter& painter, QRect r, const QColor& haut, const QColor& bas, int epaisseur);
    // The sunken 2-px client edge of a framed control: shadow over highlight, then dark shadow over light.
    static void BordEnfonce(QPainter& painter, const QRect& r);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TBevelStyle m_style = bsLowered;
};

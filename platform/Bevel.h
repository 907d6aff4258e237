#pragma once
// Stand-in for the toolkit's bevel: a lowered or raised 1-px box.

#include <QColor>
#include <QWidget>

class QPainter;

// The classic Windows 3D colours (Windows 2000 scheme), fixed so that pictures are the same on every desktop.
namespace couleurs3d {
inline const QColor BtnShadow(128, 128, 128);      // clBtnShadow
inline const QColor BtnHighlight(255, 255, 255);   // clBtnHighlight
inline const QColor DkShadow(64, 64, 64);          // cl3DDkShadow
inline const QColor Light(212, 208, 200);          // cl3DLight
inline const QColor BtnFace(212, 208, 200);        // clBtnFace
}  // namespace couleurs3d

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

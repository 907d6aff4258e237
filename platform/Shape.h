#pragma once
// Stand-in for the toolkit's shape: a filled figure painted without anti-aliasing, following the
// Windows convention that a figure on (l, t, r, b) covers l ... r-1 and t ... b-1.

#include <QColor>
#include <QWidget>

class TShape : public QWidget {
    Q_OBJECT
public:
    enum TShapeType { stRectangle, stRoundRect, stEllipse, stCircle };
    enum TBrushStyle { bsSolid, bsDiagCross };
    Q_ENUM(TShapeType)
    Q_ENUM(TBrushStyle)

    explicit TShape(QWidget* parent = nullptr);  // solid white brush, black pen of width 1

    void setShape(TShapeType forme);
    void setBrush(const QColor& couleur, TBrushStyle style);
    void setPen(const QColor& couleur, int largeur);
    TShapeType Shape() const;
    QColor BrushColor() const;
    TBrushStyle BrushStyle() const;
    QColor PenColor() const;
    int PenWidth() const;

    // Paints the figure with its box at (0, 0); the widget's own paint uses it too.
    void PaintOn(QPainter& painter) const;
};

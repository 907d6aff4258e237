#pragma once
// Stand-in for the toolkit's shape: a filled figure painted without anti-aliasing, following the
// Windows convention that a figure on (l, t, r, b) covers l ... r-1 and t ... b-1.

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QWidget>

class TShape : public QWidget {
    Q_OBJECT
public:
    enum TShapeType { stRectangle, stRoundRect, stEllipse, stCircle };
    enum TBrushStyle { bsSolid, bsDiagCross };
    Q_ENUM(TShapeType)
    Q_ENUM(TBrushStyle)

    explicit TShape(QWidget* parent = nullptr);  // solid white brush, black pen of width 1

    void setShape(TShapeType shape);
    void setBrush(const QColor& color, TBrushStyle style);
    void setPen(const QColor& color, int width);  // a width below 1 draws as 1, as on Windows
    TShapeType Shape() const;
    QColor BrushColor() const;
    TBrushStyle BrushStyle() const;
    QColor PenColor() const;
    int PenWidth() const;

    // Paints the figure with its box at (0, 0) at the painter's device resolution; the widget's own
    // paint uses it too. The cross-hatch is anchored at the parent's origin, so that neighbouring shapes' hatches meet.
    void PaintOn(QPainter& painter) const;

    // True where the diagonal cross-hatch has a line, in the coordinates of its anchor.
    static bool Hachure(int x, int y);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const QImage& Figure(double echelle) const;

    TShapeType m_forme = stRectangle;
    QColor m_fond = Qt::white;
    TBrushStyle m_style = bsSolid;
    QColor m_crayon = Qt::black;
    int m_largeur = 1;

    // The figure's pixels at the device's resolution, transparent where it leaves the ground
    // untouched; rebuilt when its look, its size, its hatch anchor or the resolution changes.
    mutable QImage m_figure;
    mutable double m_echelle = 1.0;
    mutable bool m_figureValide = false;
    mutable QPoint m_ancre;
};

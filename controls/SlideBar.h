#pragma once
// The level slide bar: a self-drawn slider with a bitmap thumb that moves without a full repaint.

#include <QCursor>
#include <QImage>
#include <QRect>
#include <QStringList>
#include <QWidget>

class QPainter;

class TSlideBar : public QWidget {
    Q_OBJECT
public:
    enum TOrientation { orVertical, orHorizontal };
    enum TBarStyle { bsLowered, bsRaised };
    enum TThumbStyle {
        tsBar1, tsBar2, tsBar3, tsBar4, tsCircle1, tsSquare1, tsDiamond1, tsDiamond2, tsDiamond3, tsDiamond4
    };
    Q_ENUM(TOrientation)
    Q_ENUM(TBarStyle)
    Q_ENUM(TThumbStyle)

    explicit TSlideBar(QWidget* parent = nullptr);
    ~TSlideBar() override;

    QColor FocusColor() const;
    void setFocusColor(const QColor& color);
    bool HandCursor() const;
    void setHandCursor(bool main);
    QStringList Labels() const;
    void setLabels(const QStringList& labels);
    int Max() const;
    void setMax(int max);
    int Min() const;
    void setMin(int min);
    TOrientation Orientation() const;
    void setOrientation(TOrientation orientation);
    int Position() const;
    void setPosition(int position);  // raises changed() after every write, even a refused one
    TBarStyle Style() const;
    void setStyle(TBarStyle style);
    int Thickness() const;
    void setThickness(int thickness);  // 1 ... 5 only
    TThumbStyle ThumbStyle() const;
    void setThumbStyle(TThumbStyle style);  // a value outside the enumeration is ignored
    bool Ticks() const;
    void setTicks(bool ticks);

    // Read-only geometry, for tests and for whoever lays the bar out.
    QRect ThumbRect() const;  // where the thumb was last placed
    QRect TrackRect() const;  // the groove's outline box, both edges included
    int PositionFromPoint(QPoint point) const;

signals:
    // After every write of the position, even one that leaves it as it was (the level handler reads it).
    void changed();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    bool IsVertical() const;
    long long Span() const;
    void FullRepaint();
    void RebuildSurface();
    void EnsureSurface();
    void LoadThumb();
    QRect OnSurface(const QRect& rect) const;  // a rectangle of the bar in the surface's pixels
    void CalcThumbRect();
    void SaveThumbBack();
    void RestoreThumbBack();
    void DrawThumb();
    void DrawTrack();
    void DrawGroove(QPainter& painter, const QRect& box) const;
    void DrawTicks(QPainter& painter, const QRect& box) const;
    QColor DarkPen() const;
    QColor LightPen() const;
    QColor ParentColor() const;

    QColor m_focusColor;
    bool m_handCursor = true;
    QStringList m_labels;
    int m_min = 1;
    int m_max = 10;
    TOrientation m_orientation = orHorizontal;
    int m_position = 1;
    TBarStyle m_style = bsLowered;
    int m_thickness = 1;
    bool m_ticks = true;
    TThumbStyle m_thumbStyle = tsBar1;

    QImage m_thumbImage;  // in the surface's pixels
    QImage m_thumbMask;
    QSize m_thumbSize;    // in the bar's own pixels
    QImage m_savedBack;
    int m_halfThumbWidth = 0;
    int m_halfThumbHeight = 0;
    QRect m_thumbRect;
    bool m_drag = false;
    bool m_focus = false;  // the control holds its window's focus, active or not
    int m_dragCoord = 0;
    QCursor m_handPointer;

    QImage m_surface;  // the control's pixels, m_scale per logical pixel; paintEvent only copies from it
    int m_scale = 1;
};

#pragma once
// A panel that the player drags inside its parent with the left mouse button.
//
// Coordinates of children: as on Windows, a child's place is given relative to the client area,
// which begins inside the sunken edge (BorderStyle bsSingle); the bevels and the border are painted
// inside the client area and do not move children. Qt places children relative to the widget's own
// top-left, so put a child designed at (x, y) at ClientRect().topLeft() + (x, y).

#include <QColor>
#include <QPoint>
#include <QWidget>

class TMovPanel : public QWidget {
    Q_OBJECT
    // Properties, so that a form file can set them on the promoted widget.
    Q_PROPERTY(TBevelCut BevelInner READ BevelInner WRITE setBevelInner)
    Q_PROPERTY(TBevelCut BevelOuter READ BevelOuter WRITE setBevelOuter)
    Q_PROPERTY(int BevelWidth READ BevelWidth WRITE setBevelWidth)
    Q_PROPERTY(int BorderWidth READ BorderWidth WRITE setBorderWidth)
    Q_PROPERTY(TBorderStyle BorderStyle READ BorderStyle WRITE setBorderStyle)
    Q_PROPERTY(QColor Color READ Color WRITE setColor)
public:
    enum TBevelCut { bvNone, bvLowered, bvRaised };
    enum TBorderStyle { bsNone, bsSingle };
    Q_ENUM(TBevelCut)
    Q_ENUM(TBorderStyle)

    explicit TMovPanel(QWidget* parent = nullptr);

    TBevelCut BevelInner() const;
    void setBevelInner(TBevelCut bevel);
    TBevelCut BevelOuter() const;  // default bvRaised
    void setBevelOuter(TBevelCut bevel);
    int BevelWidth() const;  // default 1
    void setBevelWidth(int width);
    int BorderWidth() const;  // default 0
    void setBorderWidth(int width);
    TBorderStyle BorderStyle() const;  // default bsNone
    void setBorderStyle(TBorderStyle style);
    QColor Color() const;  // default clBtnFace
    void setColor(const QColor& color);

    // The client area: the whole panel inside the sunken edge (bsSingle). Children's designed places
    // are relative to its top-left.
    QRect ClientRect() const;
    // What the frame leaves free: the client area inside the outer bevel, the border and the inner bevel.
    QRect InteriorRect() const;

    static constexpr int kLargeurBord3D = 2;  // the sunken edge of bsSingle

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QPoint PlaceDansParent(QPoint voulue) const;

    TBevelCut m_bevelInner = bvNone;
    TBevelCut m_bevelOuter = bvRaised;
    int m_bevelWidth = 1;
    int m_borderWidth = 0;
    TBorderStyle m_borderStyle = bsNone;
    QColor m_couleur;

    bool m_glisse = false;
    QPoint m_pointeurDepart;  // global position of the press
    QPoint m_placeDepart;     // the panel's place at the press
};

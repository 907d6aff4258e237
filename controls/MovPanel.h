#pragma once
// A panel that the player drags inside its parent with the left mouse button.

#include <QColor>
#include <QWidget>

class TMovPanel : public QWidget {
    Q_OBJECT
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
    void setBevelWidth(int largeur);
    int BorderWidth() const;  // default 0
    void setBorderWidth(int largeur);
    TBorderStyle BorderStyle() const;  // default bsNone
    void setBorderStyle(TBorderStyle style);
    QColor Color() const;
    void setColor(const QColor& couleur);

    // The client area for children: inside the sunken edge (bsSingle), bevels and border.
    QRect ClientRect() const;
};

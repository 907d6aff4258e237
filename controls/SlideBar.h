#pragma once
// The level slide bar: a self-drawn slider with a bitmap thumb that moves without a full repaint.

#include <QImage>
#include <QStringList>
#include <QWidget>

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
    void setFocusColor(const QColor& couleur);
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
    void setPosition(int position);  // raises OnChange after every write, even a refused one
    TBarStyle Style() const;
    void setStyle(TBarStyle style);
    int Thickness() const;
    void setThickness(int epaisseur);  // 1 ... 5 only
    TThumbStyle ThumbStyle() const;
    void setThumbStyle(TThumbStyle style);
    bool Ticks() const;
    void setTicks(bool ticks);

signals:
    void OnChange(TSlideBar* sender);

    // The rest of the class (painting, input, geometry helpers) is private to the control.
};

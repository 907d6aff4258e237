#pragma once
// Stand-in for the toolkit's bevel: a lowered or raised 1-px box.

#include <QWidget>

class TBevel : public QWidget {
    Q_OBJECT
public:
    enum TBevelStyle { bsLowered, bsRaised };
    Q_ENUM(TBevelStyle)
    explicit TBevel(QWidget* parent = nullptr);  // lowered box
    void setStyle(TBevelStyle style);
    TBevelStyle Style() const;
};

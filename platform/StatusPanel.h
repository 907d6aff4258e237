#pragma once
// A status panel: left-aligned text centred vertically, a 1-px border in the panel's own colour
// inside a sunken edge.

#include <QLabel>

class TStatusPanel : public QLabel {
    Q_OBJECT
public:
    explicit TStatusPanel(QWidget* parent = nullptr);
    void setColor(const QColor& couleur);
    QColor Color() const;

signals:
    void mouseMoved();  // the pointer moved over the panel (the dialog's link label reacts)
};

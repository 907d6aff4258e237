#pragma once
// A status panel: left-aligned text centred vertically, a 1-px border in the panel's own colour
// inside a sunken edge.

#include <QColor>
#include <QLabel>

class TStatusPanel : public QLabel {
    Q_OBJECT
public:
    explicit TStatusPanel(QWidget* parent = nullptr);
    void setColor(const QColor& color);
    QColor Color() const;

    static constexpr int kLargeurBord = 2;    // the sunken edge
    static constexpr int kLargeurCadre = 1;   // the border in the panel's colour, inside the edge

signals:
    void mouseMoved();  // the pointer moved over the panel (the dialog's link label reacts)

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QColor m_couleur;
};

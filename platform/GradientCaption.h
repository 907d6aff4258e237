#pragma once
// The painted title bar of a frameless dialog: a gradient while the window is active, a plain fill
// otherwise, the caption text on one line cut with "...", and a close box. Dragging it moves the window.

#include <QColor>
#include <QWidget>

class TGradientCaption : public QWidget {
    Q_OBJECT
public:
    explicit TGradientCaption(QWidget* parent = nullptr);  // sits at the top of its window

    void setFormCaption(const QString& texte);
    QString FormCaption() const;
    void setStartColor(const QColor& couleur);  // default RGB (255, 128, 64)
    QColor StartColor() const;
    int GradientSteps() const;  // 64

    static int HauteurBarre();  // the bar's height in pixels

signals:
    void closeRequested();  // the close box was clicked
};

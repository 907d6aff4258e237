#pragma once
// The gallows drawing on a plain surface of the dialog's size and colour, rendered at 1x.

#include "Bevel.h"
#include "Potence.h"
#include "Shape.h"

#include <QImage>
#include <QPalette>
#include <QWidget>

#include <initializer_list>

namespace dessin {

inline constexpr QRgb kRoseDialogue = qRgb(255, 230, 242);
inline constexpr QSize kTailleDialogue(629, 356);
inline constexpr QRect kCadreDessin(17, 36, 172, 247);  // Bevel1's box

class Surface {
public:
    Surface()
    {
        QPalette palette = widget.palette();
        palette.setColor(QPalette::Window, QColor(kRoseDialogue));
        widget.setPalette(palette);
        widget.setAutoFillBackground(true);
        widget.setFixedSize(kTailleDialogue);
    }

    void MontrerTout()
    {
        for (int n = 2; n <= 15; ++n)
            potence.Montrer(n);
    }

    QImage Rendu()
    {
        QImage image(kTailleDialogue, QImage::Format_RGB32);
        image.fill(Qt::black);
        widget.render(&image);
        return image;
    }

    QWidget widget;
    Potence potence{&widget};
};

}  // namespace dessin

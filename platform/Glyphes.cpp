#include "Glyphes.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QPolygon>

namespace {

const QColor kNoir(0, 0, 0);
const QColor kCadre(128, 64, 0);       // door frame, brown
const QColor kOuverture(0, 0, 64);     // the dark doorway
const QColor kBattant(128, 128, 0);    // the open leaf, olive
const QColor kBattantClair(192, 192, 0);
const QColor kGrisDesactive(128, 128, 128);
const QColor kBlanc(255, 255, 255);
const QColor kPli(192, 192, 192);

QImage ImageTransparente(int largeur, int hauteur)
{
    QImage image(largeur, hauteur, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return image;
}

QImage PorteOuverte()
{
    QImage image = ImageTransparente(18, 18);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    // Door frame: a brown outline around the dark doorway.
    p.fillRect(2, 1, 10, 16, kCadre);
    p.fillRect(4, 3, 6, 14, kOuverture);
    // The leaf, swung open towards the viewer on its right-hand hinge: a trapezoid, taller at the hinge.
    const QPolygon battant({QPoint(11, 2), QPoint(16, 4), QPoint(16, 15), QPoint(11, 17)});
    p.setPen(kNoir);
    p.setBrush(kBattant);
    p.drawPolygon(battant);
    p.fillRect(12, 5, 1, 9, kBattantClair);
    // Knob on the leaf's free edge.
    p.fillRect(14, 9, 1, 2, kNoir);
    // Floor line.
    p.fillRect(0, 17, 11, 1, kNoir);
    return image;
}

// The toolkit's disabled look: the glyph's dark pixels in grey over a white copy shifted by one pixel.
QImage Estompee(const QImage& source)
{
    QImage image = ImageTransparente(source.width(), source.height());
    for (int passe = 0; passe < 2; ++passe) {
        const int decalage = passe == 0 ? 1 : 0;
        const QColor couleur = passe == 0 ? kBlanc : kGrisDesactive;
        for (int y = 0; y < source.height(); ++y) {
            for (int x = 0; x < source.width(); ++x) {
                const QColor c = source.pixelColor(x, y);
                if (c.alpha() == 0 || qGray(c.rgb()) >= 192)
                    continue;
                const int xs = x + decalage, ys = y + decalage;
                if (xs < image.width() && ys < image.height())
                    image.setPixelColor(xs, ys, couleur);
            }
        }
    }
    return image;
}

QImage Page()
{
    QImage image = ImageTransparente(16, 15);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    // White page with its top-right corner folded down: outline 2..13 x 0..14.
    const QPolygon page({QPoint(2, 0), QPoint(9, 0), QPoint(13, 4), QPoint(13, 14), QPoint(2, 14)});
    p.setPen(kNoir);
    p.setBrush(kBlanc);
    p.drawPolygon(page);
    const QPolygon pli({QPoint(9, 0), QPoint(9, 4), QPoint(13, 4)});
    p.setBrush(kPli);
    p.drawPolygon(pli);
    return image;
}

}  // namespace

QPixmap GlypheFermer(bool actif)
{
    const QImage porte = PorteOuverte();
    return QPixmap::fromImage(actif ? porte : Estompee(porte));
}

QPixmap GlypheFichier()
{
    return QPixmap::fromImage(Page());
}

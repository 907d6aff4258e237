#include "Glyphes.h"

#include "Couleurs.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QPolygon>

namespace {

using couleurs::kBlanc;
using couleurs::kNoir;
constexpr QColor kPli = couleurs::kArgent;

struct CouleursPorte {
    QColor cadre, ouverture, battant, reflet, trait;
};
const CouleursPorte kPorteActive{{128, 64, 0}, {0, 0, 64}, {128, 128, 0}, {192, 192, 0}, {0, 0, 0}};
// The greyed copy keeps the drawing's parts apart with a few greys.
const CouleursPorte kPorteGrisee{{128, 128, 128}, {96, 96, 96}, {192, 192, 192}, {224, 224, 224}, {128, 128, 128}};

QImage ImageTransparente(int largeur, int hauteur, int echelle)
{
    QImage image(largeur * echelle, hauteur * echelle, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    image.setDevicePixelRatio(echelle);
    return image;
}

QImage PorteOuverte(const CouleursPorte& c, int echelle)
{
    QImage image = ImageTransparente(18, 18, echelle);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    // Door frame around the dark doorway.
    p.fillRect(1, 2, 10, 15, c.cadre);
    p.fillRect(3, 4, 6, 13, c.ouverture);
    // The leaf, swung open towards the viewer on the frame's right side: its free edge, nearer,
    // looks taller than the hinge.
    const QPolygon battant({QPoint(10, 2), QPoint(16, 0), QPoint(16, 17), QPoint(10, 16)});
    p.setPen(c.trait);
    p.setBrush(c.battant);
    p.drawPolygon(battant);
    p.fillRect(11, 3, 1, 13, c.reflet);
    // Knob near the free edge.
    p.fillRect(14, 8, 1, 2, c.trait);
    return image;
}

QImage Page(int echelle)
{
    QImage image = ImageTransparente(16, 15, echelle);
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

QPixmap GlypheFermer(bool actif, int echelle)
{
    return QPixmap::fromImage(PorteOuverte(actif ? kPorteActive : kPorteGrisee, echelle));
}

QPixmap GlypheFichier(int echelle)
{
    return QPixmap::fromImage(Page(echelle));
}

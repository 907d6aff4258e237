// Draws the game dialog's cartoon, resources/pictures/image1.bmp: 161 x 84, 24 bits, on the dialog's
// pink, and the same drawing twice as fine for screens at scale 2, image1@2x.bmp. A violet four-leaf clover on the left is tied by a dashed thread to a small child flying on
// the right; a second thread rises from the child's foot to the top edge.
//
//   image1 <repository root> [preview.png]

#include "Couleurs.h"
#include "Fichiers.h"

#include <QGuiApplication>
#include <QPainter>
#include <QLinearGradient>
#include <QPainterPath>
#include <QTransform>

#include <cmath>

namespace {

constexpr int kLargeur = 161;
constexpr int kHauteur = 84;

const QColor kViolet(142, 68, 196);
const QColor kVioletSombre(84, 30, 128);
const QColor kVioletClair(226, 196, 246);
const QColor kVioletMoyen(176, 110, 222);
const QColor kTige(96, 48, 140);
const QColor kFil(110, 80, 120);
const QColor kContour(70, 50, 80);
const QColor kPeau(255, 222, 196);
const QColor kJoue(255, 140, 170);
const QColor kCheveux(255, 222, 0);
const QColor kCheveuxSombre(226, 170, 0);
const QColor kTunique(150, 206, 250);
const QColor kTuniqueSombre(96, 160, 220);
const QColor kChausson(196, 60, 110);

// A heart with its tip at the origin and its lobes at distance l along -y.
QPainterPath Coeur(double l)
{
    QPainterPath c;
    c.moveTo(0, 0);
    c.cubicTo(-0.62 * l, -0.32 * l, -0.70 * l, -0.98 * l, -0.30 * l, -1.0 * l);
    c.cubicTo(-0.10 * l, -1.01 * l, 0, -0.90 * l, 0, -0.78 * l);
    c.cubicTo(0, -0.90 * l, 0.10 * l, -1.01 * l, 0.30 * l, -1.0 * l);
    c.cubicTo(0.70 * l, -0.98 * l, 0.62 * l, -0.32 * l, 0, 0);
    return c;
}

void Trefle(QPainter& p, QPointF centre, double feuille)
{
    // The stem first, curling down towards the bottom where the thread starts.
    QPainterPath tige;
    tige.moveTo(centre);
    tige.cubicTo(centre + QPointF(6, 16), centre + QPointF(2, 28), centre + QPointF(10, 38));
    p.setPen(QPen(kTige, 3.2, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(tige);

    for (int i = 0; i < 4; ++i) {
        QTransform t;
        t.translate(centre.x(), centre.y());
        t.rotate(45 + 90 * i);
        // Lit from the top left: each leaf lighter towards its lobes.
        QLinearGradient lumiere(t.map(QPointF(0, 0)), t.map(QPointF(0, -feuille)));
        lumiere.setColorAt(0, kViolet.darker(115));
        lumiere.setColorAt(1, kViolet.lighter(112));
        p.setPen(QPen(kVioletSombre, 1.4));
        p.setBrush(lumiere);
        p.drawPath(t.map(Coeur(feuille)));

        // The pale chevron of a clover leaf, drawn as dots.
        p.setPen(Qt::NoPen);
        p.setBrush(kVioletClair);
        for (int k = -3; k <= 3; ++k) {
            const double s = std::abs(k) / 3.0;
            const QPointF point(k * 0.13 * feuille, -(0.42 + 0.22 * s) * feuille);
            p.drawEllipse(t.map(point), 1.35, 1.35);
        }
        p.setBrush(kVioletMoyen);
        p.drawEllipse(t.map(QPointF(0, -0.25 * feuille)), 1.1, 1.1);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(kVioletSombre);
    p.drawEllipse(centre, 2.6, 2.6);
}

// The child's parts, each drawn in the child's frame: lying along +x with the head at the origin,
// face towards +y.

// Back leg, straight, then the raised leg, bent at the knee with the foot up.
void Jambes(QPainter& p, const QPen& contour)
{
    const QLineF segments[] = {{24, 3, 36, 4}, {22, -1, 31, -6}, {31, -6, 38, -14}};
    p.setPen(QPen(kContour, 4.6, Qt::SolidLine, Qt::RoundCap));
    for (const QLineF& segment : segments)
        p.drawLine(segment);
    p.setPen(QPen(kPeau, 3.0, Qt::SolidLine, Qt::RoundCap));
    for (const QLineF& segment : segments)
        p.drawLine(segment);
    p.setPen(contour);
    p.setBrush(kChausson);
    p.drawEllipse(QPointF(38.5, 4.5), 3.2, 2.2);
    p.drawEllipse(QPointF(39, -15.5), 2.2, 3.2);
}

// A little dress from the shoulders to the hips.
void Robe(QPainter& p, const QPen& contour)
{
    QPainterPath tunique;
    tunique.moveTo(6, -5);
    tunique.cubicTo(12, -7, 18, -8, 25, -5);
    tunique.lineTo(27, 6);
    tunique.cubicTo(20, 9, 12, 9, 6, 6);
    tunique.closeSubpath();
    p.setBrush(kTunique);
    p.drawPath(tunique);
    p.setPen(QPen(kTuniqueSombre, 1.0));
    p.drawLine(QPointF(17, -6), QPointF(18, 7));
    p.setPen(contour);
}

// Arms stretched forward, one of them holding the thread.
void Bras(QPainter& p, const QPen& contour)
{
    p.setPen(QPen(kContour, 4.0, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(9, 3), QPointF(-6, 11));
    p.setPen(QPen(kPeau, 2.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(9, 3), QPointF(-6, 11));
    p.setPen(contour);
}

// Head, with the tuft of hair on the back of it: three spikes blown back by the flight.
void Tete(QPainter& p)
{
    QPainterPath meche;
    meche.moveTo(-5, -4);
    meche.cubicTo(-5, -9, -1, -11, 2, -9);
    meche.quadTo(4, -16, 10, -15);
    meche.quadTo(7, -12, 8, -10);
    meche.quadTo(12, -13, 17, -10);
    meche.quadTo(12, -9, 11, -6);
    meche.quadTo(15, -5, 17, -1);
    meche.quadTo(12, -2, 9, -1);
    meche.cubicTo(6, -5, 0, -6, -5, -4);
    meche.closeSubpath();
    p.setBrush(kPeau);
    p.drawEllipse(QPointF(2, 0), 8, 7.5);
    p.setBrush(kCheveux);
    p.setPen(QPen(kCheveuxSombre, 0.9));
    p.drawPath(meche);
    p.setPen(Qt::NoPen);
    p.setBrush(kJoue);
    p.drawEllipse(QPointF(0, 4), 2.3, 1.6);
    p.setBrush(kContour);
    p.drawEllipse(QPointF(-3, 1.5), 1.0, 1.0);
    p.setPen(QPen(kContour, 0.9));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(-6, 2, 5, 4), 200 * 16, 140 * 16);
}

// The child, placed by `repere`; gives back where its hand and its raised foot hold the threads.
void Enfant(QPainter& p, const QTransform& repere, QPointF* main, QPointF* pied)
{
    p.save();
    p.setTransform(repere, true);
    const QPen contour(kContour, 1.0);
    Jambes(p, contour);
    Robe(p, contour);
    Bras(p, contour);
    Tete(p);
    *main = repere.map(QPointF(-7, 12));
    *pied = repere.map(QPointF(39, -18));
    p.restore();
}

QImage Dessin(int echelle)
{
    QImage image(kLargeur * echelle, kHauteur * echelle, QImage::Format_RGB32);
    image.fill(couleurs::kFondDialogue);  // the picture blends into the dialog
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    if (echelle != 1)
        p.scale(echelle, echelle);

    const QPointF centre(38, 36);
    Trefle(p, centre, 30);

    QTransform repere;
    repere.translate(104, 51);
    repere.rotate(-8);
    repere.scale(1.18, 1.18);
    QPointF main, pied;
    // The child goes over the threads, so find where they end before drawing it.
    {
        QImage essai(1, 1, QImage::Format_RGB32);
        QPainter vide(&essai);
        Enfant(vide, repere, &main, &pied);
    }

    QPen fil(kFil, 1.2, Qt::CustomDashLine, Qt::RoundCap);
    fil.setDashPattern({3, 2.5});
    p.setPen(fil);
    p.setBrush(Qt::NoBrush);
    QPainterPath bas;
    const QPointF depart = centre + QPointF(10, 38);
    bas.moveTo(depart);
    bas.cubicTo(QPointF(60, 82), QPointF(90, 82), main);
    p.drawPath(bas);
    QPainterPath haut;
    haut.moveTo(pied);
    haut.cubicTo(pied + QPointF(6, -10), QPointF(150, 14), QPointF(154, 0));
    p.drawPath(haut);

    Enfant(p, repere, &main, &pied);
    p.end();
    return image;
}

}  // namespace

int main(int argc, char** argv)
{
    outils::SansAffichage();
    QGuiApplication app(argc, argv);
    const outils::LigneImage ligne = outils::LisLigneImage(argc, argv, "image1");
    const QImage dessin = Dessin(1);
    outils::EcrisImage(ligne.racine, QStringLiteral("image1.bmp"), dessin);
    outils::EcrisImage(ligne.racine, QStringLiteral("image1@2x.bmp"), Dessin(2));
    if (!ligne.apercu.isEmpty()) {
        // As the dialog shows it (stretched to 169 x 85), then enlarged four times.
        const QImage montre = dessin.scaled(169, 85, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        outils::Apercu(montre, ligne.apercu, 4);
        outils::Apercu(dessin, QString(ligne.apercu).replace(QStringLiteral(".png"), QStringLiteral("-pixels.png")), 6);
    }
    return 0;
}

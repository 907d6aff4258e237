// Draws the background tile, resources/pictures/fond.bmp: 170 x 157, 24 bits, a pale panel with a
// washed-out smiling face wearing round glasses. Tiled over the whole screen it must stay pale and
// even, so the tool measures the darkest channel and the mean colour and fails when they drift.
//
//   fond <repository root> [preview.png]

#include "Fichiers.h"

#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr int Largeur = 170;
constexpr int Hauteur = 157;

// Insets of the rim's outer edge from the tile's edges.
constexpr int MargeGauche = 8;
constexpr int MargeHaut = 7;
constexpr int MargeDroite = 9;
constexpr int MargeBas = 8;
constexpr int Rebord = 3;

const QColor Fond(255, 255, 255);
const QColor Cadre(226, 226, 224);
const QColor Panneau(248, 248, 245);
const QColor Visage(250, 248, 238);     // the face's fill, a shade creamier than the panel
const QColor Trait(236, 227, 213);      // pale cream strokes
const QColor Monture(214, 221, 232);    // grey-blue rims of the glasses
const QColor Verre(243, 245, 247);

constexpr int MinimumCanal = 213;
constexpr double MoyenneVoulue[3] = {247, 247, 243};
constexpr double EcartPermis = 2.0;

// The lenses' centres from the face's centre; the eyes are drawn behind them.
constexpr double Lentille = 17;
const QPointF OeilGauche(-21, -8);
const QPointF OeilDroit(21, -8);

// The rim and the panel inside it; gives back the panel.
QRect DessinerCadre(QPainter& p)
{
    const QRect cadre(MargeGauche, MargeHaut, Largeur - MargeGauche - MargeDroite,
                      Hauteur - MargeHaut - MargeBas);
    p.fillRect(cadre, Cadre);
    const QRect panneau = cadre.adjusted(Rebord, Rebord, -Rebord, -Rebord);
    p.fillRect(panneau, Panneau);
    return panneau;
}

// The face's outline, and three soft curls of hair over the forehead.
void DessinerVisage(QPainter& p, QPointF c, double r)
{
    p.setPen(QPen(Trait, 2.2));
    p.setBrush(Visage);
    p.drawEllipse(c, r, r);

    p.setBrush(Qt::NoBrush);
    for (int i = -1; i <= 1; ++i) {
        QPainterPath boucle;
        const QPointF depart = c + QPointF(i * 16 - 9, -r + 10);
        boucle.moveTo(depart);
        boucle.cubicTo(depart + QPointF(4, -10), depart + QPointF(14, -8), depart + QPointF(18, 2));
        p.drawPath(boucle);
    }
}

// Two large round lenses, a bridge and the arms towards the ears.
void DessinerLunettes(QPainter& p, QPointF c, double r)
{
    const QPointF gauche = c + OeilGauche;
    const QPointF droite = c + OeilDroit;
    p.setPen(QPen(Monture, 3.0));
    p.setBrush(Verre);
    p.drawEllipse(gauche, Lentille, Lentille);
    p.drawEllipse(droite, Lentille, Lentille);
    p.setBrush(Qt::NoBrush);
    QPainterPath pont;
    pont.moveTo(gauche + QPointF(Lentille - 1, -3));
    pont.quadTo(c + QPointF(0, -16), droite + QPointF(-Lentille + 1, -3));
    p.drawPath(pont);
    p.drawLine(gauche + QPointF(-Lentille, -2), c + QPointF(-r + 2, -14));
    p.drawLine(droite + QPointF(Lentille, -2), c + QPointF(r - 2, -14));
}

// Closed eyes (two short, slightly curved strokes), the nose and the wide smile.
void DessinerTraits(QPainter& p, QPointF c)
{
    p.setPen(QPen(Trait, 2.4, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    for (const QPointF& oeil : {c + OeilGauche, c + OeilDroit}) {
        QPainterPath trait;
        trait.moveTo(oeil + QPointF(-7, 1));
        trait.quadTo(oeil + QPointF(0, 5), oeil + QPointF(7, 1));
        p.drawPath(trait);
    }

    QPainterPath nez;
    nez.moveTo(c + QPointF(-1, 6));
    nez.quadTo(c + QPointF(-5, 15), c + QPointF(2, 15));
    p.drawPath(nez);
    QPainterPath sourire;
    sourire.moveTo(c + QPointF(-24, 22));
    sourire.cubicTo(c + QPointF(-14, 38), c + QPointF(14, 38), c + QPointF(24, 22));
    p.drawPath(sourire);
    p.drawLine(c + QPointF(-27, 20), c + QPointF(-22, 25));
    p.drawLine(c + QPointF(27, 20), c + QPointF(22, 25));
}

QImage Tuile()
{
    QImage image(Largeur, Hauteur, QImage::Format_RGB32);
    image.fill(Fond);
    QPainter p(&image);
    const QRect panneau = DessinerCadre(p);

    p.setRenderHint(QPainter::Antialiasing);
    p.setClipRect(panneau);
    const QPointF c = QRectF(panneau).center() + QPointF(0, 2);
    const double r = 52;
    DessinerVisage(p, c, r);
    DessinerLunettes(p, c, r);
    DessinerTraits(p, c);
    p.end();
    return image;
}

}  // namespace

int main(int argc, char** argv)
{
    outils::SansAffichage();
    QGuiApplication app(argc, argv);
    if (argc < 2 || argc > 3)
        outils::Echec(QStringLiteral("usage: fond <repository root> [preview.png]"));
    const QDir racine(QString::fromLocal8Bit(argv[1]));
    const QImage tuile = Tuile();

    int minimum = 255;
    double somme[3] = {0, 0, 0};
    for (int y = 0; y < Hauteur; ++y)
        for (int x = 0; x < Largeur; ++x) {
            const QRgb p = tuile.pixel(x, y);
            const int canaux[3] = {qRed(p), qGreen(p), qBlue(p)};
            for (int i = 0; i < 3; ++i) {
                minimum = std::min(minimum, canaux[i]);
                somme[i] += canaux[i];
            }
        }
    const double n = double(Largeur) * Hauteur;
    std::printf("fond.bmp: min channel %d, mean (%.1f, %.1f, %.1f)\n", minimum, somme[0] / n,
                somme[1] / n, somme[2] / n);
    if (minimum < MinimumCanal)
        outils::Echec(QStringLiteral("a channel falls below %1").arg(MinimumCanal));
    for (int i = 0; i < 3; ++i)
        if (std::abs(somme[i] / n - MoyenneVoulue[i]) > EcartPermis)
            outils::Echec(QStringLiteral("mean colour is off"));

    const QString images = racine.filePath(QStringLiteral("resources/pictures"));
    QDir().mkpath(images);
    outils::EcrisBmp24(images + QStringLiteral("/fond.bmp"), tuile);
    if (argc == 3) {
        // Four tiles side by side, enlarged twice, to judge the pattern.
        QImage motif(Largeur * 2, Hauteur * 2, QImage::Format_RGB32);
        QPainter p(&motif);
        for (int ty = 0; ty < 2; ++ty)
            for (int tx = 0; tx < 2; ++tx)
                p.drawImage(tx * Largeur, ty * Hauteur, tuile);
        p.end();
        outils::Apercu(motif, QString::fromLocal8Bit(argv[2]), 2);
    }
    return 0;
}

// Draws the background tile, resources/pictures/fond.bmp: 170 x 157, 24 bits, a pale panel with a
// washed-out smiling face wearing round glasses, and the same tile twice as fine for screens at
// scale 2, fond@2x.bmp. Tiled over the whole screen it must stay pale and
// even, so the tool measures the darkest channel and the mean colour and fails when they drift.
//
//   fond <repository root> [preview.png]

#include "Fichiers.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr int kLargeur = 170;
constexpr int kHauteur = 157;

// Insets of the rim's outer edge from the tile's edges.
constexpr int kMargeGauche = 8;
constexpr int kMargeHaut = 7;
constexpr int kMargeDroite = 9;
constexpr int kMargeBas = 8;
constexpr int kRebord = 3;

const QColor kFond(255, 255, 255);
const QColor kCadre(226, 226, 224);
const QColor kPanneau(248, 248, 245);
const QColor kVisage(250, 248, 238);     // the face's fill, a shade creamier than the panel
const QColor kTrait(236, 227, 213);      // pale cream strokes
const QColor kMonture(214, 221, 232);    // grey-blue rims of the glasses
const QColor kVerre(243, 245, 247);

constexpr int kMinimumCanal = 213;
constexpr double kMoyenneVoulue[3] = {247, 247, 243};
constexpr double kEcartPermis = 2.0;

// The lenses' centres from the face's centre; the eyes are drawn behind them.
constexpr double kLentille = 17;
const QPointF kOeilGauche(-21, -8);
const QPointF kOeilDroit(21, -8);

// The rim and the panel inside it; gives back the panel.
QRect DessinerCadre(QPainter& p)
{
    const QRect cadre(kMargeGauche, kMargeHaut, kLargeur - kMargeGauche - kMargeDroite,
                      kHauteur - kMargeHaut - kMargeBas);
    p.fillRect(cadre, kCadre);
    const QRect panneau = cadre.adjusted(kRebord, kRebord, -kRebord, -kRebord);
    p.fillRect(panneau, kPanneau);
    return panneau;
}

// The face's outline, and three soft curls of hair over the forehead.
void DessinerVisage(QPainter& p, QPointF c, double r)
{
    p.setPen(QPen(kTrait, 2.2));
    p.setBrush(kVisage);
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
    const QPointF gauche = c + kOeilGauche;
    const QPointF droite = c + kOeilDroit;
    p.setPen(QPen(kMonture, 3.0));
    p.setBrush(kVerre);
    p.drawEllipse(gauche, kLentille, kLentille);
    p.drawEllipse(droite, kLentille, kLentille);
    p.setBrush(Qt::NoBrush);
    QPainterPath pont;
    pont.moveTo(gauche + QPointF(kLentille - 1, -3));
    pont.quadTo(c + QPointF(0, -16), droite + QPointF(-kLentille + 1, -3));
    p.drawPath(pont);
    p.drawLine(gauche + QPointF(-kLentille, -2), c + QPointF(-r + 2, -14));
    p.drawLine(droite + QPointF(kLentille, -2), c + QPointF(r - 2, -14));
}

// Closed eyes (two short, slightly curved strokes), the nose and the wide smile.
void DessinerTraits(QPainter& p, QPointF c)
{
    p.setPen(QPen(kTrait, 2.4, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    for (const QPointF& oeil : {c + kOeilGauche, c + kOeilDroit}) {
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

QImage Tuile(int echelle)
{
    QImage image(kLargeur * echelle, kHauteur * echelle, QImage::Format_RGB32);
    image.fill(kFond);
    QPainter p(&image);
    if (echelle != 1)
        p.scale(echelle, echelle);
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

// Fails unless the tile stays pale and even.
void Verifier(const QImage& tuile, const char* nom)
{
    int minimum = 255;
    double somme[3] = {0, 0, 0};
    for (int y = 0; y < tuile.height(); ++y)
        for (int x = 0; x < tuile.width(); ++x) {
            const QRgb p = tuile.pixel(x, y);
            const int canaux[3] = {qRed(p), qGreen(p), qBlue(p)};
            for (int i = 0; i < 3; ++i) {
                minimum = std::min(minimum, canaux[i]);
                somme[i] += canaux[i];
            }
        }
    const double n = double(tuile.width()) * tuile.height();
    std::printf("%s: min channel %d, mean (%.1f, %.1f, %.1f)\n", nom, minimum, somme[0] / n, somme[1] / n,
                somme[2] / n);
    if (minimum < kMinimumCanal)
        outils::Echec(QStringLiteral("%1: a channel falls below %2").arg(QLatin1String(nom)).arg(kMinimumCanal));
    for (int i = 0; i < 3; ++i)
        if (std::abs(somme[i] / n - kMoyenneVoulue[i]) > kEcartPermis)
            outils::Echec(QStringLiteral("%1: mean colour is off").arg(QLatin1String(nom)));
}

}  // namespace

int main(int argc, char** argv)
{
    outils::SansAffichage();
    QGuiApplication app(argc, argv);
    const outils::LigneImage ligne = outils::LisLigneImage(argc, argv, "fond");
    const QImage tuile = Tuile(1);
    const QImage fine = Tuile(2);
    Verifier(tuile, "fond.bmp");
    Verifier(fine, "fond@2x.bmp");

    outils::EcrisImage(ligne.racine, QStringLiteral("fond.bmp"), tuile);
    outils::EcrisImage(ligne.racine, QStringLiteral("fond@2x.bmp"), fine);
    if (!ligne.apercu.isEmpty()) {
        // Four tiles side by side, enlarged twice, to judge the pattern.
        QImage motif(kLargeur * 2, kHauteur * 2, QImage::Format_RGB32);
        QPainter p(&motif);
        for (int ty = 0; ty < 2; ++ty)
            for (int tx = 0; tx < 2; ++tx)
                p.drawImage(tx * kLargeur, ty * kHauteur, tuile);
        p.end();
        outils::Apercu(motif, ligne.apercu, 2);
    }
    return 0;
}

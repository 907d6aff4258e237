// Reads what a player sees in screen pictures (PNG).
//   pixels contraste IMAGE X Y LARGEUR HAUTEUR
//       prints the contrast ratio (WCAG) of the text in that rectangle with what lies behind it: the
//       ground is the rectangle's most frequent colour, the text the colour that stands out most
//       from it among those covering at least a few pixels.
//   pixels titre REFERENCE X Y LARGEUR HAUTEUR IMAGE X Y LARGEUR HAUTEUR
//       exit 0 when the text drawn in the first rectangle of REFERENCE (a title bar wide enough
//       for its title) appears whole, pixel for pixel, somewhere in the second rectangle of IMAGE.
//   pixels couleur IMAGE R G B
//       prints "X Y", the first pixel of that colour row by row; exit 1 when there is none.
//   pixels changement AVANT APRES
//       prints "X Y LARGEUR HAUTEUR", the rectangle around the largest patch of pixels that differ
//       between two pictures of one screen (a window that came up); exit 1 when none differ.

#include <QHash>
#include <QImage>
#include <QPoint>

#include <vector>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "ContrasteTexte.h"

namespace {

QRect Rectangle(char** argv)
{
    return {std::atoi(argv[0]), std::atoi(argv[1]), std::atoi(argv[2]), std::atoi(argv[3])};
}

QImage Lire(const char* chemin)
{
    return QImage(QString::fromLocal8Bit(chemin)).convertToFormat(QImage::Format_RGB32);
}

int MesurerContraste(const QImage& image, const QRect& zone)
{
    const contraste::Mesure m = contraste::Mesurer(image, zone);
    std::printf("%.2f texte %d %d %d fond %d %d %d\n", m.ratio, qRed(m.texte), qGreen(m.texte), qBlue(m.texte),
                qRed(m.fond), qGreen(m.fond), qBlue(m.fond));
    return 0;
}

// The columns of a title bar whose pixels differ from the bar's own ground, row by row (the bar may
// be a vertical gradient): the ground of a row is its pixel at the rectangle's left end.
QRect Encre(const QImage& image, const QRect& zone)
{
    int gauche = zone.right() + 1, droite = zone.left() - 1;
    for (int y = zone.top(); y <= zone.bottom(); ++y) {
        const QRgb fond = image.pixel(zone.left(), y);
        for (int x = zone.left(); x <= zone.right(); ++x)
            if (image.pixel(x, y) != fond) {
                gauche = std::min(gauche, x);
                droite = std::max(droite, x);
            }
    }
    return droite < gauche ? QRect() : QRect(gauche, zone.top(), droite - gauche + 1, zone.height());
}

bool Pareil(const QImage& a, const QRect& motif, const QImage& b, QPoint ou)
{
    for (int y = 0; y < motif.height(); ++y)
        for (int x = 0; x < motif.width(); ++x)
            if (a.pixel(motif.left() + x, motif.top() + y) != b.pixel(ou.x() + x, ou.y() + y))
                return false;
    return true;
}

int ChercherTitre(const QImage& reference, const QRect& zoneReference, const QImage& image, const QRect& zone)
{
    const QRect motif = Encre(reference, zoneReference);
    if (motif.isNull()) {
        std::fprintf(stderr, "pas de texte dans la reference\n");
        return 2;
    }
    for (int y = zone.top(); y + motif.height() - 1 <= zone.bottom(); ++y)
        for (int x = zone.left(); x + motif.width() - 1 <= zone.right(); ++x)
            if (Pareil(reference, motif, image, {x, y})) {
                std::printf("titre entier en %d,%d (%d px de large)\n", x, y, motif.width());
                return 0;
            }
    std::printf("titre de %d px introuvable: coupe\n", motif.width());
    return 1;
}

int ChercherCouleur(const QImage& image, QRgb couleur)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xffffff) == (couleur & 0xffffff)) {
                std::printf("%d %d\n", x, y);
                return 0;
            }
    return 1;
}

// Patches of changed pixels, four-connected, walked with a stack of their own.
int ChercherChangement(const QImage& avant, const QImage& apres)
{
    const int l = avant.width(), h = avant.height();
    std::vector<char> change(static_cast<size_t>(l) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < l; ++x)
            change[static_cast<size_t>(y) * l + x] = avant.pixel(x, y) != apres.pixel(x, y);
    QRect meilleure;
    long meilleureTaille = 0;
    std::vector<QPoint> pile;
    for (int y0 = 0; y0 < h; ++y0)
        for (int x0 = 0; x0 < l; ++x0) {
            if (!change[static_cast<size_t>(y0) * l + x0])
                continue;
            change[static_cast<size_t>(y0) * l + x0] = 0;
            pile.assign(1, {x0, y0});
            QRect tache(x0, y0, 1, 1);
            long taille = 0;
            while (!pile.empty()) {
                const QPoint p = pile.back();
                pile.pop_back();
                ++taille;
                tache |= QRect(p, QSize(1, 1));
                for (const QPoint voisin : {p + QPoint(1, 0), p - QPoint(1, 0), p + QPoint(0, 1), p - QPoint(0, 1)}) {
                    if (voisin.x() < 0 || voisin.y() < 0 || voisin.x() >= l || voisin.y() >= h)
                        continue;
                    char& c = change[static_cast<size_t>(voisin.y()) * l + voisin.x()];
                    if (c) {
                        c = 0;
                        pile.push_back(voisin);
                    }
                }
            }
            if (taille > meilleureTaille) {
                meilleureTaille = taille;
                meilleure = tache;
            }
        }
    if (meilleureTaille == 0)
        return 1;
    std::printf("%d %d %d %d\n", meilleure.x(), meilleure.y(), meilleure.width(), meilleure.height());
    return 0;
}

}  // namespace

int main(int argc, char* argv[])
{
    if (argc == 7 && std::strcmp(argv[1], "contraste") == 0) {
        const QImage image = Lire(argv[2]);
        const QRect zone = Rectangle(argv + 3);
        if (image.isNull() || !image.rect().contains(zone))
            return 2;
        return MesurerContraste(image, zone);
    }
    if (argc == 12 && std::strcmp(argv[1], "titre") == 0) {
        const QImage reference = Lire(argv[2]);
        const QImage image = Lire(argv[7]);
        const QRect zoneReference = Rectangle(argv + 3);
        const QRect zone = Rectangle(argv + 8);
        if (reference.isNull() || image.isNull() || !reference.rect().contains(zoneReference)
            || !image.rect().contains(zone))
            return 2;
        return ChercherTitre(reference, zoneReference, image, zone);
    }
    if (argc == 6 && std::strcmp(argv[1], "couleur") == 0) {
        const QImage image = Lire(argv[2]);
        if (image.isNull())
            return 2;
        return ChercherCouleur(image, qRgb(std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5])));
    }
    if (argc == 4 && std::strcmp(argv[1], "changement") == 0) {
        const QImage avant = Lire(argv[2]);
        const QImage apres = Lire(argv[3]);
        if (avant.isNull() || avant.size() != apres.size())
            return 2;
        return ChercherChangement(avant, apres);
    }
    std::fprintf(stderr, "usage: pixels contraste IMAGE X Y L H | titre REF X Y L H IMAGE X Y L H"
                         " | couleur IMAGE R G B | changement AVANT APRES\n");
    return 2;
}

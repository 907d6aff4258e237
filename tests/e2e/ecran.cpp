// Reads the screen that Xvfb keeps as an XWD file (-fbdir).
//   ecran png    ECRAN.xwd SORTIE.png                  the screen as a PNG picture
//   ecran pixel  ECRAN.xwd X Y                          prints the pixel's "R G B"
//   ecran tuiles ECRAN.xwd TUILE.bmp X Y LARGEUR HAUTEUR
//       exit 0 when that rectangle of the screen is the tile repeated from the screen's origin;
//       else prints the first differing pixel and exits 1.

#include <QFile>
#include <QImage>
#include <QtEndian>

#include <cstdio>
#include <optional>

namespace {

// Turns Xvfb's XWD screen dump into a QImage and answers one command on it. LireXwd reads the 25
// big-endian header words, accepts only ZPixmap at 24 or 32 bits per pixel, skips the colour
// table, and rebuilds each pixel from the header's red, green and blue masks. main then saves the
// picture, prints one pixel, or compares a rectangle with a tile. Exit 2 covers bad arguments, an
// unreadable file and an unknown command.
constexpr int kChampsEnTete = 25;
// Indices into the header words, in the order the XWD header stores them.
enum Champ {
    TailleEnTete, Version, Format, Profondeur, Largeur, Hauteur, DecalageX, OrdreOctets, UniteBitmap, OrdreBits,
    Remplissage, BitsParPixel, OctetsParLigne, ClasseVisuel, MasqueRouge, MasqueVert, MasqueBleu, BitsParRgb,
    EntreesPalette, NombreCouleurs
};
constexpr int kTailleCouleurXwd = 12;
constexpr int kZPixmap = 2;

// Counts the zero bits below the mask's lowest set bit; a zero mask gives 0. Example: 0x00ff0000
// gives 16, so (v & mask) >> 16 yields red as 0 to 255.
int Decalage(quint32 masque)
{
    int d = 0;
    while (masque && !(masque & 1u)) {
        masque >>= 1;
        ++d;
    }
    return d;
}

std::optional<QImage> LireXwd(const QString& chemin)
{
    QFile fichier(chemin);
    if (!fichier.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray octets = fichier.readAll();
    if (octets.size() < kChampsEnTete * 4)
        return std::nullopt;
    quint32 entete[kChampsEnTete];
    for (int i = 0; i < kChampsEnTete; ++i)
        entete[i] = qFromBigEndian<quint32>(octets.constData() + 4 * i);
    const quint32 bpp = entete[BitsParPixel];
    if (entete[Format] != kZPixmap || (bpp != 32 && bpp != 24))
        return std::nullopt;
    // Pixel data follows the header, whose size the header itself gives, and NombreCouleurs colour
    // entries of 12 bytes each.
    const qint64 debut = qint64(entete[TailleEnTete]) + qint64(entete[NombreCouleurs]) * kTailleCouleurXwd;
    const int largeur = int(entete[Largeur]);
    const int hauteur = int(entete[Hauteur]);
    const qint64 ligne = entete[OctetsParLigne];
    // Rejects a file too short to hold every row, and rows too narrow for their pixels: 1024
    // pixels at 32 bits need at least 4096 bytes per row.
    if (debut + ligne * hauteur > octets.size() || ligne < qint64(largeur) * (bpp / 8))
        return std::nullopt;
    const quint32 masques[3] = {entete[MasqueRouge], entete[MasqueVert], entete[MasqueBleu]};
    QImage image(largeur, hauteur, QImage::Format_RGB32);
    const auto* pixels = reinterpret_cast<const uchar*>(octets.constData() + debut);
    for (int y = 0; y < hauteur; ++y)
        for (int x = 0; x < largeur; ++x) {
            const uchar* p = pixels + y * ligne + x * (bpp / 8);
            quint32 v = 0;
            for (quint32 k = 0; k < bpp / 8; ++k) {
                const quint32 octet = p[k];
                // With byte order 0 the first byte is the lowest: bytes 10 20 30 40 give
                // 0x40302010; otherwise they give 0x10203040.
                v |= entete[OrdreOctets] == 0 ? octet << (8 * k) : octet << (8 * (bpp / 8 - 1 - k));
            }
            int c[3];
            for (int i = 0; i < 3; ++i)
                c[i] = int((v & masques[i]) >> Decalage(masques[i]));
            image.setPixel(x, y, qRgb(c[0], c[1], c[2]));
        }
    return image;
}

}  // namespace

int main(int argc, char* argv[])
{
    // Every command needs the file plus at least one more argument.
    if (argc < 4)
        return 2;
    const QString commande = QString::fromLocal8Bit(argv[1]);
    const std::optional<QImage> ecran = LireXwd(QString::fromLocal8Bit(argv[2]));
    if (!ecran) {
        std::fprintf(stderr, "lecture impossible: %s\n", argv[2]);
        return 2;
    }
    if (commande == QLatin1String("png"))
        return ecran->save(QString::fromLocal8Bit(argv[3]), "PNG") ? 0 : 2;
    if (commande == QLatin1String("pixel") && argc == 5) {
        const QPoint point(atoi(argv[3]), atoi(argv[4]));
        if (!ecran->rect().contains(point))
            return 2;
        const QRgb c = ecran->pixel(point);
        std::printf("%d %d %d\n", qRed(c), qGreen(c), qBlue(c));
        return 0;
    }
    if (commande == QLatin1String("tuiles") && argc == 8) {
        const QImage tuile = QImage(QString::fromLocal8Bit(argv[3])).convertToFormat(QImage::Format_RGB32);
        const QRect zone(atoi(argv[4]), atoi(argv[5]), atoi(argv[6]), atoi(argv[7]));
        // The whole rectangle must lie on the screen.
        if (tuile.isNull() || !ecran->rect().contains(zone))
            return 2;
        for (int y = zone.top(); y <= zone.bottom(); ++y)
            for (int x = zone.left(); x <= zone.right(); ++x)
                if (ecran->pixel(x, y) != tuile.pixel(x % tuile.width(), y % tuile.height())) {
                    std::printf("(%d, %d): %08x au lieu de %08x\n", x, y, ecran->pixel(x, y),
                                tuile.pixel(x % tuile.width(), y % tuile.height()));
                    return 1;
                }
        return 0;
    }
    return 2;
}

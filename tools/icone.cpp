// Draws the game's 32 x 32 icon (a small gallows with its figure) pixel by pixel, and writes it as
// resources/pictures/icon32.png, the Windows icon resources/pictures/jeu-du-pendu.ico (16 colours,
// AND mask), the hicolor PNGs of the desktop entry and a scalable SVG of the same pixel squares.
// Draws the word series' document icon (a page with a folded corner and the gallows on it) the same
// way, into the hicolor theme's mimetypes folders. Then reads every file back and checks it.
//
// Every hicolor size shows whole, equal pixel squares: the 32-pixel table at the largest whole scale
// that fits (64, 128, 256 exactly; 48 is the 32 table with an 8-pixel margin), or below 32 the table
// taken every other pixel (16 px, with a margin at 22 and 24). The sampled pixels are the odd rows and
// columns, where the one-pixel rope and arm lines lie.
//
//   icone <repository root>

#include "Fichiers.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QXmlStreamReader>

#include <array>
#include <iterator>
#include <cstdio>

namespace {

constexpr int kCote = 32;

// The standard 16-colour palette, in its Windows order.
constexpr std::array<QRgb, 16> kPalette = {
    0xFF000000, 0xFF800000, 0xFF008000, 0xFF808000, 0xFF000080, 0xFF800080, 0xFF008080, 0xFFC0C0C0,
    0xFF808080, 0xFFFF0000, 0xFF00FF00, 0xFFFFFF00, 0xFF0000FF, 0xFFFF00FF, 0xFF00FFFF, 0xFFFFFFFF,
};

constexpr QRgb kNoir = kPalette[0];
constexpr QRgb kMarron = kPalette[1];
constexpr QRgb kBleu = kPalette[12];
constexpr QRgb kMagenta = kPalette[13];
constexpr QRgb kGris = kPalette[7];
constexpr QRgb kBlanc = kPalette[15];

// One block of pixels: rows and columns inclusive.
struct Bloc {
    QRgb couleur;
    int ligne1, ligne2, colonne1, colonne2;
};

// Painted in this order; no two blocks overlap.
constexpr Bloc kBlocs[] = {
    {kMarron, 1, 3, 4, 25},     // beam
    {kMarron, 4, 30, 6, 8},     // upright
    {kNoir, 4, 6, 21, 21},      // rope
    {kMagenta, 7, 7, 19, 23},   // head
    {kMagenta, 8, 12, 18, 24},
    {kMagenta, 13, 13, 19, 23},
    {kBlanc, 13, 13, 16, 17},   // shoulders
    {kBlanc, 13, 13, 25, 26},
    {kBlanc, 14, 16, 15, 27},   // trunk and arms
    {kBlanc, 17, 21, 15, 16},
    {kBlanc, 17, 21, 18, 24},
    {kBlanc, 17, 21, 26, 27},
    {kBlanc, 22, 22, 18, 24},
    {kNoir, 17, 22, 17, 17},    // lines between trunk and arms
    {kNoir, 17, 22, 25, 25},
    {kBleu, 23, 28, 18, 20},    // legs
    {kBleu, 23, 28, 22, 24},
};

// The word series' page, painted in this order: each block may cover those before it. Its lines lie
// on odd rows and columns, which the 16-pixel size keeps.
constexpr Bloc kBlocsSerie[] = {
    {kBlanc, 2, 7, 6, 18},      // the sheet beside the fold
    {kBlanc, 8, 28, 6, 24},
    {kGris, 3, 3, 20, 20},      // the fold
    {kGris, 4, 4, 20, 21},
    {kGris, 5, 5, 20, 22},
    {kGris, 6, 6, 20, 23},
    {kNoir, 1, 29, 5, 5},       // outline
    {kNoir, 1, 1, 6, 19},
    {kNoir, 29, 29, 6, 25},
    {kNoir, 7, 28, 25, 25},
    {kNoir, 2, 2, 20, 20},      // the folded corner's edge
    {kNoir, 3, 3, 21, 21},
    {kNoir, 4, 4, 22, 22},
    {kNoir, 5, 5, 23, 23},
    {kNoir, 6, 6, 24, 24},
    {kNoir, 2, 7, 19, 19},
    {kNoir, 7, 7, 20, 24},
    {kMarron, 10, 11, 9, 21},   // beam
    {kMarron, 12, 24, 9, 10},   // upright
    {kMarron, 25, 26, 7, 15},   // base
    {kNoir, 12, 12, 19, 19},    // rope
    {kMagenta, 13, 15, 17, 21}, // head
    {kBleu, 16, 23, 19, 19},    // body
    {kBleu, 17, 17, 16, 22},    // arms
    {kBleu, 24, 25, 17, 17},    // legs
    {kBleu, 24, 25, 21, 21},
};

// One drawing: its blocks, and whether a block may paint over an earlier one.
struct Dessin {
    const Bloc* debut;
    const Bloc* fin;
    bool recouvrement;
    const Bloc* begin() const { return debut; }
    const Bloc* end() const { return fin; }
};

constexpr Dessin kDessinJeu{std::begin(kBlocs), std::end(kBlocs), false};
constexpr Dessin kDessinSerie{std::begin(kBlocsSerie), std::end(kBlocsSerie), true};

QImage Icone(const Dessin& dessin)
{
    QImage image(kCote, kCote, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    for (const Bloc& b : dessin)
        for (int y = b.ligne1; y <= b.ligne2; ++y)
            for (int x = b.colonne1; x <= b.colonne2; ++x)
                image.setPixel(x, y, b.couleur);
    return image;
}

// One hicolor size: the table sampled every `pas` pixels from `depart`, each sample drawn as an
// `echelle` x `echelle` square, centred in a `cote` x `cote` transparent picture.
struct Rendu {
    int cote;
    int pas;
    int depart;
    int echelle;
    int marge() const { return (cote - kCote / pas * echelle) / 2; }
};

Rendu RenduPour(int cote)
{
    if (cote < kCote)
        return {cote, 2, 1, 1};
    return {cote, 1, 0, cote / kCote};
}

// Source pixel of destination (x, y), or -1 outside the drawing.
QPoint Source(const Rendu& r, int x, int y)
{
    const int dx = x - r.marge();
    const int dy = y - r.marge();
    const int bord = kCote / r.pas * r.echelle;
    if (dx < 0 || dy < 0 || dx >= bord || dy >= bord)
        return {-1, -1};
    return {dx / r.echelle * r.pas + r.depart, dy / r.echelle * r.pas + r.depart};
}

QImage Rendue(const QImage& image, const Rendu& r)
{
    QImage rendue(r.cote, r.cote, QImage::Format_ARGB32);
    rendue.fill(Qt::transparent);
    for (int y = 0; y < r.cote; ++y)
        for (int x = 0; x < r.cote; ++x) {
            const QPoint p = Source(r, x, y);
            if (p.x() >= 0)
                rendue.setPixel(x, y, image.pixel(p));
        }
    return rendue;
}

// One square per block, in table units: it stays crisp at any size.
QByteArray Svg(const Dessin& dessin)
{
    QByteArray svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                     "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"32\" height=\"32\" viewBox=\"0 0 32 32\""
                     " shape-rendering=\"crispEdges\">\n";
    for (const Bloc& b : dessin)
        svg += QStringLiteral("  <rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" fill=\"#%5\"/>\n")
                   .arg(b.colonne1)
                   .arg(b.ligne1)
                   .arg(b.colonne2 - b.colonne1 + 1)
                   .arg(b.ligne2 - b.ligne1 + 1)
                   .arg(b.couleur & 0xFFFFFF, 6, 16, QLatin1Char('0'))
                   .toLatin1();
    svg += "</svg>\n";
    return svg;
}

// The SVG's rectangles painted back into a 32 x 32 table.
QImage DepuisSvg(const QString& chemin)
{
    QFile f(chemin);
    if (!f.open(QIODevice::ReadOnly))
        outils::Echec(QStringLiteral("cannot read %1").arg(chemin));
    QImage image(kCote, kCote, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QXmlStreamReader xml(&f);
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement() || xml.name() != QLatin1String("rect"))
            continue;
        const auto a = xml.attributes();
        const int x0 = a.value(QLatin1String("x")).toInt();
        const int y0 = a.value(QLatin1String("y")).toInt();
        const QRgb couleur = 0xFF000000 | a.value(QLatin1String("fill")).mid(1).toUInt(nullptr, 16);
        for (int y = y0; y < y0 + a.value(QLatin1String("height")).toInt(); ++y)
            for (int x = x0; x < x0 + a.value(QLatin1String("width")).toInt(); ++x)
                image.setPixel(x, y, couleur);
    }
    if (xml.hasError())
        outils::Echec(QStringLiteral("%1: %2").arg(chemin, xml.errorString()));
    return image;
}

int IndexPalette(QRgb couleur)
{
    for (std::size_t i = 0; i < kPalette.size(); ++i)
        if (kPalette[i] == couleur)
            return static_cast<int>(i);
    outils::Echec(QStringLiteral("colour %1 is not in the 16-colour palette").arg(couleur, 8, 16));
}

// ICONDIR, one ICONDIRENTRY, then a BITMAPINFOHEADER of double height, the palette,
// the 4-bit colour rows and the 1-bit AND mask, both bottom-up.
QByteArray Ico(const QImage& image)
{
    constexpr int LigneCouleur = kCote / 2;          // 4 bits per pixel, already a multiple of 4
    constexpr int LigneMasque = ((kCote + 31) / 32) * 4;
    constexpr std::uint32_t TailleImage = kCote * LigneCouleur + kCote * LigneMasque;
    constexpr std::uint32_t TailleRessource = 40 + 16 * 4 + TailleImage;

    QByteArray octets;
    outils::Ajoute16(octets, 0);
    outils::Ajoute16(octets, 1);  // icon
    outils::Ajoute16(octets, 1);  // one image
    octets.append(static_cast<char>(kCote));
    octets.append(static_cast<char>(kCote));
    octets.append(static_cast<char>(16));
    octets.append('\0');
    outils::Ajoute16(octets, 1);
    outils::Ajoute16(octets, 4);
    outils::Ajoute32(octets, TailleRessource);
    outils::Ajoute32(octets, 6 + 16);

    outils::Ajoute32(octets, 40);
    outils::Ajoute32(octets, kCote);
    outils::Ajoute32(octets, 2 * kCote);  // colour rows then mask rows
    outils::Ajoute16(octets, 1);
    outils::Ajoute16(octets, 4);
    outils::Ajoute32(octets, 0);
    outils::Ajoute32(octets, TailleImage);
    outils::Ajoute32(octets, 0);
    outils::Ajoute32(octets, 0);
    outils::Ajoute32(octets, 16);
    outils::Ajoute32(octets, 0);
    for (QRgb c : kPalette) {
        octets.append(static_cast<char>(qBlue(c)));
        octets.append(static_cast<char>(qGreen(c)));
        octets.append(static_cast<char>(qRed(c)));
        octets.append('\0');
    }
    for (int y = kCote - 1; y >= 0; --y)
        for (int x = 0; x < kCote; x += 2) {
            auto index = [&](int px) {
                const QRgb p = image.pixel(px, y);
                return qAlpha(p) == 0 ? 0 : IndexPalette(p);
            };
            octets.append(static_cast<char>((index(x) << 4) | index(x + 1)));
        }
    for (int y = kCote - 1; y >= 0; --y)
        for (int octet = 0; octet < LigneMasque; ++octet) {
            int bits = 0;
            for (int i = 0; i < 8; ++i) {
                const int x = octet * 8 + i;
                if (x < kCote && qAlpha(image.pixel(x, y)) == 0)
                    bits |= 0x80 >> i;  // set = transparent
            }
            octets.append(static_cast<char>(bits));
        }
    if (octets.size() != static_cast<qsizetype>(6 + 16 + TailleRessource))
        outils::Echec(QStringLiteral("icon size %1 is wrong").arg(octets.size()));
    return octets;
}

// Every listed pixel has its colour and every other pixel is transparent.
void Verifie(const QImage& lue, const Rendu& r, const QString& nom, const Dessin& dessin = kDessinJeu)
{
    if (lue.size() != QSize(r.cote, r.cote))
        outils::Echec(QStringLiteral("%1: wrong size").arg(nom));
    QImage attendue(kCote, kCote, QImage::Format_ARGB32);
    attendue.fill(Qt::transparent);
    for (const Bloc& b : dessin)
        for (int y = b.ligne1; y <= b.ligne2; ++y)
            for (int x = b.colonne1; x <= b.colonne2; ++x) {
                if (!dessin.recouvrement && qAlpha(attendue.pixel(x, y)) != 0)
                    outils::Echec(QStringLiteral("blocks overlap at %1,%2").arg(x).arg(y));
                attendue.setPixel(x, y, b.couleur);
            }
    const QImage argb = lue.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < r.cote; ++y)
        for (int x = 0; x < r.cote; ++x) {
            const QPoint p = Source(r, x, y);
            const QRgb voulu = p.x() < 0 ? QRgb(0) : attendue.pixel(p);
            const QRgb vu = argb.pixel(x, y);
            const bool bon = qAlpha(voulu) == 0 ? qAlpha(vu) == 0 : vu == voulu;
            if (!bon)
                outils::Echec(QStringLiteral("%1: pixel %2,%3 is %4, not %5")
                                  .arg(nom).arg(x).arg(y).arg(vu, 8, 16).arg(voulu, 8, 16));
        }
}

}  // namespace

int main(int argc, char** argv)
{
    outils::SansAffichage();
    QGuiApplication app(argc, argv);
    if (argc != 2)
        outils::Echec(QStringLiteral("usage: icone <repository root>"));
    const QDir racine(QString::fromLocal8Bit(argv[1]));
    const QString images = racine.filePath(QStringLiteral("resources/pictures"));
    QDir().mkpath(images);

    const QImage icone = Icone(kDessinJeu);
    const Rendu tel{kCote, 1, 0, 1};
    const QString png = images + QStringLiteral("/icon32.png");
    if (!icone.save(png, "PNG"))
        outils::Echec(QStringLiteral("cannot write %1").arg(png));
    Verifie(QImage(png), tel, png);

    const QString ico = images + QStringLiteral("/jeu-du-pendu.ico");
    outils::Ecris(ico, Ico(icone));
    Verifie(QImage(ico, "ICO"), tel, ico);

    const QString hicolor = racine.filePath(QStringLiteral("resources/desktop/icons/hicolor"));
    for (const int cote : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QString dossier = hicolor + QStringLiteral("/%1x%1/apps").arg(cote);
        QDir().mkpath(dossier);
        const QString chemin = dossier + QStringLiteral("/fr.brindavel.JeuDuPendu.png");
        const Rendu r = RenduPour(cote);
        if (!Rendue(icone, r).save(chemin, "PNG"))
            outils::Echec(QStringLiteral("cannot write %1").arg(chemin));
        Verifie(QImage(chemin), r, chemin);
    }
    const QString vectoriel = hicolor + QStringLiteral("/scalable/apps");
    QDir().mkpath(vectoriel);
    const QString svg = vectoriel + QStringLiteral("/fr.brindavel.JeuDuPendu.svg");
    outils::Ecris(svg, Svg(kDessinJeu));
    Verifie(DepuisSvg(svg), tel, svg);

    // The document icon takes the name of its type (application/x-jeu-du-pendu-serie).
    const QImage page = Icone(kDessinSerie);
    for (const int cote : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QString dossier = hicolor + QStringLiteral("/%1x%1/mimetypes").arg(cote);
        QDir().mkpath(dossier);
        const QString chemin = dossier + QStringLiteral("/application-x-jeu-du-pendu-serie.png");
        const Rendu r = RenduPour(cote);
        if (!Rendue(page, r).save(chemin, "PNG"))
            outils::Echec(QStringLiteral("cannot write %1").arg(chemin));
        Verifie(QImage(chemin), r, chemin, kDessinSerie);
    }
    const QString vectorielSerie = hicolor + QStringLiteral("/scalable/mimetypes");
    QDir().mkpath(vectorielSerie);
    const QString svgSerie = vectorielSerie + QStringLiteral("/application-x-jeu-du-pendu-serie.svg");
    outils::Ecris(svgSerie, Svg(kDessinSerie));
    Verifie(DepuisSvg(svgSerie), tel, svgSerie, kDessinSerie);
    std::printf("icon written and checked\n");
    return 0;
}

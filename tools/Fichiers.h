#pragma once
// Byte-exact writers shared by the picture tools: a 24-bit BMP laid out as the game's forms store it
// (no palette, resolution 0) and small helpers for little-endian fields.

#include <QByteArray>
#include <QtGlobal>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace outils {

inline void Ajoute16(QByteArray& octets, std::uint16_t v)
{
    octets.append(static_cast<char>(v & 0xFF));
    octets.append(static_cast<char>(v >> 8));
}

inline void Ajoute32(QByteArray& octets, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        octets.append(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// The tools open no window: let them run on a machine without a display.
inline void SansAffichage()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

[[noreturn]] inline void Echec(const QString& message)
{
    std::fprintf(stderr, "%s\n", qPrintable(message));
    std::exit(1);
}

inline void Ecris(const QString& chemin, const QByteArray& octets)
{
    QFile f(chemin);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(octets) != octets.size())
        Echec(QStringLiteral("cannot write %1").arg(chemin));
}

// Uncompressed BI_RGB, rows bottom-up padded to 4 bytes, resolution fields 0: Qt's own writer
// puts its dots-per-metre there, and the tile must match the stored form byte for byte in size.
inline QByteArray Bmp24(const QImage& image)
{
    const int largeur = image.width();
    const int hauteur = image.height();
    const int ligne = (largeur * 3 + 3) & ~3;
    const std::uint32_t donnees = static_cast<std::uint32_t>(ligne * hauteur);
    QByteArray octets;
    octets.append("BM");
    Ajoute32(octets, 54 + donnees);
    Ajoute32(octets, 0);
    Ajoute32(octets, 54);
    Ajoute32(octets, 40);
    Ajoute32(octets, static_cast<std::uint32_t>(largeur));
    Ajoute32(octets, static_cast<std::uint32_t>(hauteur));
    Ajoute16(octets, 1);
    Ajoute16(octets, 24);
    Ajoute32(octets, 0);
    Ajoute32(octets, donnees);
    Ajoute32(octets, 0);
    Ajoute32(octets, 0);
    Ajoute32(octets, 0);
    Ajoute32(octets, 0);
    for (int y = hauteur - 1; y >= 0; --y) {
        for (int x = 0; x < largeur; ++x) {
            const QRgb p = image.pixel(x, y);
            octets.append(static_cast<char>(qBlue(p)));
            octets.append(static_cast<char>(qGreen(p)));
            octets.append(static_cast<char>(qRed(p)));
        }
        for (int i = largeur * 3; i < ligne; ++i)
            octets.append('\0');
    }
    return octets;
}

// Writes the BMP, then reads it back through Qt to be sure that it decodes to the same pixels.
inline void EcrisBmp24(const QString& chemin, const QImage& image)
{
    Ecris(chemin, Bmp24(image));
    const QImage relue(chemin);
    if (relue.size() != image.size())
        Echec(QStringLiteral("%1 does not read back").arg(chemin));
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((relue.pixel(x, y) & 0xFFFFFF) != (image.pixel(x, y) & 0xFFFFFF))
                Echec(QStringLiteral("%1 differs at %2,%3").arg(chemin).arg(x).arg(y));
}

// The command line of a tool that draws one picture: "<repository root> [preview.png]".
struct LigneImage {
    QDir racine;
    QString apercu;  // empty when no preview is asked for
};

inline LigneImage LisLigneImage(int argc, char** argv, const char* outil)
{
    if (argc < 2 || argc > 3)
        Echec(QStringLiteral("usage: %1 <repository root> [preview.png]").arg(QLatin1String(outil)));
    return {QDir(QString::fromLocal8Bit(argv[1])), argc == 3 ? QString::fromLocal8Bit(argv[2]) : QString()};
}

// The picture as resources/pictures/NOM under the repository root, folder made if missing.
inline void EcrisImage(const QDir& racine, const QString& nom, const QImage& image)
{
    const QString images = racine.filePath(QStringLiteral("resources/pictures"));
    QDir().mkpath(images);
    EcrisBmp24(images + QLatin1Char('/') + nom, image);
}

// Enlarged copy for looking at the art by eye (not committed).
inline void Apercu(const QImage& image, const QString& chemin, int facteur)
{
    image.scaled(image.size() * facteur, Qt::IgnoreAspectRatio, Qt::FastTransformation).save(chemin);
}

}  // namespace outils

// Makes the slide bar's thumb pictures, their masks and the hand pointer from their pixel maps.
// Usage: thumbs <output folder>   (the committed copies live in resources/thumbs)

#include "Couleurs.h"

#include <QDir>
#include <QImage>
#include <QString>

#include <cstdio>
#include <string_view>

namespace {

struct ThumbMap {
    const char* name;
    std::string_view rows;  // top row first, rows separated by '/'
};

// K black, W white, S silver, G gray, '-' transparent (white mask, black picture).
constexpr ThumbMap kThumbs[] = {
    {"BAR1", "-KKK-/KWWSK/KWSGK/KWSGK/KWSGK/KWSGK/KWSGK/KWSGK/KSGGK/-KKK-"},
    {"BAR2", "-KKKK-/KWWWSK/KWSSGK/KWSSGK/KWSSGK/KWSSGK/KWSSGK/KWSSGK/KWSSGK/KWSSGK/KSGGGK/-KKKK-"},
    {"BAR3", "-KKKKKKKK-/KWWWWWWWSK/KWSSSSSSGK/KSGGGGGGGK/-KKKKKKKK-"},
    {"BAR4", "-KKKKKKKKKK-/KWWWWWWWWWSK/KWSSSSSSSSGK/KWSSSSSSSSGK/KSGGGGGGGGGK/-KKKKKKKKKK-"},
    {"CIRCLE1", "--KKKK--/-KWWWSK-/KWWSSSSK/KWSSSSGK/KWSSSSGK/KSSSSGGK/-KSGGGK-/--KKKK--"},
    {"SQUARE1", "KKKKKKKK/KWWWWWSK/KWSSSSGK/KWSSSSGK/KWSSSSGK/KWSSSSGK/KSGGGGGK/KKKKKKKK"},
    {"DIAMOND1", "---KK---/--KWWK--/-KWWSSK-/KWWSSSGK/KWSSSGGK/-KSSGGK-/--KGGK--/---KK---"},
    {"DIAMOND2",
     "-----KK-----/----KWWK----/---KWSSWK---/--KWSSSSWK--/-KWSSSSSSWK-/KWSSSSSSSSWK/KGSSSSSSSSGK/"
     "-KGSSSSSSGK-/--KGSSSSGK--/---KGSSGK---/----KGGK----/-----KK-----"},
    {"DIAMOND3", "----K----/---KWK---/--KWWSK--/-KWWSSSK-/KWWSSSGGK/-KSSSGGK-/--KSGGK--/---KGK---/----K----"},
    {"DIAMOND4",
     "-----K-----/----KWK----/---KWWSK---/--KWWSSSK--/-KWWSSSSSK-/KWWSSSSSGGK/-KSSSSSGGK-/--KSSSGGK--/"
     "---KSGGK---/----KGK----/-----K-----"},
};

// The hand pointer's lower half (rows 16 to 31 of the 32 x 32 square): the index finger points
// up and the top of its tip, at (6, 16), is the hot spot. K outline, W inside, '-' transparent.
constexpr int kHandSize = 32;
constexpr int kHandFirstRow = 16;
constexpr std::string_view kHand =
    "------KK------------/"
    "-----KWWK-----------/"
    "-----KWWK-----------/"
    "-----KWWK-----------/"
    "-----KWWKKK---------/"
    "-----KWWKWWKKK------/"
    "-----KWWKWWKWWKK----/"
    "-KK--KWWKWWKWWKWK---/"
    "-KWK-KWWWWWWWWKWWK--/"
    "-KWWKKWWWWWWWWWWWK--/"
    "--KWWKWWWWWWWWWWWK--/"
    "--KWWWWWWWWWWWWWWK--/"
    "---KWWWWWWWWWWWWK---/"
    "---KWWWWWWWWWWWWK---/"
    "----KWWWWWWWWWWK----/"
    "----KKKKKKKKKKKK----";

QColor colourOf(char code)
{
    switch (code) {
    case 'W': return couleurs::kBlanc;
    case 'S': return couleurs::kArgent;
    case 'G': return couleurs::kGris;
    default: return couleurs::kNoir;
    }
}

QList<std::string_view> rowsOf(std::string_view map)
{
    QList<std::string_view> rows;
    for (;;) {
        const auto slash = map.find('/');
        rows.append(map.substr(0, slash));
        if (slash == std::string_view::npos)
            return rows;
        map.remove_prefix(slash + 1);
    }
}

bool save(const QImage& image, const QDir& folder, const QString& name)
{
    const QString path = folder.filePath(name + QStringLiteral(".png"));
    if (image.save(path))
        return true;
    std::fprintf(stderr, "thumbs: cannot write %s\n", qPrintable(path));
    return false;
}

bool writeThumb(const ThumbMap& thumb, const QDir& folder)
{
    const QList<std::string_view> rows = rowsOf(thumb.rows);
    const int width = static_cast<int>(rows.front().size());
    QImage picture(width, static_cast<int>(rows.size()), QImage::Format_RGB32);
    QImage mask(picture.size(), QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        if (static_cast<int>(rows[y].size()) != width) {
            std::fprintf(stderr, "thumbs: %s row %d is not %d wide\n", thumb.name, y, width);
            return false;
        }
        for (int x = 0; x < width; ++x) {
            const char code = rows[y][x];
            const bool transparent = code == '-';
            picture.setPixelColor(x, y, colourOf(code));
            mask.setPixelColor(x, y, transparent ? couleurs::kBlanc : couleurs::kNoir);
        }
    }
    const QString name = QString::fromLatin1(thumb.name);
    return save(picture, folder, name) && save(mask, folder, name + QStringLiteral("MASK"));
}

bool writeHand(const QDir& folder)
{
    QImage hand(kHandSize, kHandSize, QImage::Format_ARGB32);
    hand.fill(Qt::transparent);
    const QList<std::string_view> rows = rowsOf(kHand);
    for (int y = 0; y < rows.size(); ++y)
        for (int x = 0; x < static_cast<int>(rows[y].size()); ++x)
            if (rows[y][x] != '-')
                hand.setPixelColor(x, kHandFirstRow + y, colourOf(rows[y][x]));
    return save(hand, folder, QStringLiteral("HANDPOINTER"));
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: thumbs <output folder>\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "thumbs: cannot make %s\n", argv[1]);
        return 1;
    }
    for (const ThumbMap& thumb : kThumbs)
        if (!writeThumb(thumb, folder))
            return 1;
    return writeHand(folder) ? 0 : 1;
}

// Makes the slide bar's thumb pictures, their masks and the hand pointer from their pixel maps, and
// each thumb twice as fine (NAME@2x.png, NAMEMASK@2x.png) for screens at scale 2.
// Usage: thumbs <output folder>   (the committed copies live in resources/thumbs)

#include "Couleurs.h"

#include <QDir>
#include <QImage>
#include <QString>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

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

// The map twice as fine by the Scale2x rule: each pixel becomes four, and a quarter takes its
// neighbours' code where two of them meet along a diagonal, so slanted and round edges step by
// one fine pixel while straight edges and flat areas are only doubled. Outside the map counts as
// the pixel itself, so that the thumbs keep their outer corners.
std::vector<std::string> twiceAsFine(const QList<std::string_view>& rows)
{
    const int height = static_cast<int>(rows.size());
    const int width = static_cast<int>(rows.front().size());
    std::vector<std::string> fine(static_cast<std::size_t>(2 * height), std::string(static_cast<std::size_t>(2 * width), ' '));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const auto at = [&](int i, int j) { return (i < 0 || j < 0 || i >= width || j >= height) ? rows[y][x] : rows[j][i]; };
            const char p = at(x, y);
            const char up = at(x, y - 1);
            const char right = at(x + 1, y);
            const char left = at(x - 1, y);
            const char down = at(x, y + 1);
            const auto put = [&](int dx, int dy, char code) {
                fine[static_cast<std::size_t>(2 * y + dy)][static_cast<std::size_t>(2 * x + dx)] = code;
            };
            put(0, 0, left == up && left != down && up != right ? up : p);
            put(1, 0, up == right && up != left && right != down ? right : p);
            put(0, 1, down == left && down != right && left != up ? left : p);
            put(1, 1, right == down && right != up && down != left ? down : p);
        }
    return fine;
}

bool save(const QImage& image, const QDir& folder, const QString& name)
{
    const QString path = folder.filePath(name + QStringLiteral(".png"));
    if (image.save(path))
        return true;
    std::fprintf(stderr, "thumbs: cannot write %s\n", qPrintable(path));
    return false;
}

bool writeThumb(const QString& name, const QList<std::string_view>& rows, const QDir& folder)
{
    const int width = static_cast<int>(rows.front().size());
    QImage picture(width, static_cast<int>(rows.size()), QImage::Format_RGB32);
    QImage mask(picture.size(), QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        if (static_cast<int>(rows[y].size()) != width) {
            std::fprintf(stderr, "thumbs: %s row %d is not %d wide\n", qPrintable(name), y, width);
            return false;
        }
        for (int x = 0; x < width; ++x) {
            const char code = rows[y][x];
            const bool transparent = code == '-';
            picture.setPixelColor(x, y, colourOf(code));
            mask.setPixelColor(x, y, transparent ? couleurs::kBlanc : couleurs::kNoir);
        }
    }
    // Qt finds a picture's fine version under the same name with "@2x" before the suffix.
    const QString fine = name.endsWith(QStringLiteral("@2x")) ? QStringLiteral("@2x") : QString();
    const QString plain = name.left(name.size() - fine.size());
    return save(picture, folder, name) && save(mask, folder, plain + QStringLiteral("MASK") + fine);
}

bool writeThumb(const ThumbMap& thumb, const QDir& folder)
{
    const QList<std::string_view> rows = rowsOf(thumb.rows);
    const QString name = QString::fromLatin1(thumb.name);
    for (const std::string_view row : rows)
        if (row.size() != rows.front().size()) {
            std::fprintf(stderr, "thumbs: %s rows differ in width\n", thumb.name);
            return false;
        }
    const std::vector<std::string> fine = twiceAsFine(rows);
    const QList<std::string_view> fineRows(fine.begin(), fine.end());
    return writeThumb(name, rows, folder) && writeThumb(name + QStringLiteral("@2x"), fineRows, folder);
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

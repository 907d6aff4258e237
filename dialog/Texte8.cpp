/*
 * Converts between QString and the game's Windows-1252 bytes through UTF-32 both ways;
 * pendu::VersUnicode and pendu::DepuisUnicode do the byte side.
 */
#include "Texte8.h"

#include <QList>

QString VersQString(std::string_view texte)
{
    const std::u32string unicode = pendu::VersUnicode(texte);
    return QString::fromUcs4(unicode.data(), static_cast<qsizetype>(unicode.size()));
}

std::optional<pendu::Texte> DepuisQString(const QString& texte)
{
    const QList<uint> points = texte.toUcs4();
    std::u32string unicode;
    unicode.reserve(static_cast<std::size_t>(points.size()));
    for (const uint point : points)
        unicode.push_back(static_cast<char32_t>(point));
    return pendu::DepuisUnicode(unicode);
}

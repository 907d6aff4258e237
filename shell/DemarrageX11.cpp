/*
 * Byte work behind the X11 start-up notification, with no X connection: reading the launcher's
 * time out of a start-up id and framing the message that ends a start.
 */
#include "DemarrageX11.h"

#include <limits>

namespace {

constexpr char kTemps[] = "_TIME";

}  // namespace

std::optional<std::uint32_t> HeureDuLanceur(const QByteArray& id)
{
    const qsizetype ou = id.lastIndexOf(kTemps);
    if (ou < 0)
        return std::nullopt;
    // sizeof counts the NUL, so -1 skips exactly "_TIME": "abc_TIME12345" leaves "12345".
    const QByteArray chiffres = id.mid(ou + qsizetype(sizeof kTemps) - 1);
    // More than ten digits never fit 32 bits.
    if (chiffres.isEmpty() || chiffres.size() > 10)
        return std::nullopt;
    std::uint64_t heure = 0;
    for (char c : chiffres) {
        if (c < '0' || c > '9')
            return std::nullopt;
        heure = heure * 10 + std::uint64_t(c - '0');
    }
    if (heure == 0 || heure > std::numeric_limits<std::uint32_t>::max())
        return std::nullopt;
    return static_cast<std::uint32_t>(heure);
}

QByteArray MessageDeFinDeDemarrage(const QByteArray& id)
{
    // An id with neither quotes nor backslashes goes unquoted.
    if (!id.contains('"') && !id.contains('\\'))
        return "remove: ID=" + id;
    QByteArray cite = "remove: ID=\"";
    for (char c : id) {
        if (c == '"' || c == '\\')
            cite += '\\';
        cite += c;
    }
    return cite + '"';
}

#include "LecteurSerie.h"

#include <algorithm>
#include <cstring>

namespace pendu {

namespace {

enum class Encodage { Windows1252, Utf8, Utf16Petit, Utf16Gros };

constexpr std::string_view kBom8 = "\xEF\xBB\xBF";

Encodage EncodageDe(std::string_view contenu) {
    if (contenu.starts_with("\xFF\xFE")) return Encodage::Utf16Petit;
    if (contenu.starts_with("\xFE\xFF")) return Encodage::Utf16Gros;
    if (contenu.starts_with(kBom8)) return Encodage::Utf8;
    contenu = contenu.substr(0, contenu.find('\0'));
    const bool ascii = std::all_of(contenu.begin(), contenu.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    return !ascii && EstUtf8(contenu) ? Encodage::Utf8 : Encodage::Windows1252;
}

struct Place {
    std::size_t debut, taille;
};

// Turns the bytes into Windows-1252 where they lie (no character takes more bytes than it had) and
// gives where the text lies, before its first NUL.
Place Decoder(Texte& octets) {
    char* const t = octets.data();
    std::size_t debut = 0;
    std::size_t taille = octets.size();
    switch (EncodageDe(octets)) {
        case Encodage::Windows1252: break;
        case Encodage::Utf8:
            if (octets.starts_with(kBom8)) debut = kBom8.size();
            // A NUL byte is only ever U+0000 in UTF-8: what follows it need not be decoded.
            taille = std::min(taille, octets.find('\0', debut)) - debut;
            taille = DepuisUtf8(t + debut, taille, t + debut);
            break;
        case Encodage::Utf16Petit:
        case Encodage::Utf16Gros:
            debut = 2;
            taille = DepuisUtf16EnPlace(t + debut, taille - debut, t[0] == '\xFE');
            break;
    }
    const std::string_view texte(t + debut, taille);
    return {debut, std::min(taille, texte.find('\0'))};
}

}  // namespace

bool EntreeJouable(std::string_view entree) {
    return entree.find_first_not_of(' ') != std::string_view::npos &&
           std::all_of(entree.begin(), entree.end(), [](char c) { return Tapable(static_cast<unsigned char>(c)); });
}

LecteurSerie::LecteurSerie(std::size_t morceau) : m_morceau(std::max<std::size_t>(morceau, 1)) {}

LecteurSerie::Issue LecteurSerie::Lire(const SourceSerie& source) {
    m_octets.clear();
    if (source.taille > kTailleMaxSerie) return Issue::TropGros;
    m_octets.reserve(static_cast<std::size_t>(source.taille) + m_morceau);
    // The file may change while it is read: its announced size bounds nothing.
    for (;;) {
        const std::size_t lus = m_octets.size();
        m_octets.resize(lus + m_morceau);
        const std::ptrdiff_t n = source.lire(m_octets.data() + lus, m_morceau);
        if (n < 0 || static_cast<std::size_t>(n) > m_morceau) return Issue::Impossible;
        m_octets.resize(lus + static_cast<std::size_t>(n));
        if (m_octets.size() > kTailleMaxSerie) return Issue::TropGros;
        if (n == 0) break;
    }

    // The entries kept are written over the text, at or before where they were read; the last one
    // may need a byte more for its LF.
    const Place place = Decoder(m_octets);
    m_octets.push_back('\n');
    const std::string_view texte(m_octets.data() + place.debut, place.taille);
    char* sortie = m_octets.data();
    std::size_t debut = 0;  // of the line being read
    bool lettre = false;    // it holds a character besides blanks
    bool tapable = true;    // every character of it can be typed
    // One pass, a byte at a time: past the text, a line end closes the last line.
    for (std::size_t i = 0; i <= texte.size(); ++i) {
        const char c = i < texte.size() ? texte[i] : '\n';
        if (c != '\r' && c != '\n') {
            lettre = lettre || c != ' ';
            tapable = tapable && Tapable(static_cast<unsigned char>(c));
            continue;
        }
        // The LF written after the entry may land on this line end: read the next byte first.
        const bool crlf = c == '\r' && i + 1 < texte.size() && texte[i + 1] == '\n';
        if (lettre && tapable) {
            std::memmove(sortie, texte.data() + debut, i - debut);
            sortie += i - debut;
            *sortie++ = '\n';
        }
        i += crlf;
        debut = i + 1;
        lettre = false;
        tapable = true;
    }
    m_octets.resize(static_cast<std::size_t>(sortie - m_octets.data()));
    return Issue::Lue;
}

Texte LecteurSerie::Entrees() { return std::move(m_octets); }

}  // namespace pendu

#include "LecteurSerie.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace pendu {

namespace {

enum class Encodage { Windows1252, Utf8, Utf16Petit, Utf16Gros };

constexpr std::string_view kBom8 = "\xEF\xBB\xBF";

// What a byte tells of its line: an entry is kept when its bytes, or-ed together, give kLettre.
constexpr unsigned char kBlanc = 0, kLettre = 1, kIntapable = 2, kFinDeLigne = 4;
constexpr std::array<unsigned char, 256> kClasses = [] {
    std::array<unsigned char, 256> t{};
    for (unsigned o = 0; o < 256; ++o) t[o] = Tapable(static_cast<unsigned char>(o)) ? kLettre : kIntapable;
    t[' '] = kBlanc;
    t['\r'] = t['\n'] = kFinDeLigne;
    return t;
}();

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
Place Decoder(char* t, std::size_t taille) {
    const std::string_view octets(t, taille);
    std::size_t debut = 0;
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

// Characters left once the blanks are folded: leading and trailing ones dropped, each run inside made one.
std::size_t LongueurPliee(std::string_view entree) {
    std::size_t n = 0;
    bool blanc = false;
    for (const char c : entree) {
        if (c == ' ') {
            blanc = n > 0;
            continue;
        }
        n += 1 + blanc;
        blanc = false;
    }
    return n;
}

}  // namespace

bool EntreeJouable(std::string_view entree) {
    const std::size_t longueur = LongueurPliee(entree);
    return longueur > 0 && longueur <= kLongueurMaxEntree &&
           std::all_of(entree.begin(), entree.end(), [](char c) { return Tapable(static_cast<unsigned char>(c)); });
}

LecteurSerie::LecteurSerie(std::size_t morceau) : m_morceau(std::max<std::size_t>(morceau, 1)) {}

LecteurSerie::Issue LecteurSerie::Lire(const SourceSerie& source) {
    m_taille = 0;
    if (source.taille > kTailleMaxSerie) return Issue::TropGros;
    // Room for the file as announced, a piece more to see its end, and the LF put after the text.
    std::size_t capacite = static_cast<std::size_t>(source.taille) + m_morceau + 1;
    m_octets = std::make_unique_for_overwrite<char[]>(capacite);
    for (;;) {
        if (m_taille + m_morceau + 1 > capacite) {  // the file grew since it was opened
            capacite = std::max(2 * capacite, m_taille + m_morceau + 1);
            auto plus = std::make_unique_for_overwrite<char[]>(capacite);
            std::memcpy(plus.get(), m_octets.get(), m_taille);
            m_octets = std::move(plus);
        }
        const std::ptrdiff_t n = source.lire(m_octets.get() + m_taille, m_morceau);
        if (n < 0 || static_cast<std::size_t>(n) > m_morceau) return Issue::Impossible;
        m_taille += static_cast<std::size_t>(n);
        if (m_taille > kTailleMaxSerie) return Issue::TropGros;
        if (n == 0) break;
    }

    // The entries kept are written over the text, at or before where they were read. A LF after
    // the text ends its last line, so that no loop below needs to watch for the end.
    const Place place = Decoder(m_octets.get(), m_taille);
    char* const texte = m_octets.get() + place.debut;
    texte[place.taille] = '\n';
    char* sortie = m_octets.get();
    m_debuts.clear();
    // An entry takes two bytes at least, a character and its line end: the starts never move, and
    // the room that fewer entries leave unwritten costs no memory ("32 million one-letter entries").
    m_debuts.reserve(place.taille / 2 + 1);
    for (std::size_t debut = 0; debut < place.taille;) {
        std::size_t fin = debut;
        unsigned drapeaux = 0;
        for (unsigned char c; (c = kClasses[static_cast<unsigned char>(texte[fin])]) != kFinDeLigne; ++fin) drapeaux |= c;
        // Read before the entry's LF may be written over this line end.
        const bool crlf = texte[fin] == '\r' && fin + 1 < place.taille && texte[fin + 1] == '\n';
        // The fold is counted only for the rare line longer than any entry played.
        if (drapeaux == kLettre && (fin - debut <= kLongueurMaxEntree || LongueurPliee({texte + debut, fin - debut}) <= kLongueurMaxEntree)) {
            m_debuts.push_back(static_cast<std::uint32_t>(sortie - m_octets.get()));
            if (sortie != texte + debut) std::memmove(sortie, texte + debut, fin - debut);
            sortie += fin - debut;
            *sortie++ = '\n';
        }
        debut = fin + 1 + crlf;
    }
    m_taille = static_cast<std::size_t>(sortie - m_octets.get());
    return Issue::Lue;
}

std::unique_ptr<char[]> LecteurSerie::Entrees() { return std::move(m_octets); }

std::vector<std::uint32_t> LecteurSerie::Debuts() { return std::move(m_debuts); }

}  // namespace pendu

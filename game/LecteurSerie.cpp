#include "LecteurSerie.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <utility>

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

struct Ligne {
    std::size_t fin;     // where its line end lies
    unsigned drapeaux;   // the classes of its bytes, or-ed together
};

// The line that starts at debut. The text ends with a line end: the scan needs no bound.
Ligne LireLigne(const char* texte, std::size_t debut) {
    Ligne ligne{debut, kBlanc};
    for (;; ++ligne.fin) {
        const unsigned char classe = kClasses[static_cast<unsigned char>(texte[ligne.fin])];
        if (classe == kFinDeLigne) return ligne;
        ligne.drapeaux |= classe;
    }
}

// Where the next line starts: after a CR LF, or after a lone CR or LF.
std::size_t LigneSuivante(const char* texte, std::size_t fin, std::size_t taille) {
    const bool crlf = texte[fin] == '\r' && fin + 1 < taille && texte[fin + 1] == '\n';
    return fin + 1 + crlf;
}

// EntreeJouable for a line whose bytes were classed as it was read: the fold is counted only for the
// rare line longer than any entry played.
bool LigneJouable(std::string_view ligne, unsigned drapeaux) {
    return drapeaux == kLettre && (ligne.size() <= kLongueurMaxEntree || LongueurPliee(ligne) <= kLongueurMaxEntree);
}

struct Octets {
    std::unique_ptr<char[]> donnees;
    std::size_t taille = 0;
};

// The source's bytes to its end, with room after them for the LF that GarderJouables puts there.
LecteurSerie::Issue LireOctets(const SourceSerie& source, std::size_t morceau, Octets& lus) {
    if (source.taille > kTailleMaxSerie) return LecteurSerie::Issue::TropGros;
    // Room for the file as announced, a piece more to see its end, and the LF put after the text.
    std::size_t capacite = static_cast<std::size_t>(source.taille) + morceau + 1;
    // Not zeroed: the bytes are read into it at once (fresh memory is costly; "one line of 64 MiB").
    lus.donnees = std::make_unique_for_overwrite<char[]>(capacite);
    for (;;) {
        if (lus.taille + morceau + 1 > capacite) {  // the file grew since it was opened
            capacite = std::max(2 * capacite, lus.taille + morceau + 1);
            auto plus = std::make_unique_for_overwrite<char[]>(capacite);
            std::memcpy(plus.get(), lus.donnees.get(), lus.taille);
            lus.donnees = std::move(plus);
        }
        const std::ptrdiff_t n = source.lire(lus.donnees.get() + lus.taille, morceau);
        if (n < 0 || static_cast<std::size_t>(n) > morceau) return LecteurSerie::Issue::Impossible;
        lus.taille += static_cast<std::size_t>(n);
        if (lus.taille > kTailleMaxSerie) return LecteurSerie::Issue::TropGros;
        if (n == 0) return LecteurSerie::Issue::Lue;
    }
}

// Keeps the playable entries of the decoded text, written over it, each at or before where it was
// read, and each followed by a LF.
EntreesSerie GarderJouables(Octets octets, Place place) {
    char* const debutOctets = octets.donnees.get();
    char* const texte = debutOctets + place.debut;
    // A LF after the text ends its last line, so that no loop below needs to watch for the end.
    texte[place.taille] = '\n';
    EntreesSerie entrees;
    // An entry takes two bytes at least, a character and its line end: the starts never move, and
    // the room that fewer entries leave unwritten costs no memory ("32 million one-letter entries").
    entrees.debuts.reserve(place.taille / 2 + 1);
    char* sortie = debutOctets;
    for (std::size_t debut = 0; debut < place.taille;) {
        const Ligne ligne = LireLigne(texte, debut);
        // Read before the entry's LF may be written over this line end.
        const std::size_t suivante = LigneSuivante(texte, ligne.fin, place.taille);
        const std::size_t longueur = ligne.fin - debut;
        if (LigneJouable({texte + debut, longueur}, ligne.drapeaux)) {
            entrees.debuts.push_back(static_cast<std::uint32_t>(sortie - debutOctets));
            if (sortie != texte + debut) std::memmove(sortie, texte + debut, longueur);
            sortie += longueur;
            *sortie++ = '\n';
        }
        debut = suivante;
    }
    entrees.taille = static_cast<std::size_t>(sortie - debutOctets);
    entrees.texte = std::move(octets.donnees);
    return entrees;
}

}  // namespace

bool EntreeJouable(std::string_view entree) {
    const std::size_t longueur = LongueurPliee(entree);
    return longueur > 0 && longueur <= kLongueurMaxEntree &&
           std::all_of(entree.begin(), entree.end(), [](char c) { return Tapable(static_cast<unsigned char>(c)); });
}

LecteurSerie::LecteurSerie(std::size_t morceau) : m_morceau(std::max<std::size_t>(morceau, 1)) {}

LecteurSerie::Lecture LecteurSerie::Lire(const SourceSerie& source) const {
    Octets octets;
    const Issue issue = LireOctets(source, m_morceau, octets);
    if (issue != Issue::Lue) return {issue, {}};
    const Place place = Decoder(octets.donnees.get(), octets.taille);
    return {Issue::Lue, GarderJouables(std::move(octets), place)};
}

}  // namespace pendu

#include "ListeMots.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <bit>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <system_error>

#include "Commune.h"

namespace pendu {

static_assert(TailleMaxSerie <= UINT32_MAX, "entry offsets are 32-bit");

namespace {

// A series file is cut in blocks of 64 bytes, each described by bit masks (bit i: byte i of the
// block): a branch per byte, or a mispredicted one per line, would cost more than reading the file.
struct Masques {
    std::uint64_t cr = 0, lf = 0, nul = 0, haut = 0;  // CR, LF, NUL, byte >= 0x80
    std::uint64_t blanc = 0;                          // ' '
    std::uint64_t interdit = 0;                       // a byte no key types (not Tapable)
};

#if defined(__SSE2__)
[[gnu::always_inline]] inline void Lire16(const char* p, int decalage, Masques& m) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + decalage));
    const auto bits = [&](__m128i x) {
        return std::uint64_t{static_cast<std::uint16_t>(_mm_movemask_epi8(x))} << decalage;
    };
    m.cr |= bits(_mm_cmpeq_epi8(v, _mm_set1_epi8('\r')));
    m.lf |= bits(_mm_cmpeq_epi8(v, _mm_set1_epi8('\n')));
    m.nul |= bits(_mm_cmpeq_epi8(v, _mm_setzero_si128()));
    m.haut |= bits(v);
    m.blanc |= bits(_mm_cmpeq_epi8(v, _mm_set1_epi8(' ')));
    __m128i interdit = _mm_cmpeq_epi8(_mm_min_epu8(v, _mm_set1_epi8(31)), v);  // below 32
    for (const char o : {'\x7F', '\x81', '\x8D', '\x8F', '\x90', '\x9D'})
        interdit = _mm_or_si128(interdit, _mm_cmpeq_epi8(v, _mm_set1_epi8(o)));
    m.interdit |= bits(interdit);
}
#endif

[[gnu::always_inline]] inline Masques LireBloc(const char* p) {
    Masques m;
#if defined(__SSE2__)
    Lire16(p, 0, m);
    Lire16(p, 16, m);
    Lire16(p, 32, m);
    Lire16(p, 48, m);
#else
    for (int i = 0; i < 64; ++i) {
        const auto o = static_cast<unsigned char>(p[i]);
        m.cr |= std::uint64_t{o == '\r'} << i;
        m.lf |= std::uint64_t{o == '\n'} << i;
        m.nul |= std::uint64_t{o == 0} << i;
        m.haut |= std::uint64_t{o >= 0x80} << i;
        m.blanc |= std::uint64_t{o == ' '} << i;
        m.interdit |= std::uint64_t{!Tapable(o)} << i;
    }
#endif
    return m;
}

// std::popcount is a library call on plain x86-64.
[[gnu::always_inline]] inline std::size_t CompterBits(std::uint64_t x) {
    x = x - ((x >> 1) & 0x5555555555555555u);
    x = (x & 0x3333333333333333u) + ((x >> 2) & 0x3333333333333333u);
    x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
    return static_cast<std::size_t>((x * 0x0101010101010101u) >> 56);
}

// Walks s block by block while f(base, masques, fins, lfDeCrLf) says to go on. fins has a bit for
// each line end (a CR LF counts once, at its CR), lfDeCrLf one for the LF of each CR LF.
template <class F>
void ParcourirBlocs(std::string_view s, F&& f) {
    const std::size_t n = s.size();
    std::uint64_t retenueCR = 0;  // the previous block ended with a CR
    char dernier[64];
    for (std::size_t base = 0; base < n; base += 64) {
        const char* bloc = s.data() + base;
        std::uint64_t valides = ~std::uint64_t{0};
        if (n - base < 64) {
            std::memset(dernier, 0, sizeof dernier);
            std::memcpy(dernier, bloc, n - base);
            bloc = dernier;
            valides = (std::uint64_t{1} << (n - base)) - 1;
        }
        Masques m = LireBloc(bloc);
        if (valides != ~std::uint64_t{0}) {  // the padding is no content
            for (std::uint64_t* x : {&m.cr, &m.lf, &m.nul, &m.haut, &m.blanc, &m.interdit}) *x &= valides;
        }
        const std::uint64_t lfDeCrLf = m.lf & ((m.cr << 1) | retenueCR);
        retenueCR = m.cr >> 63;
        if (!f(base, m, (m.cr | m.lf) & ~lfDeCrLf, lfDeCrLf)) return;
    }
}

struct Apercu {
    std::size_t taille = 0;       // bytes before the first NUL
    std::size_t premierHaut = 0;  // first byte >= 0x80 among them, or taille
    std::size_t lignes = 0;       // entries they cut into
    std::size_t pleins = 0;       // bytes among them that are neither blank nor a line end
};

// One pass for the NUL rule, for whether UTF-8 is worth checking, and for the number of entries.
Apercu Examiner(std::string_view s) {
    Apercu a{s.size(), s.size(), 0, 0};
    ParcourirBlocs(s, [&](std::size_t base, const Masques& m, std::uint64_t fins, std::uint64_t) {
        std::uint64_t avant = ~std::uint64_t{0};
        if (m.nul != 0) {
            const int bit = std::countr_zero(m.nul);
            a.taille = base + static_cast<std::size_t>(bit);
            avant = (std::uint64_t{1} << bit) - 1;
        }
        if (a.premierHaut == s.size() && (m.haut & avant) != 0) {
            a.premierHaut = base + static_cast<std::size_t>(std::countr_zero(m.haut & avant));
        }
        a.lignes += CompterBits(fins & avant);
        a.pleins += CompterBits(~(m.cr | m.lf | m.blanc | m.nul) & avant);
        return m.nul == 0;
    });
    a.premierHaut = std::min(a.premierHaut, a.taille);
    if (a.taille != 0 && s[a.taille - 1] != '\r' && s[a.taille - 1] != '\n') ++a.lignes;  // last line unended
    return a;
}

template <class P>
struct Plages {
    std::unique_ptr<P[]> donnees;
    std::size_t taille = 0;
};

// The lines of s (no NUL in it), as (start, length) pairs; lignes comes from Examiner(s), so the
// array is allocated once at its exact size.
template <class P>
Plages<P> Decouper(std::string_view s, std::size_t lignes) {
    using Position = decltype(P::debut);
    Plages<P> plages{std::make_unique_for_overwrite<P[]>(lignes), lignes};
    P* sortie = plages.donnees.get();
    std::size_t debut = 0;
    ParcourirBlocs(s, [&](std::size_t base, const Masques&, std::uint64_t fins, std::uint64_t lfDeCrLf) {
        if (lfDeCrLf & 1) debut = base + 1;  // a CR LF across two blocks
        for (; fins != 0; fins &= fins - 1) {
            const unsigned bit = static_cast<unsigned>(std::countr_zero(fins));
            const std::size_t fin = base + bit;
            *sortie++ = {static_cast<Position>(debut), static_cast<Position>(fin - debut)};
            debut = fin + 1 + static_cast<std::size_t>((lfDeCrLf >> bit >> 1) & 1);
        }
        return true;
    });
    if (debut < s.size()) *sortie = {static_cast<Position>(debut), static_cast<Position>(s.size() - debut)};
    return plages;
}

struct PlageTexte {
    std::size_t debut, longueur;
};

// Length of the entry once NettoyerEspaces has cleaned it, counted only up to limite + 1.
std::size_t LongueurNettoyee(std::string_view entree, std::size_t limite) {
    std::size_t longueur = 0;
    bool blancEnAttente = false;
    for (const char c : entree) {
        if (c == ' ') {
            blancEnAttente = longueur != 0;
            continue;
        }
        longueur += 1 + blancEnAttente;
        blancEnAttente = false;
        if (longueur > limite) break;
    }
    return longueur;
}

// The playable lines of s (no NUL in it), as (start, length) pairs: DecouperLignes then
// EntreeJouable, judged from the block masks so that a series costs one pass. Only a line longer
// than LongueurMaxMot is looked at byte by byte, to count its blanks. borne: at least as many as
// the playable lines.
template <class P>
std::vector<P> DecouperJouables(std::string_view s, std::size_t borne) {
    using Position = decltype(P::debut);
    std::vector<P> plages;
    plages.reserve(borne);
    std::size_t debut = 0;
    // One past the last byte seen so far that no key types, and that is not a blank: a line holds
    // one when this lies beyond its start.
    std::size_t apresInterdit = 0, apresPlein = 0;
    const auto retenir = [&](std::size_t fin, std::size_t apresI, std::size_t apresP) {
        const std::size_t longueur = fin - debut;
        if (longueur == 0 || apresI > debut || apresP <= debut) return;
        if (longueur > LongueurMaxMot && LongueurNettoyee(s.substr(debut, longueur), LongueurMaxMot) > LongueurMaxMot)
            return;
        plages.push_back({static_cast<Position>(debut), static_cast<Position>(longueur)});
    };
    const auto apres = [](std::size_t base, std::uint64_t bits, std::size_t sinon) {
        return bits != 0 ? base + 64 - static_cast<std::size_t>(std::countl_zero(bits)) : sinon;
    };
    ParcourirBlocs(s, [&](std::size_t base, const Masques& m, std::uint64_t fins, std::uint64_t lfDeCrLf) {
        if (lfDeCrLf & 1) debut = base + 1;  // a CR LF across two blocks
        const std::uint64_t pleins = ~(m.blanc | m.cr | m.lf);
        for (; fins != 0; fins &= fins - 1) {
            const unsigned bit = static_cast<unsigned>(std::countr_zero(fins));
            const std::uint64_t avant = (std::uint64_t{1} << bit) - 1;
            const std::size_t fin = base + bit;
            retenir(fin, apres(base, m.interdit & avant, apresInterdit), apres(base, pleins & avant, apresPlein));
            debut = fin + 1 + static_cast<std::size_t>((lfDeCrLf >> bit >> 1) & 1);
        }
        const std::size_t utiles = std::min<std::size_t>(64, s.size() - base);
        const std::uint64_t dansBloc = utiles == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << utiles) - 1;
        apresInterdit = apres(base, m.interdit, apresInterdit);
        apresPlein = apres(base, pleins & dansBloc, apresPlein);
        return true;
    });
    if (debut < s.size()) retenir(s.size(), apresInterdit, apresPlein);
    return plages;
}

constexpr std::string_view kBom = "\xEF\xBB\xBF";
constexpr std::string_view kBom16Petit = "\xFF\xFE";
constexpr std::string_view kBom16Gros = "\xFE\xFF";

bool EnUtf8(std::string_view avantNul, const Apercu& a) {
    if (avantNul.starts_with(kBom)) return true;
    // The bytes before the first high one are ASCII, hence valid UTF-8 already.
    return a.premierHaut < a.taille && EstUtf8(avantNul.substr(a.premierHaut));
}

// Turns the bytes at octets into the Windows-1252 text that the line rules cut, in place (no
// character takes more bytes in Windows-1252 than in the file), and says what it found.
struct Decode {
    std::size_t taille;  // the text, up to its first NUL
    Apercu apercu;       // of that text
};
Decode Decoder(char* octets, std::size_t taille) {
    std::string_view vue(octets, taille);
    const bool petit = vue.starts_with(kBom16Petit);
    if (petit || vue.starts_with(kBom16Gros)) {
        const std::size_t n = DepuisUtf16EnPlace(octets + 2, taille - 2, !petit);
        std::memmove(octets, octets + 2, n);
        vue = {octets, n};
        const Apercu a = Examiner(vue);
        return {a.taille, a};
    }
    Apercu a = Examiner(vue);
    vue = vue.substr(0, a.taille);
    if (!EnUtf8(vue, a)) return {a.taille, a};
    const std::size_t bom = vue.starts_with(kBom) ? kBom.size() : 0;
    const std::size_t n = DepuisUtf8(octets + bom, vue.size() - bom, octets);
    a = Examiner({octets, n});
    return {n, a};
}

// Bytes that are never zero-filled first: the file is read straight into them.
struct Tampon {
    std::unique_ptr<char[]> octets;
    std::size_t taille = 0;
    std::string_view Vue() const { return {octets.get(), taille}; }
};

enum class Lecture { Lu, TropGros, Impossible };

// The whole content of a regular file of at most TailleMaxSerie bytes.
Lecture LireFichier(const std::filesystem::path& chemin, Tampon& t) {
    // Only a regular file: a FIFO or a device could block the game or never end.
    std::error_code erreur;
    if (!std::filesystem::is_regular_file(chemin, erreur)) return Lecture::Impossible;
    const std::uintmax_t annoncee = std::filesystem::file_size(chemin, erreur);
    if (erreur) return Lecture::Impossible;
    if (annoncee > TailleMaxSerie) return Lecture::TropGros;
    std::ifstream fichier(chemin, std::ios::binary);
    if (!fichier) return Lecture::Impossible;

    // The file may change while it is read: read to the end, never past the limit.
    std::size_t capacite = static_cast<std::size_t>(annoncee) + 1;
    t = {std::make_unique_for_overwrite<char[]>(capacite), 0};
    for (;;) {
        if (t.taille == capacite) {
            if (capacite > TailleMaxSerie) return Lecture::TropGros;
            capacite = std::min(capacite * 2, TailleMaxSerie + 1);
            auto plus = std::make_unique_for_overwrite<char[]>(capacite);
            std::memcpy(plus.get(), t.octets.get(), t.taille);
            t.octets = std::move(plus);
        }
        fichier.read(t.octets.get() + t.taille, static_cast<std::streamsize>(capacite - t.taille));
        t.taille += static_cast<std::size_t>(fichier.gcount());
        if (fichier.eof()) return Lecture::Lu;
        if (!fichier) return Lecture::Impossible;
    }
}

// A path as a game text: its UTF-8 turned into Windows-1252, '?' for what the message cannot show.
Texte CheminAffiche(const std::filesystem::path& chemin) {
    Texte texte = DepuisUtf8(chemin.native());
    std::replace_if(texte.begin(), texte.end(), [](char c) { return static_cast<unsigned char>(c) < 32; }, '?');
    return texte;
}

}  // namespace

int ListeMots::Count() const { return count_; }

void ListeMots::Verifier(int index) const {
    if (index < 0 || index >= count_) throw std::out_of_range("ListeMots: index hors limites");
}

Texte ListeMots::Item(int index) const { return Texte(Vue(index)); }

std::string_view ListeMots::Vue(int index) const {
    Verifier(index);
    const Plage& e = plages_[Trouver(index)];
    return {texte_.get() + e.debut, e.longueur};
}

void ListeMots::Delete(int index) {
    Verifier(index);
    const std::size_t pos = Trouver(index);
    vivants_[pos / 64] &= ~(std::uint64_t{1} << (pos % 64));
    for (std::size_t i = pos / 64 + 1; i < arbre_.size(); i += i & (~i + 1)) --arbre_[i];
    --count_;
}

void ListeMots::Assign(std::vector<Texte> entrees) {
    std::size_t total = 0;
    for (const auto& e : entrees) total += e.size();
    if (total > UINT32_MAX) throw std::length_error("ListeMots: trop d'entrees");
    auto texte = std::make_unique_for_overwrite<char[]>(total);
    std::vector<Plage> plages;
    plages.reserve(entrees.size());
    std::uint32_t fin = 0;
    for (const auto& entree : entrees) {
        const auto longueur = static_cast<std::uint32_t>(entree.size());
        std::memcpy(texte.get() + fin, entree.data(), longueur);
        plages.push_back({fin, longueur});
        fin += longueur;
    }
    Remplacer(std::move(texte), std::move(plages));
}

void ListeMots::Clear() { Remplacer(nullptr, {}); }

void ListeMots::Remplacer(std::unique_ptr<char[]> texte, std::vector<Plage> plages) {
    const std::size_t nombre = plages.size();
    if (nombre > static_cast<std::size_t>(INT_MAX)) throw std::length_error("ListeMots: trop d'entrees");
    const std::size_t blocs = (nombre + 63) / 64;
    std::vector<std::uint64_t> vivants(blocs, ~std::uint64_t{0});
    if (nombre % 64 != 0) vivants.back() = (std::uint64_t{1} << (nombre % 64)) - 1;
    std::vector<int> arbre(blocs + 1);
    for (std::size_t i = 1; i <= blocs; ++i) {
        arbre[i] += static_cast<int>(CompterBits(vivants[i - 1]));
        const std::size_t parent = i + (i & (~i + 1));
        if (parent <= blocs) arbre[parent] += arbre[i];
    }
    texte_ = std::move(texte);
    plages_ = std::move(plages);
    vivants_ = std::move(vivants);
    arbre_ = std::move(arbre);
    count_ = static_cast<int>(nombre);
}

// The position of the (index + 1)-th live entry: the tree gives its block, the block's bits the rest.
std::size_t ListeMots::Trouver(int index) const {
    const std::size_t blocs = arbre_.size() - 1;
    std::size_t bloc = 0;
    int reste = index + 1;
    for (std::size_t pas = std::bit_floor(blocs); pas > 0; pas >>= 1) {
        if (bloc + pas <= blocs && arbre_[bloc + pas] < reste) {
            bloc += pas;
            reste -= arbre_[bloc];
        }
    }
    std::uint64_t bits = vivants_[bloc];
    for (; reste > 1; --reste) bits &= bits - 1;
    return bloc * 64 + static_cast<std::size_t>(std::countr_zero(bits));
}

std::optional<Texte> ListeMots::LoadFromFile(const std::filesystem::path& chemin) {
    Tampon t;
    switch (LireFichier(chemin, t)) {
        case Lecture::Lu: break;
        case Lecture::TropGros: return MessageTropGros(chemin);
        case Lecture::Impossible: return MessageOuvertureImpossible(chemin);
    }
    const Decode d = Decoder(t.octets.get(), t.taille);
    auto plages = DecouperJouables<Plage>({t.octets.get(), d.taille}, std::min(d.apercu.lignes, d.apercu.pleins));
    Remplacer(std::move(t.octets), std::move(plages));
    return std::nullopt;
}

bool EntreeJouable(std::string_view entree) {
    const std::size_t longueur = LongueurNettoyee(entree, LongueurMaxMot);
    return longueur != 0 && longueur <= LongueurMaxMot &&
           std::all_of(entree.begin(), entree.end(), [](char c) { return Tapable(static_cast<unsigned char>(c)); });
}

Texte MessageOuvertureImpossible(const std::filesystem::path& chemin) {
    return "Impossible d'ouvrir le fichier " + CheminAffiche(chemin) + ".";
}

static_assert(TailleMaxSerie == std::size_t{64} << 20, "the message below names the limit");

Texte MessageTropGros(const std::filesystem::path& chemin) {
    return "Le fichier " + CheminAffiche(chemin) +
           " est trop gros : une s\xE9rie de mots ne peut pas d\xE9passer 64 Mo (67 108 864 octets).";
}

bool SerieEnUtf8(std::string_view contenu) {
    const Apercu a = Examiner(contenu);
    return EnUtf8(contenu.substr(0, a.taille), a);
}

std::vector<Texte> DecouperSerie(std::string_view contenu) {
    Texte texte(contenu);
    texte.resize(Decoder(texte.data(), texte.size()).taille);
    return DecouperLignes(texte);
}

std::vector<Texte> DecouperLignes(std::string_view contenu) {
    const Apercu a = Examiner(contenu);
    contenu = contenu.substr(0, a.taille);
    const auto plages = Decouper<PlageTexte>(contenu, a.lignes);
    std::vector<Texte> lignes;
    lignes.reserve(plages.taille);
    for (std::size_t i = 0; i < plages.taille; ++i) {
        lignes.emplace_back(contenu.substr(plages.donnees[i].debut, plages.donnees[i].longueur));
    }
    return lignes;
}

std::string NomSerie(std::string_view nomFichier) {
    const auto point = nomFichier.rfind('.');
    const auto separateur = nomFichier.find_last_of('/');
    if (point == std::string_view::npos || (separateur != std::string_view::npos && point < separateur)) {
        return std::string(nomFichier);
    }
    return std::string(nomFichier.substr(0, point));
}

}  // namespace pendu

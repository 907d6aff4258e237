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


namespace pendu {

static_assert(kTailleMaxSerie <= UINT32_MAX, "entry offsets are 32-bit");

namespace {

// Entries per word of the live bits, and so per block of the Fenwick tree.
constexpr std::size_t kEntreesParMot = 64;

// A series file is cut in blocks of 64 bytes, each described by bit masks (bit i: byte i of the
// block): a branch per byte, or a mispredicted one per line, would cost more than reading the file.
constexpr std::size_t kTailleBloc = 64;
struct Masques {
    std::uint64_t cr = 0, lf = 0, nul = 0;  // CR, LF, NUL
    // Only when the entries are judged (see DecouperJouables):
    std::uint64_t douteux = 0;  // below kPremierCodeTapable, or kPremierNonTapable to kDernierNonTapable
};

#if defined(__SSE2__)
template <bool Juger>
[[gnu::always_inline]] inline void Lire16(const char* p, int decalage, Masques& m) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + decalage));
    const auto bits = [&](__m128i x) {
        return std::uint64_t{static_cast<std::uint16_t>(_mm_movemask_epi8(x))} << decalage;
    };
    m.cr |= bits(_mm_cmpeq_epi8(v, _mm_set1_epi8('\r')));
    m.lf |= bits(_mm_cmpeq_epi8(v, _mm_set1_epi8('\n')));
    if constexpr (!Juger) m.nul |= bits(_mm_cmpeq_epi8(v, _mm_setzero_si128()));
    if constexpr (Juger) {
        const __m128i bas = _mm_cmpeq_epi8(_mm_min_epu8(v, _mm_set1_epi8(kPremierCodeTapable - 1)), v);
        const __m128i decale = _mm_sub_epi8(v, _mm_set1_epi8(static_cast<char>(kPremierNonTapable)));
        const __m128i milieu = _mm_cmpeq_epi8(_mm_min_epu8(decale, _mm_set1_epi8(kDernierNonTapable - kPremierNonTapable)), decale);
        m.douteux |= bits(_mm_or_si128(bas, milieu));
    }
}
#endif

template <bool Juger>
[[gnu::always_inline]] inline Masques LireBloc(const char* p) {
    Masques m;
#if defined(__SSE2__)
    static_assert(kTailleBloc == 4 * sizeof(__m128i));
    Lire16<Juger>(p, 0, m);
    Lire16<Juger>(p, 16, m);
    Lire16<Juger>(p, 32, m);
    Lire16<Juger>(p, 48, m);
    // A NUL is doubtful: only a block holding a doubtful byte besides its line ends can hold one.
    if (Juger && (m.douteux & ~(m.cr | m.lf)) != 0) {
        for (std::size_t i = 0; i < kTailleBloc; i += sizeof(__m128i)) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
            m.nul |= std::uint64_t{static_cast<std::uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_setzero_si128())))} << i;
        }
    }
#else
    for (std::size_t i = 0; i < kTailleBloc; ++i) {
        const auto o = static_cast<unsigned char>(p[i]);
        m.cr |= std::uint64_t{o == '\r'} << i;
        m.lf |= std::uint64_t{o == '\n'} << i;
        m.nul |= std::uint64_t{o == 0} << i;
        m.douteux |= std::uint64_t{o < kPremierCodeTapable || (o >= kPremierNonTapable && o <= kDernierNonTapable)} << i;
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
// Juger: also the masks that judge the entries.
template <bool Juger, class F>
void ParcourirBlocs(std::string_view s, F&& f) {
    const std::size_t n = s.size();
    std::uint64_t retenueCR = 0;  // the previous block ended with a CR
    char dernier[kTailleBloc];
    for (std::size_t base = 0; base < n; base += kTailleBloc) {
        const char* bloc = s.data() + base;
        std::uint64_t valides = ~std::uint64_t{0};
        if (n - base < kTailleBloc) {
            std::memset(dernier, 0, sizeof dernier);
            std::memcpy(dernier, bloc, n - base);
            bloc = dernier;
            valides = (std::uint64_t{1} << (n - base)) - 1;
        }
        Masques m = LireBloc<Juger>(bloc);
        if (valides != ~std::uint64_t{0}) {  // the padding is no content
            for (std::uint64_t* x : {&m.cr, &m.lf, &m.nul, &m.douteux}) *x &= valides;
        }
        const std::uint64_t lfDeCrLf = m.lf & ((m.cr << 1) | retenueCR);
        retenueCR = m.cr >> (kTailleBloc - 1);
        if (!f(base, m, (m.cr | m.lf) & ~lfDeCrLf, lfDeCrLf)) return;
    }
}

struct Apercu {
    std::size_t taille = 0;       // bytes before the first NUL
    std::size_t lignes = 0;       // entries they cut into
};

// One pass for the NUL rule and for the number of entries.
Apercu Examiner(std::string_view s) {
    Apercu a{s.size(), 0};
    ParcourirBlocs<false>(s, [&](std::size_t base, const Masques& m, std::uint64_t fins, std::uint64_t) {
        std::uint64_t avant = ~std::uint64_t{0};
        if (m.nul != 0) {
            const int bit = std::countr_zero(m.nul);
            a.taille = base + static_cast<std::size_t>(bit);
            avant = (std::uint64_t{1} << bit) - 1;
        }
        a.lignes += CompterBits(fins & avant);
        return m.nul == 0;
    });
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
    ParcourirBlocs<false>(s, [&](std::size_t base, const Masques&, std::uint64_t fins, std::uint64_t lfDeCrLf) {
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

// The playable lines of s (up to its first NUL), as (start, length) pairs: DecouperLignes then
// EntreeJouable, judged from the block masks so that a series costs one pass. Only a line ending in a
// blank, holding a byte from kPremierNonTapable to kDernierNonTapable or longer than kLongueurMaxMot is looked at again byte by
// byte. borne: at least as many as the playable lines.
template <class P>
Plages<P> DecouperJouables(std::string_view s, std::size_t borne) {
    using Position = decltype(P::debut);
    // Room for the most entries the text could hold: only the pages written are ever committed.
    Plages<P> plages{std::make_unique_for_overwrite<P[]>(borne), 0};
    P* sortie = plages.donnees.get();
    std::size_t debut = 0;
    // One past the last doubtful byte seen so far that is not a line end: a line holds one when this
    // lies beyond its start.
    std::size_t apresDouteux = 0;
    const auto retenir = [&](std::size_t fin, bool douteuse) __attribute__((always_inline)) {
        const std::size_t longueur = fin - debut;
        // longueur - 1 wraps for an empty line, which s[fin - 1] must not read.
        if (douteuse || longueur - 1 >= kLongueurMaxMot || s[fin - 1] == ' ') [[unlikely]] {
            if (longueur == 0 || !EntreeJouable(s.substr(debut, longueur))) return;
        }
        *sortie++ = {static_cast<Position>(debut), static_cast<Position>(longueur)};
    };
    std::size_t taille = s.size();
    // One past the last line-end byte seen so far, and whether the block before ended with one.
    std::size_t apresFin = 0;
    std::uint64_t retenueFin = 1;  // the content's start counts as one
    const auto apres = [](std::size_t base, std::uint64_t bits, std::size_t sinon) __attribute__((always_inline)) {
        return bits != 0 ? base + kTailleBloc - static_cast<std::size_t>(std::countl_zero(bits)) : sinon;
    };
    ParcourirBlocs<true>(s, [&](std::size_t base, const Masques& m, std::uint64_t fins, std::uint64_t lfDeCrLf) {
        std::uint64_t octetsDeFin = m.cr | m.lf;
        std::uint64_t douteux = m.douteux & ~octetsDeFin;
        if (m.nul != 0) {  // the content ends here
            const std::uint64_t avant = (std::uint64_t{1} << std::countr_zero(m.nul)) - 1;
            fins &= avant;
            octetsDeFin &= avant;
            douteux &= avant;
            taille = base + static_cast<std::size_t>(std::countr_zero(m.nul));
        }
        // A line end right after a line-end byte ends an empty line: skipped all at once, so that a
        // file of empty lines costs no more than a file of words.
        const std::uint64_t vides = fins & ((octetsDeFin << 1) | retenueFin);
        retenueFin = octetsDeFin >> 63;
        const bool sansDoute = douteux == 0 && apresDouteux <= apresFin;
        if (vides == 0 && sansDoute) {  // the usual block: each line starts where the last one ended
            debut = (lfDeCrLf & 1) ? base + 1 : apresFin;  // past the LF of a CR LF across two blocks
            for (; fins != 0; fins &= fins - 1) {
                const unsigned bit = static_cast<unsigned>(std::countr_zero(fins));
                retenir(base + bit, false);
                debut = base + bit + 1 + static_cast<std::size_t>((lfDeCrLf >> bit >> 1) & 1);
            }
        }
        for (std::uint64_t pleines = fins & ~vides; pleines != 0; pleines &= pleines - 1) {
            const unsigned bit = static_cast<unsigned>(std::countr_zero(pleines));
            const std::uint64_t avant = (std::uint64_t{1} << bit) - 1;
            debut = apres(base, octetsDeFin & avant, apresFin);
            retenir(base + bit, !sansDoute && apres(base, douteux & avant, apresDouteux) > debut);
        }
        apresFin = apres(base, octetsDeFin, apresFin);
        apresDouteux = apres(base, douteux, apresDouteux);
        return m.nul == 0;
    });
    debut = apresFin;
    if (debut < taille) retenir(taille, apresDouteux > debut);
    plages.taille = static_cast<std::size_t>(sortie - plages.donnees.get());
    return plages;
}

constexpr std::string_view kBom = "\xEF\xBB\xBF";
constexpr std::string_view kBom16Petit = "\xFF\xFE";
constexpr std::string_view kBom16Gros = "\xFE\xFF";

// The bytes before the first NUL.
std::size_t AvantNul(const char* octets, std::size_t taille) {
    const void* nul = std::memchr(octets, 0, taille);
    return nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - octets) : taille;
}

// The position of the first byte >= 0x80, or s.size().
std::size_t PremierHaut(std::string_view s) {
    std::size_t i = 0;
#if defined(__SSE2__)
    for (; i + 16 <= s.size(); i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s.data() + i));
        if (const int haut = _mm_movemask_epi8(v); haut != 0)
            return i + static_cast<std::size_t>(std::countr_zero(static_cast<unsigned>(haut)));
    }
#endif
    while (i < s.size() && static_cast<unsigned char>(s[i]) < 0x80) ++i;
    return i;
}

// Whether the bytes of s before its first NUL are UTF-8, found without looking for that NUL
// through the whole of a Windows-1252 file, which fails early.
bool EnUtf8(std::string_view s) {
    if (s.starts_with(kBom)) return true;
    // The bytes before the first high one are ASCII, hence valid UTF-8 already.
    const std::size_t haut = PremierHaut(s);
    if (haut == s.size() || std::memchr(s.data(), 0, haut) != nullptr) return false;
    const std::string_view reste = s.substr(haut);
    const std::size_t valide = PrefixeUtf8(reste);
    // Where the first error lies after a NUL, the bytes before that NUL are well-formed.
    return valide == reste.size() || std::memchr(reste.data(), 0, valide) != nullptr;
}

// Turns the bytes at octets into the Windows-1252 text that the line rules cut, in place (no
// character takes more bytes in Windows-1252 than in the file); gives its length. Its content ends
// at its first NUL, if any.
std::size_t Decoder(char* octets, std::size_t taille) {
    const std::string_view vue(octets, taille);
    const bool petit = vue.starts_with(kBom16Petit);
    if (petit || vue.starts_with(kBom16Gros)) {
        const std::size_t n = DepuisUtf16EnPlace(octets + 2, taille - 2, !petit);
        std::memmove(octets, octets + 2, n);
        return n;
    }
    if (!EnUtf8(vue)) return taille;
    taille = AvantNul(octets, taille);
    const std::size_t bom = vue.starts_with(kBom) ? kBom.size() : 0;
    return DepuisUtf8(octets + bom, taille - bom, octets);
}

// Bytes that are never zero-filled first: the file is read straight into them.
struct Tampon {
    std::unique_ptr<char[]> octets;
    std::size_t taille = 0;
    std::string_view Vue() const { return {octets.get(), taille}; }
};

enum class Lecture { Lu, TropGros, Impossible };

// The whole content of a regular file of at most kTailleMaxSerie bytes.
Lecture LireFichier(const std::filesystem::path& chemin, Tampon& t) {
    // Only a regular file: a FIFO or a device could block the game or never end.
    std::error_code erreur;
    if (!std::filesystem::is_regular_file(chemin, erreur)) return Lecture::Impossible;
    const std::uintmax_t annoncee = std::filesystem::file_size(chemin, erreur);
    if (erreur) return Lecture::Impossible;
    if (annoncee > kTailleMaxSerie) return Lecture::TropGros;
    std::ifstream fichier;
    fichier.rdbuf()->pubsetbuf(nullptr, 0);  // straight into the buffer below
    fichier.open(chemin, std::ios::binary);
    if (!fichier) return Lecture::Impossible;

    // The file may change while it is read: read to the end, never past the limit.
    std::size_t capacite = static_cast<std::size_t>(annoncee) + 1;
    t = {std::make_unique_for_overwrite<char[]>(capacite), 0};
    for (;;) {
        if (t.taille == capacite) {
            if (capacite > kTailleMaxSerie) return Lecture::TropGros;
            capacite = std::min(capacite * 2, kTailleMaxSerie + 1);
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
    std::replace_if(texte.begin(), texte.end(), [](char c) { return static_cast<unsigned char>(c) < kPremierCodeTapable; }, '?');
    return texte;
}

}  // namespace

int ListeMots::Count() const { return m_nombre; }

void ListeMots::Verifier(int index) const {
    if (index < 0 || index >= m_nombre) throw std::out_of_range("ListeMots: index hors limites");
}

Texte ListeMots::Item(int index) const { return Texte(Vue(index)); }

std::string_view ListeMots::Vue(int index) const {
    Verifier(index);
    const Plage& e = m_plages[Trouver(index)];
    return {m_texte.get() + e.debut, e.longueur};
}

void ListeMots::Delete(int index) {
    Verifier(index);
    const std::size_t pos = Trouver(index);
    m_vivants[pos / kEntreesParMot] &= ~(std::uint64_t{1} << (pos % kEntreesParMot));
    for (std::size_t i = pos / kEntreesParMot + 1; i < m_arbre.size(); i += i & (~i + 1)) --m_arbre[i];
    --m_nombre;
}

void ListeMots::Assign(std::vector<Texte> entrees) {
    std::size_t total = 0;
    for (const auto& e : entrees) total += e.size();
    if (total > UINT32_MAX) throw std::length_error("ListeMots: trop d'entrees");
    auto texte = std::make_unique_for_overwrite<char[]>(total);
    auto plages = std::make_unique_for_overwrite<Plage[]>(entrees.size());
    std::uint32_t fin = 0;
    for (std::size_t i = 0; i < entrees.size(); ++i) {
        const auto longueur = static_cast<std::uint32_t>(entrees[i].size());
        std::memcpy(texte.get() + fin, entrees[i].data(), longueur);
        plages[i] = {fin, longueur};
        fin += longueur;
    }
    Remplacer(std::move(texte), std::move(plages), entrees.size());
}

void ListeMots::Clear() { Remplacer(nullptr, nullptr, 0); }

void ListeMots::Remplacer(std::unique_ptr<char[]> texte, std::unique_ptr<Plage[]> plages, std::size_t nombre) {
    if (nombre > static_cast<std::size_t>(INT_MAX)) throw std::length_error("ListeMots: trop d'entrees");
    const std::size_t blocs = (nombre + kEntreesParMot - 1) / kEntreesParMot;
    std::vector<std::uint64_t> vivants(blocs, ~std::uint64_t{0});
    if (nombre % kEntreesParMot != 0) vivants.back() = (std::uint64_t{1} << (nombre % kEntreesParMot)) - 1;
    std::vector<int> arbre(blocs + 1);
    for (std::size_t i = 1; i <= blocs; ++i) {
        arbre[i] += static_cast<int>(CompterBits(vivants[i - 1]));
        const std::size_t parent = i + (i & (~i + 1));
        if (parent <= blocs) arbre[parent] += arbre[i];
    }
    m_texte = std::move(texte);
    m_plages = std::move(plages);
    m_vivants = std::move(vivants);
    m_arbre = std::move(arbre);
    m_nombre = static_cast<int>(nombre);
}

// The position of the (index + 1)-th live entry: the tree gives its block, the block's bits the rest.
std::size_t ListeMots::Trouver(int index) const {
    const std::size_t blocs = m_arbre.size() - 1;
    std::size_t bloc = 0;
    int reste = index + 1;
    for (std::size_t pas = std::bit_floor(blocs); pas > 0; pas >>= 1) {
        if (bloc + pas <= blocs && m_arbre[bloc + pas] < reste) {
            bloc += pas;
            reste -= m_arbre[bloc];
        }
    }
    std::uint64_t bits = m_vivants[bloc];
    for (; reste > 1; --reste) bits &= bits - 1;
    return bloc * kEntreesParMot + static_cast<std::size_t>(std::countr_zero(bits));
}

std::optional<Texte> ListeMots::LoadFromFile(const std::filesystem::path& chemin) {
    Tampon t;
    switch (LireFichier(chemin, t)) {
        case Lecture::Lu: break;
        case Lecture::TropGros: return MessageTropGros(chemin);
        case Lecture::Impossible: return MessageOuvertureImpossible(chemin);
    }
    const std::size_t taille = Decoder(t.octets.get(), t.taille);
    // A playable entry holds a byte, and a line end parts it from the next.
    auto plages = DecouperJouables<Plage>({t.octets.get(), taille}, taille / 2 + 1);
    Remplacer(std::move(t.octets), std::move(plages.donnees), plages.taille);
    return std::nullopt;
}

bool EntreeJouable(std::string_view entree) {
    // One pass: the blanks are typeable, and a word too long is known at its 20th character.
    std::size_t longueur = 0;
    bool blancEnAttente = false;
    for (const char c : entree) {
        if (c == ' ') {
            blancEnAttente = longueur != 0;
            continue;
        }
        if (!Tapable(static_cast<unsigned char>(c))) return false;
        longueur += 1 + blancEnAttente;
        blancEnAttente = false;
        if (longueur > kLongueurMaxMot) return false;
    }
    return longueur != 0;
}

Texte MessageOuvertureImpossible(const std::filesystem::path& chemin) {
    return "Impossible d'ouvrir le fichier " + CheminAffiche(chemin) + ".";
}

static_assert(kTailleMaxSerie == std::size_t{64} << 20, "the message below names the limit");

Texte MessageTropGros(const std::filesystem::path& chemin) {
    return "Le fichier " + CheminAffiche(chemin) +
           " est trop gros : une s\xE9rie de mots ne peut pas d\xE9passer 64 Mo (67 108 864 octets).";
}

bool SerieEnUtf8(std::string_view contenu) { return EnUtf8(contenu); }

std::vector<Texte> DecouperSerie(std::string_view contenu) {
    Texte texte(contenu);
    texte.resize(Decoder(texte.data(), texte.size()));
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

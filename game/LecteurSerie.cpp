#include "LecteurSerie.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>

#include "Cp1252.h"

namespace pendu {

namespace {

// A line ending in a piece not read yet waits at the start of the buffer; one longer than this is
// folded first (see Plier), so that it never holds more.
constexpr std::size_t kLigneEnAttenteMax = kLongueurMaxEntree;
// At most the bytes of one character split between two pieces (UTF-8: 3; UTF-16: 1).
constexpr std::size_t kAttenteMax = 3;
// The block reader below may read this far past the text.
constexpr std::size_t kMarge = 64;
static_assert(kMarge >= PaquetEntrees::kLisible);
static_assert(kLongueurMaxEntree < PaquetEntrees::kLongue);

// ---- The line rules, 64 bytes at a time ------------------------------------------------------

// A piece is cut in blocks of 64 bytes, each described by bit masks (bit i: byte i of the block): a
// branch per byte, or a mispredicted one per line, would cost more than reading the file.
constexpr std::size_t kTailleBloc = 64;
struct Masques {
    std::uint64_t cr = 0, lf = 0, nul = 0;
    std::uint64_t douteux = 0;  // below kPremierCodeTapable, or kPremierNonTapable to kDernierNonTapable
};

#if defined(__SSE2__)
[[gnu::always_inline]] inline void Lire16(const char* p, int decalage, Masques& m) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + decalage));
    const auto bits = [&](__m128i x) {
        return std::uint64_t{static_cast<std::uint16_t>(_mm_movemask_epi8(x))} << decalage;
    };
    m.cr |= bits(_mm_cmpeq_epi8(v, _mm_set1_epi8('\r')));
    m.lf |= bits(_mm_cmpeq_epi8(v, _mm_set1_epi8('\n')));
    const __m128i bas = _mm_cmpeq_epi8(_mm_min_epu8(v, _mm_set1_epi8(kPremierCodeTapable - 1)), v);
    const __m128i decale = _mm_sub_epi8(v, _mm_set1_epi8(static_cast<char>(kPremierNonTapable)));
    const __m128i milieu = _mm_cmpeq_epi8(_mm_min_epu8(decale, _mm_set1_epi8(kDernierNonTapable - kPremierNonTapable)), decale);
    m.douteux |= bits(_mm_or_si128(bas, milieu));
}
#endif

[[gnu::always_inline]] inline Masques LireBloc(const char* p) {
    Masques m;
#if defined(__SSE2__)
    static_assert(kTailleBloc == 4 * sizeof(__m128i));
    Lire16(p, 0, m);
    Lire16(p, 16, m);
    Lire16(p, 32, m);
    Lire16(p, 48, m);
    // A NUL is doubtful: only a block holding a doubtful byte besides its line ends can hold one.
    if ((m.douteux & ~(m.cr | m.lf)) != 0) {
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

// Walks s block by block while f(base, masques, fins, lfDeCrLf) says to go on. fins has a bit for
// each line end (a CR LF counts once, at its CR), lfDeCrLf one for the LF of each CR LF.
template <class F>
void ParcourirBlocs(std::string_view s, F&& f) {
    const std::size_t n = s.size();
    std::uint64_t retenueCR = 0;  // the previous block ended with a CR
    for (std::size_t base = 0; base < n; base += kTailleBloc) {
        Masques m = LireBloc(s.data() + base);  // up to kMarge bytes past s: the buffer has them
        if (n - base < kTailleBloc) {  // what lies past s is no content
            const std::uint64_t valides = (std::uint64_t{1} << (n - base)) - 1;
            for (std::uint64_t* x : {&m.cr, &m.lf, &m.nul, &m.douteux}) *x &= valides;
        }
        const std::uint64_t lfDeCrLf = m.lf & ((m.cr << 1) | retenueCR);
        retenueCR = m.cr >> (kTailleBloc - 1);
        if (!f(base, m, (m.cr | m.lf) & ~lfDeCrLf, lfDeCrLf)) return;
    }
}

struct Coupe {
    std::size_t reste;   // the start of the line that no line end closes
    std::size_t taille;  // the content's end: the first NUL, else the end of s
    bool douteuse;       // that line holds a doubtful byte
};

// Calls garder(debut, fin) for each line of s that a line end closes and that could be playable: one
// with no doubtful byte, no blank at its end and at most kLongueurMaxMot bytes is playable as it
// stands; any other also goes to garder only with douteuse, for a closer look. s starts a line.
template <class G>
Coupe Couper(std::string_view s, G&& garder) {
    std::size_t debut = 0;
    // One past the last doubtful byte seen so far that is not a line end: a line holds one when this
    // lies beyond its start.
    std::size_t apresDouteux = 0;
    const auto retenir = [&](std::size_t fin, bool douteuse) __attribute__((always_inline)) {
        const std::size_t longueur = fin - debut;
        // longueur - 1 wraps for an empty line, which s[fin - 1] must not read.
        if (douteuse || longueur - 1 >= kLongueurMaxMot || s[fin - 1] == ' ') [[unlikely]] {
            if (longueur != 0) garder(debut, fin, true);
            return;
        }
        garder(debut, fin, false);
    };
    std::size_t taille = s.size();
    // One past the last line-end byte seen so far, and whether the block before ended with one.
    std::size_t apresFin = 0;
    std::uint64_t retenueFin = 1;  // the start of s counts as one
    const auto apres = [](std::size_t base, std::uint64_t bits, std::size_t sinon) __attribute__((always_inline)) {
        return bits != 0 ? base + kTailleBloc - static_cast<std::size_t>(std::countl_zero(bits)) : sinon;
    };
    ParcourirBlocs(s, [&](std::size_t base, const Masques& m, std::uint64_t fins, std::uint64_t lfDeCrLf) {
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
    return {apresFin, taille, apresDouteux > apresFin};
}

// ---- Long lines ------------------------------------------------------------------------------

// The line with its leading blanks dropped and each run of blanks made one, while it can still be
// played (only typeable bytes, at most kLongueurMaxMot characters once cleaned): NettoyerEspaces
// gives the same word from both. Writes at most kLongueurMaxMot + 1 bytes to sortie and gives their
// number, or nothing once the line can no longer be played whatever follows.
std::optional<std::size_t> Plier(std::string_view ligne, char* sortie) {
    std::size_t n = 0;
    bool blanc = false;
    for (std::size_t i = 0; i < ligne.size();) {
        const char c = ligne[i++];
        if (c == ' ') {
            blanc = n != 0;
#if defined(__SSE2__)
            while (i + 16 <= ligne.size()) {  // the runs of blanks that such lines are made of
                const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(ligne.data() + i));
                if (_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8(' '))) != 0xFFFF) break;
                i += 16;
            }
#endif
            continue;
        }
        if (!Tapable(static_cast<unsigned char>(c)) || n + 1 + blanc > kLongueurMaxMot) return std::nullopt;
        if (blanc) sortie[n++] = ' ';
        sortie[n++] = c;
        blanc = false;
    }
    if (blanc) sortie[n++] = ' ';
    return n;
}

// What is kept of a line that may not be playable: the line, folded if it is longer than
// kLongueurMaxEntree or continues one folded already (into plie), or nothing.
[[gnu::noinline]] std::string_view Retenue(std::string_view ligne, bool pliee, char* plie) {
    if (ligne.size() <= kLongueurMaxEntree && !pliee) return EntreeJouable(ligne) ? ligne : std::string_view();
    const auto n = Plier(ligne, plie);
    return n ? std::string_view(plie, *n) : std::string_view();
}

// ---- Decoding --------------------------------------------------------------------------------

// How many of the last bytes of p[0, n) may begin a character that the next piece completes: they
// wait for it. Every byte that is not a UTF-8 continuation byte starts a character of its own, so
// decoding on from there gives what decoding the file whole gives.
std::size_t Inacheves(Encodage encodage, const char* p, std::size_t n) {
    switch (encodage) {
        case Encodage::Windows1252: return 0;
        case Encodage::Utf8:
            for (std::size_t k = 1; k <= std::min<std::size_t>(3, n); ++k) {
                const auto o = static_cast<unsigned char>(p[n - k]);
                if ((o & 0xC0) == 0x80) continue;
                const std::size_t longueur = o >= 0xF0 ? 4 : o >= 0xE0 ? 3 : o >= 0xC0 ? 2 : 1;
                return k < longueur ? k : 0;
            }
            return 0;
        case Encodage::Utf16Petit:
        case Encodage::Utf16Gros:
            // A surrogate pair cut in two gives two SUB rather than one: its line is never played
            // either way.
            return n % 2;
    }
    return 0;
}

// Decodes the n bytes at source into Windows-1252 at destination (destination <= source); gives
// the length written. malForme: as DepuisUtf8's.
std::size_t Decoder(Encodage encodage, char* source, std::size_t n, char* destination, bool* malForme) {
    std::size_t ecrits = n;
    switch (encodage) {
        case Encodage::Windows1252: break;
        case Encodage::Utf8: return DepuisUtf8(source, n, destination, malForme);
        case Encodage::Utf16Petit:
        case Encodage::Utf16Gros: ecrits = DepuisUtf16EnPlace(source, n, encodage == Encodage::Utf16Gros); break;
    }
    if (destination != source) std::memmove(destination, source, ecrits);
    return ecrits;
}

std::size_t TailleMarque(Encodage encodage) {
    switch (encodage) {
        case Encodage::Windows1252: return 0;
        case Encodage::Utf8: return 3;
        case Encodage::Utf16Petit:
        case Encodage::Utf16Gros: return 2;
    }
    return 0;
}

}  // namespace

LecteurSerie::LecteurSerie(Encodage encodage, std::size_t capacite)
    : m_encodage(encodage),
      m_tampon(std::make_unique_for_overwrite<char[]>(kLigneEnAttenteMax + kAttenteMax + kMorceau + kMarge)) {
    // Room for all the file's entries at once, rather than copies as they grow.
    m_entrees.Reserver(capacite + 1 + PaquetEntrees::kLisible);
}

std::span<char> LecteurSerie::Place() { return {m_tampon.get() + m_ligne + m_attente, kMorceau}; }

bool LecteurSerie::Ecrit(std::size_t octets) { return Traiter(std::min(octets, kMorceau), false); }

bool LecteurSerie::Ajouter(std::string_view octets) {
    do {
        const std::size_t n = std::min(octets.size(), kMorceau);
        std::memcpy(Place().data(), octets.data(), n);
        octets.remove_prefix(n);
        if (!Ecrit(n)) return false;
    } while (!octets.empty());
    return true;
}

PaquetEntrees LecteurSerie::Terminer() {
    Traiter(0, true);
    return std::move(m_entrees);
}

bool LecteurSerie::Traiter(std::size_t octets, bool fin) {
    if (m_fini) return false;
    char* const t = m_tampon.get();
    std::size_t source = m_ligne;
    std::size_t brut = m_attente + octets;
    if (m_marque) {
        const std::size_t marque = TailleMarque(m_encodage);
        if (brut < marque && !fin) {
            m_attente = brut;
            return true;
        }
        m_marque = false;
        // UTF-16 was recognised from its mark; UTF-8 may come without one.
        if (brut >= marque && (m_encodage != Encodage::Utf8 || std::memcmp(t + source, "\xEF\xBB\xBF", marque) == 0)) {
            source += marque;
            brut -= marque;
        }
    }
    std::size_t retenus = fin ? 0 : Inacheves(m_encodage, t + source, brut);
    if (m_encodage == Encodage::Utf8) {
        // The content ends at a NUL: nothing after it is decoded, or judged well-formed or not.
        if (const void* nul = std::memchr(t + source, 0, brut)) {
            brut = static_cast<std::size_t>(static_cast<const char*>(nul) - (t + source)) + 1;
            retenus = 0;
        }
    }
    char attente[kAttenteMax];
    std::memcpy(attente, t + source + brut - retenus, retenus);
    const std::size_t taille = m_ligne + Decoder(m_encodage, t + source, brut - retenus, t + m_ligne, &m_malForme);

    const std::string_view texte(t, taille);
    // Each entry kept takes its bytes and one for its length: no more than its line and the line's
    // end, but the last line may have no end.
    PaquetEntrees::Ajout ajouter(m_entrees, taille + 1);
    const bool pliee = m_pliee;
    char plie[kLongueurMaxMot + 1 + PaquetEntrees::kLisible];
    const auto garder = [&](std::size_t debut, std::size_t fin, bool douteuse) __attribute__((always_inline)) {
        // The buffer goes on kMarge bytes past the text, a folded line lies in plie.
        std::string_view ligne(texte.data() + debut, fin - debut);
        if (douteuse || (debut == 0 && pliee)) [[unlikely]] {
            ligne = Retenue(ligne, debut == 0 && pliee, plie);
            if (ligne.empty()) return;
        }
        ajouter(ligne);
    };
    const Coupe coupe = Couper(texte, garder);
    m_fini = coupe.taille < taille;
    if (fin || m_fini) {  // the last line needs no line end
        if (coupe.reste < coupe.taille) garder(coupe.reste, coupe.taille, true);
        m_ligne = m_attente = 0;
        return false;
    }
    // The line not ended yet moves to the start; past kLigneEnAttenteMax it is folded, or cut to one
    // untypeable byte once it can never be played.
    std::size_t ligne = taille - coupe.reste;
    m_pliee = m_pliee && coupe.reste == 0;
    if (ligne > kLigneEnAttenteMax) {
        m_pliee = true;
        char plie[kLongueurMaxMot + 1];
        const auto n = Plier(texte.substr(coupe.reste), plie);
        if (n) {
            std::memcpy(t, plie, *n);
            ligne = *n;
        } else {
            t[0] = static_cast<char>(kPremierNonTapable);
            ligne = 1;
        }
    } else {
        std::memmove(t, t + coupe.reste, ligne);
    }
    m_ligne = ligne;
    std::memcpy(t + m_ligne, attente, retenus);
    m_attente = retenus;
    return true;
}

bool EntreeJouable(std::string_view entree) {
    // One pass: the blanks are typeable, and a word too long is known at its first character too many.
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

}  // namespace pendu

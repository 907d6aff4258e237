#include "ListeMots.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <bit>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <stdexcept>

namespace pendu {

static_assert(TailleMaxSerie <= UINT32_MAX, "entry offsets are 32-bit");

namespace {

// Entries per word of the live bits, and so per block of the Fenwick tree.
constexpr std::size_t kEntreesParMot = 64;

// A series file is cut in blocks of 64 bytes, each described by bit masks (bit i: byte i of the
// block): a branch per byte, or a mispredicted one per line, would cost more than reading the file.
constexpr std::size_t kTailleBloc = 64;
struct Masques {
    std::uint64_t cr = 0, lf = 0, nul = 0, haut = 0;  // CR, LF, NUL, byte >= 0x80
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
    for (std::size_t i = 0; i < kTailleBloc; ++i) {
        const auto o = static_cast<unsigned char>(p[i]);
        m.cr |= std::uint64_t{o == '\r'} << i;
        m.lf |= std::uint64_t{o == '\n'} << i;
        m.nul |= std::uint64_t{o == 0} << i;
        m.haut |= std::uint64_t{o >= 0x80} << i;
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
    char dernier[kTailleBloc];
    for (std::size_t base = 0; base < n; base += kTailleBloc) {
        const char* bloc = s.data() + base;
        if (n - base < kTailleBloc) {
            std::memset(dernier, 0, sizeof dernier);
            std::memcpy(dernier, bloc, n - base);
            bloc = dernier;
        }
        const Masques m = LireBloc(bloc);
        const std::uint64_t lfDeCrLf = m.lf & ((m.cr << 1) | retenueCR);
        retenueCR = m.cr >> (kTailleBloc - 1);
        if (!f(base, m, (m.cr | m.lf) & ~lfDeCrLf, lfDeCrLf)) return;
    }
}

struct Apercu {
    std::size_t taille = 0;       // bytes before the first NUL
    std::size_t premierHaut = 0;  // first byte >= 0x80 among them, or taille
    std::size_t lignes = 0;       // entries they cut into
};

// One pass for the NUL rule, for whether UTF-8 is worth checking, and for the number of entries.
Apercu Examiner(std::string_view s) {
    Apercu a{s.size(), s.size(), 0};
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

constexpr std::string_view kBom = "\xEF\xBB\xBF";

bool EnUtf8(std::string_view avantNul, const Apercu& a) {
    if (avantNul.starts_with(kBom)) return true;
    // The bytes before the first high one are ASCII, hence valid UTF-8 already.
    return a.premierHaut < a.taille && EstUtf8(avantNul.substr(a.premierHaut));
}

// Bytes that are never zero-filled first: the file is read straight into them.
struct Tampon {
    std::unique_ptr<char[]> octets;
    std::size_t taille = 0;
    std::string_view Vue() const { return {octets.get(), taille}; }
};

class Descripteur {
public:
    explicit Descripteur(int fd) : fd_(fd) {}
    ~Descripteur() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descripteur(const Descripteur&) = delete;
    Descripteur& operator=(const Descripteur&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

// The whole content of a regular file of at most TailleMaxSerie bytes, or nothing.
std::optional<Tampon> LireFichier(const std::filesystem::path& chemin) {
    // O_NONBLOCK: opening a FIFO must not hang; it is refused below as not a regular file.
    Descripteur fd(::open(chemin.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (fd.get() < 0) return std::nullopt;
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    if (st.st_size < 0 || static_cast<std::uintmax_t>(st.st_size) > TailleMaxSerie) return std::nullopt;

    // The file may change while it is read: read to the end, never past the limit.
    std::size_t capacite = static_cast<std::size_t>(st.st_size) + 1;
    Tampon t{std::make_unique_for_overwrite<char[]>(capacite), 0};
    for (;;) {
        if (t.taille == capacite) {
            if (capacite > TailleMaxSerie) return std::nullopt;
            capacite = std::min(capacite * 2, TailleMaxSerie + 1);
            auto plus = std::make_unique_for_overwrite<char[]>(capacite);
            std::memcpy(plus.get(), t.octets.get(), t.taille);
            t.octets = std::move(plus);
        }
        const ssize_t r = ::read(fd.get(), t.octets.get() + t.taille, capacite - t.taille);
        if (r < 0) {
            if (errno == EINTR) continue;
            return std::nullopt;
        }
        if (r == 0) break;
        t.taille += static_cast<std::size_t>(r);
    }
    return t;
}

}  // namespace

int ListeMots::Count() const { return count_; }

void ListeMots::Verifier(int index) const {
    if (index < 0 || index >= count_) throw std::out_of_range("ListeMots: index hors limites");
}

Texte ListeMots::Item(int index) const {
    Verifier(index);
    const Plage& e = plages_[Trouver(index)];
    return Texte(texte_.get() + e.debut, e.longueur);
}

void ListeMots::Delete(int index) {
    Verifier(index);
    const std::size_t pos = Trouver(index);
    vivants_[pos / kEntreesParMot] &= ~(std::uint64_t{1} << (pos % kEntreesParMot));
    for (std::size_t i = pos / kEntreesParMot + 1; i < arbre_.size(); i += i & (~i + 1)) --arbre_[i];
    --count_;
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
    return bloc * kEntreesParMot + static_cast<std::size_t>(std::countr_zero(bits));
}

std::optional<Texte> ListeMots::LoadFromFile(const std::filesystem::path& chemin) {
    auto lu = LireFichier(chemin);
    if (!lu) return MessageOuvertureImpossible(chemin);
    Tampon t = std::move(*lu);
    Apercu a = Examiner(t.Vue());
    t.taille = a.taille;
    if (EnUtf8(t.Vue(), a)) {
        std::string_view utf8 = t.Vue();
        if (utf8.starts_with(kBom)) utf8.remove_prefix(kBom.size());
        const Texte converti = DepuisUtf8(utf8);
        t = {std::make_unique_for_overwrite<char[]>(converti.size()), converti.size()};
        std::memcpy(t.octets.get(), converti.data(), converti.size());
        a = Examiner(t.Vue());
    }
    auto plages = Decouper<Plage>(t.Vue(), a.lignes);
    Remplacer(std::move(t.octets), std::move(plages.donnees), plages.taille);
    return std::nullopt;
}

Texte MessageOuvertureImpossible(const std::filesystem::path& chemin) {
    Texte texte = DepuisUtf8(chemin.native());
    std::replace_if(texte.begin(), texte.end(), [](char c) { return static_cast<unsigned char>(c) < kPremierCodeTapable; }, '?');
    return "Impossible d'ouvrir le fichier " + texte + ".";
}

bool SerieEnUtf8(std::string_view contenu) {
    const Apercu a = Examiner(contenu);
    return EnUtf8(contenu.substr(0, a.taille), a);
}

std::vector<Texte> DecouperSerie(std::string_view contenu) {
    const Apercu a = Examiner(contenu);
    contenu = contenu.substr(0, a.taille);
    if (!EnUtf8(contenu, a)) return DecouperLignes(contenu);
    if (contenu.starts_with(kBom)) contenu.remove_prefix(kBom.size());
    return DecouperLignes(DepuisUtf8(contenu));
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

#pragma once
// Entries back to back, each after its length, with where every 64th begins: millions of short
// entries cost little more than their text, and an entry is found in a few hops.

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

namespace pendu {

// Frees the store's bytes, however they were had.
struct LibererPaquet {
    std::size_t taille = 0;
    void operator()(char* p) const;
};

class PaquetEntrees {
public:
    static constexpr std::size_t kParBloc = 64;

    // Room for this many bytes of entries without a copy; only the pages written are ever used.
    void Reserver(std::size_t octets);
    void Ajouter(std::string_view entree);
    static constexpr std::size_t kLisible = 16;

    // A length below this takes one byte; a longer one, this byte then its four bytes.
    static constexpr unsigned char kLongue = 255;

    // Appends short entries (below kLongue bytes, each readable kLisible bytes past its start) into
    // room made beforehand, keeping the store's state out of memory while a loop runs: millions of
    // entries then cost a few instructions each. Nothing else may touch the store while it lives.
    class Ajout {
    public:
        // place: at least the bytes of the entries to come and one for each entry.
        Ajout(PaquetEntrees& paquet, std::size_t place);
        ~Ajout();
        Ajout(const Ajout&) = delete;
        Ajout& operator=(const Ajout&) = delete;
        [[gnu::always_inline]] void operator()(std::string_view entree);

    private:
        PaquetEntrees& m_paquet;
        char* m_base;
        char* m_fin;
        std::uint32_t* m_debuts;
        std::size_t m_nombre;
    };
    std::size_t Nombre() const { return m_nombre; }
    std::string_view Vue(std::size_t position) const;  // position < Nombre()

private:
    static constexpr std::size_t kTeteMax = 1 + sizeof(std::uint32_t);
    std::unique_ptr<char[], LibererPaquet> m_octets;
    std::size_t m_taille = 0;
    std::size_t m_capacite = 0;
    std::size_t m_nombre = 0;
    std::unique_ptr<std::uint32_t[]> m_debuts;  // of entries 0, kParBloc, 2 kParBloc...
    std::size_t m_blocs = 0;                     // room in m_debuts
    void Grandir(std::size_t besoin);
    void GrandirDebuts(std::size_t entrees);     // room for the starts of this many entries
    char* Tete(std::size_t n);
};

// Where an entry of n bytes goes, after its length.
inline char* PaquetEntrees::Tete(std::size_t n) {
    if (n + kTeteMax > m_capacite - m_taille) [[unlikely]] Grandir(n + kTeteMax);
    GrandirDebuts(m_nombre + 1);
    if (m_nombre % kParBloc == 0) m_debuts[m_nombre / kParBloc] = static_cast<std::uint32_t>(m_taille);
    ++m_nombre;
    char* p = m_octets.get() + m_taille;
    if (n < kLongue) [[likely]] {
        *p++ = static_cast<char>(n);
    } else {
        *p++ = static_cast<char>(kLongue);
        const auto longueur = static_cast<std::uint32_t>(n);
        std::memcpy(p, &longueur, sizeof longueur);
        p += sizeof longueur;
    }
    m_taille = static_cast<std::size_t>(p + n - m_octets.get());
    return p;
}

inline PaquetEntrees::Ajout::Ajout(PaquetEntrees& paquet, std::size_t place) : m_paquet(paquet) {
    paquet.Reserver(place + kLisible);
    paquet.GrandirDebuts(paquet.m_nombre + place / 2 + 1);  // an entry takes two bytes at least
    m_debuts = paquet.m_debuts.get();
    m_base = paquet.m_octets.get();
    m_fin = m_base + paquet.m_taille;
    m_nombre = paquet.m_nombre;
}

inline PaquetEntrees::Ajout::~Ajout() {
    m_paquet.m_taille = static_cast<std::size_t>(m_fin - m_base);
    m_paquet.m_nombre = m_nombre;
}

inline void PaquetEntrees::Ajout::operator()(std::string_view entree) {
    if (m_nombre % kParBloc == 0) [[unlikely]] m_debuts[m_nombre / kParBloc] = static_cast<std::uint32_t>(m_fin - m_base);
    ++m_nombre;
    const std::size_t n = entree.size();
    *m_fin = static_cast<char>(n);
    if (n <= kLisible) [[likely]] {  // one fixed copy, cheaper than one of the exact size
#if defined(__SSE2__)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(m_fin + 1), _mm_loadu_si128(reinterpret_cast<const __m128i*>(entree.data())));
#else
        std::memcpy(m_fin + 1, entree.data(), kLisible);
#endif
    } else {
        std::memcpy(m_fin + 1, entree.data(), n);
    }
    m_fin += 1 + n;
}

inline void PaquetEntrees::Ajouter(std::string_view entree) {
    std::memcpy(Tete(entree.size()), entree.data(), entree.size());
}



}  // namespace pendu

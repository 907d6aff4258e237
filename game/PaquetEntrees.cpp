#include "PaquetEntrees.h"

#if defined(__linux__)
#include <sys/mman.h>
#endif

#include <algorithm>
#include <new>
#include <stdexcept>

namespace pendu {

namespace {

#if defined(__linux__)
// From here on, the store asks for 2 MiB pages: on a virtual machine a fault on each 4 KiB page of
// a 64 MiB series can cost more than reading the file.
constexpr std::size_t kGrandesPages = std::size_t{4} << 20;
#endif

}  // namespace

void LibererPaquet::operator()(char* p) const {
#if defined(__linux__)
    if (taille >= kGrandesPages) {
        ::munmap(p, taille);
        return;
    }
#endif
    delete[] p;
}

void PaquetEntrees::Reserver(std::size_t octets) {
    if (octets <= m_capacite - m_taille) return;
    Grandir(octets);
    GrandirDebuts(m_nombre + octets / 2 + 1);  // an entry takes two bytes at least
}

void PaquetEntrees::Grandir(std::size_t besoin) {
    // Entries start at 32-bit offsets.
    if (besoin > UINT32_MAX - m_taille) throw std::length_error("PaquetEntrees: trop d'entrees");
    const std::size_t capacite = std::max(m_taille + besoin, m_capacite * 2);
    std::unique_ptr<char[], LibererPaquet> octets(nullptr, LibererPaquet{capacite});
#if defined(__linux__)
    if (capacite >= kGrandesPages) {
        void* p = ::mmap(nullptr, capacite, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED) throw std::bad_alloc();
        ::madvise(p, capacite, MADV_HUGEPAGE);  // only advice: without it, plain pages
        octets.reset(static_cast<char*>(p));
    }
#endif
    if (!octets) octets.reset(new char[capacite]);
    if (m_taille != 0) std::memcpy(octets.get(), m_octets.get(), m_taille);
    m_octets = std::move(octets);
    m_capacite = capacite;
}

void PaquetEntrees::GrandirDebuts(std::size_t entrees) {
    const std::size_t blocs = (entrees + kParBloc - 1) / kParBloc;
    if (blocs <= m_blocs) return;
    const std::size_t capacite = std::max(blocs, 2 * m_blocs);
    // Only the pages written are ever used.
    auto debuts = std::make_unique_for_overwrite<std::uint32_t[]>(capacite);
    if (m_nombre != 0) std::memcpy(debuts.get(), m_debuts.get(), (m_nombre + kParBloc - 1) / kParBloc * sizeof(std::uint32_t));
    m_debuts = std::move(debuts);
    m_blocs = capacite;
}

std::string_view PaquetEntrees::Vue(std::size_t position) const {
    const char* p = m_octets.get() + m_debuts[position / kParBloc];
    const auto lire = [&p] {
        std::uint32_t n = static_cast<unsigned char>(*p++);
        if (n == kLongue) {
            std::memcpy(&n, p, sizeof n);
            p += sizeof n;
        }
        return n;
    };
    for (std::size_t k = position % kParBloc; k > 0; --k) {
        const std::uint32_t n = lire();
        p += n;
    }
    const std::uint32_t n = lire();
    return {p, n};
}

}  // namespace pendu

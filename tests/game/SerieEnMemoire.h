#pragma once
// Fills a list from entries held in memory, through the reader, as if they were a file.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ListeMots.h"

namespace pendu {

// A source giving these bytes, at most morceau of them at a time.
inline SourceSerie SourceDe(std::string octets, std::size_t morceau = std::string::npos) {
    auto reste = std::make_shared<std::string>(std::move(octets));
    const std::uintmax_t taille = reste->size();
    return {taille, [reste, morceau](char* tampon, std::size_t n) -> std::ptrdiff_t {
                n = std::min({n, morceau, reste->size()});
                reste->copy(tampon, n);
                reste->erase(0, n);
                return static_cast<std::ptrdiff_t>(n);
            }};
}

// The entries one per line: the reader keeps those a player can finish.
inline void Remplir(ListeMots& liste, const std::vector<Texte>& entrees) {
    std::string contenu;
    for (const auto& e : entrees) contenu += e + "\n";
    liste.Charger("memoire.pdu", [&](const std::filesystem::path&) { return SourceDe(contenu); });
}

inline std::vector<Texte> Entrees(const ListeMots& liste) {
    std::vector<Texte> r;
    for (int i = 0; i < liste.Nombre(); ++i) r.emplace_back(liste.Vue(i));
    return r;
}

}  // namespace pendu

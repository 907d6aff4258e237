// Any bytes as a series file: no crash, and entries that keep the line rules' promises.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "Cp1252.h"
#include "ListeMots.h"

namespace {

using pendu::Texte;
using Lignes = std::vector<Texte>;

void Exiger(bool condition, const char* quoi) {
    if (!condition) {
        std::fprintf(stderr, "broken: %s\n", quoi);
        std::abort();
    }
}

std::string Joindre(const Lignes& lignes, std::string_view fin) {
    std::string r;
    for (const auto& l : lignes) {
        r += l;
        r += fin;
    }
    return r;
}

// One file per fuzzing process, rewritten for each input.
const std::string& Fichier() {
    static const std::string chemin = [] {
        char modele[] = "/tmp/pendu-fuzz-XXXXXX";
        const int fd = ::mkstemp(modele);
        Exiger(fd >= 0, "temporary file");
        ::close(fd);
        return std::string(modele);
    }();
    return chemin;
}

void Ecrire(std::string_view contenu) {
    std::FILE* f = std::fopen(Fichier().c_str(), "wb");
    Exiger(f != nullptr, "temporary file opens");
    Exiger(std::fwrite(contenu.data(), 1, contenu.size(), f) == contenu.size(), "temporary file written");
    std::fclose(f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
    const std::string_view contenu(reinterpret_cast<const char*>(donnees), taille);
    const Lignes entrees = pendu::DecouperSerie(contenu);
    const Lignes lignes = pendu::DecouperLignes(contenu);

    for (const auto& e : entrees) {
        Exiger(e.find_first_of(std::string_view("\r\n\0", 3)) == Texte::npos, "no CR, LF or NUL in an entry");
    }
    for (const auto& l : lignes) {
        Exiger(l.find_first_of(std::string_view("\r\n\0", 3)) == Texte::npos, "no CR, LF or NUL in a line");
    }
    if (!pendu::SerieEnUtf8(contenu)) Exiger(entrees == lignes, "Windows-1252 content is only cut");
    else {
        // Decoding keeps every line end; a BOM is not part of the first entry.
        std::string_view brut = contenu.substr(0, contenu.find('\0'));
        if (brut.starts_with("\xEF\xBB\xBF")) brut.remove_prefix(3);
        Exiger(entrees.size() == pendu::DecouperLignes(brut).size(), "UTF-8 decoding keeps the line ends");
    }

    // Cutting again what was cut gives the same entries, with any line end.
    Exiger(pendu::DecouperLignes(Joindre(entrees, "\n")) == entrees, "LF re-cut is stable");
    Exiger(pendu::DecouperLignes(Joindre(entrees, "\r\n")) == entrees, "CR LF re-cut is stable");
    Exiger(pendu::DecouperLignes(Joindre(entrees, "\r")) == entrees, "CR re-cut is stable");

    // The same entries saved as UTF-8 with a BOM come back unchanged.
    std::string utf8 = "\xEF\xBB\xBF";
    for (const auto& e : entrees) utf8 += pendu::VersUtf8(e) + "\r\n";
    Exiger(pendu::DecouperSerie(utf8) == entrees, "UTF-8 round trip is stable");

    // The file loader gives what the cutter gives.
    Ecrire(contenu);
    pendu::ListeMots liste;
    liste.Assign({"avant"});
    Exiger(!liste.LoadFromFile(Fichier()).has_value(), "a regular file loads");
    Exiger(liste.Count() == static_cast<int>(entrees.size()), "loaded count");
    for (int i = 0; i < liste.Count(); ++i) Exiger(liste.Item(i) == entrees[static_cast<std::size_t>(i)], "loaded entry");

    // Deleting in an order drawn from the input keeps the others in order.
    Lignes modele = entrees;
    std::size_t graine = taille;
    while (!modele.empty()) {
        graine = graine * 6364136223846793005u + 1442695040888963407u;
        const std::size_t index = (graine >> 33) % modele.size();
        liste.Delete(static_cast<int>(index));
        modele.erase(modele.begin() + static_cast<std::ptrdiff_t>(index));
        Exiger(liste.Count() == static_cast<int>(modele.size()), "count after delete");
        if (!modele.empty()) {
            const std::size_t j = (graine >> 17) % modele.size();
            Exiger(liste.Item(static_cast<int>(j)) == modele[j], "entry after delete");
        }
    }
    return 0;
}

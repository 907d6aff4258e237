#include "ListeMots.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <system_error>

#include "LecteurSerie.h"

namespace pendu {

namespace {

// A path's name in UTF-8. Elsewhere than on Windows a name is bytes, UTF-8 by custom, and the
// conversion to the code page judges them.
template <typename Unite>
    requires(sizeof(Unite) == 1)
std::string_view EnUtf8(std::basic_string_view<Unite> nom) {
    return nom;
}

// On Windows a name is UTF-16 and may hold lone surrogates, which path::u8string() throws on: they
// become U+FFFD first, which the code page lacks.
template <typename Unite>
    requires(sizeof(Unite) == 2)
std::string EnUtf8(std::basic_string_view<Unite> nom) {
    std::basic_string<Unite> valide(nom);
    for (std::size_t i = 0; i < valide.size(); ++i) {
        const auto c = static_cast<char16_t>(valide[i]);
        const bool suiviDUnBas = i + 1 < valide.size() && (static_cast<char16_t>(valide[i + 1]) & 0xFC00) == 0xDC00;
        if ((c & 0xFC00) == 0xD800 && suiviDUnBas) {
            ++i;
        } else if ((c & 0xF800) == 0xD800) {
            valide[i] = static_cast<Unite>(0xFFFD);
        }
    }
    const std::u8string utf8 = std::filesystem::path(valide).u8string();
    return std::string(utf8.begin(), utf8.end());
}

// A path as a game text: its UTF-8 turned into Windows-1252, '?' for what the message cannot show.
Texte CheminAffiche(const std::filesystem::path& chemin) {
    using Natif = std::basic_string_view<std::filesystem::path::value_type>;
    Texte texte = DepuisUtf8(EnUtf8(Natif(chemin.native())));
    std::replace_if(texte.begin(), texte.end(), [](char c) { return static_cast<unsigned char>(c) < kPremierCodeTapable; }, '?');
    return texte;
}

}  // namespace

std::optional<SourceSerie> OuvrirSerie(const std::filesystem::path& chemin) {
    // A FIFO or a device could block the game or never end.
    std::error_code erreur;
    if (!std::filesystem::is_regular_file(chemin, erreur)) return std::nullopt;
    const std::uintmax_t taille = std::filesystem::file_size(chemin, erreur);
    if (erreur) return std::nullopt;
    auto fichier = std::make_shared<std::ifstream>(chemin, std::ios::binary);
    if (!*fichier) return std::nullopt;
    return SourceSerie{taille, [fichier](char* tampon, std::size_t n) -> std::ptrdiff_t {
                           fichier->read(tampon, static_cast<std::streamsize>(n));
                           return fichier->bad() ? -1 : static_cast<std::ptrdiff_t>(fichier->gcount());
                       }};
}

int ListeMots::Count() const { return static_cast<int>(m_debuts.size()); }

void ListeMots::Verifier(int index) const {
    if (index < 0 || index >= Count()) throw std::out_of_range("ListeMots: index hors limites");
}

std::string_view ListeMots::Vue(int index) const {
    Verifier(index);
    const std::size_t debut = m_debuts[static_cast<std::size_t>(index)];
    const char* entree = m_entrees.get() + debut;
    return {entree, static_cast<std::size_t>(static_cast<const char*>(std::memchr(entree, '\n', m_taille - debut)) - entree)};
}

void ListeMots::Delete(int index) {
    Verifier(index);
    m_debuts.erase(m_debuts.begin() + index);
}

std::optional<Texte> ListeMots::LoadFromFile(const std::filesystem::path& chemin, const OuvreurSerie& ouvrir) {
    const std::optional<SourceSerie> source = ouvrir(chemin);
    if (!source) return MessageOuvertureImpossible(chemin);
    LecteurSerie lecteur;
    switch (lecteur.Lire(*source)) {
        case LecteurSerie::Issue::Lue: break;
        case LecteurSerie::Issue::TropGros: return MessageTropGros(chemin);
        case LecteurSerie::Issue::Impossible: return MessageOuvertureImpossible(chemin);
    }
    std::vector<std::uint32_t> debuts = lecteur.Debuts();
    if (debuts.size() > static_cast<std::size_t>(INT_MAX)) throw std::length_error("ListeMots: trop d'entrees");
    const std::size_t taille = lecteur.Taille();
    std::unique_ptr<char[]> entrees = lecteur.Entrees();
    m_entrees = std::move(entrees);
    m_taille = taille;
    m_debuts = std::move(debuts);
    return std::nullopt;
}

Texte MessageOuvertureImpossible(const std::filesystem::path& chemin) {
    return "Impossible d'ouvrir le fichier " + CheminAffiche(chemin) + ".";
}

static_assert(kTailleMaxSerie == std::size_t{64} << 20, "the message below names the limit");

Texte MessageTropGros(const std::filesystem::path& chemin) {
    return "Le fichier " + CheminAffiche(chemin) +
           " est trop gros : une s\xE9rie de mots ne peut pas d\xE9passer 64 Mo (67 108 864 octets).";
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

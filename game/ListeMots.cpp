/*
 * Holds the playable entries of a series read through LecteurSerie and hands them out by index.
 * Drawing an entry drops only its start from debuts, so the text stays whole while the list
 * shrinks. Charger replaces the entries only after a complete read, so a failed load keeps the old
 * list. The file also builds the two load error messages and the series name shown to the player.
 */
#include "ListeMots.h"

#include <climits>
#include <cstring>
#include <stdexcept>
#include <utility>

#include "CheminAffiche.h"

namespace pendu {

int ListeMots::Nombre() const { return static_cast<int>(m_entrees.debuts.size()); }

void ListeMots::Verifier(int index) const {
    if (index < 0 || index >= Nombre()) throw std::out_of_range("ListeMots: index hors limites");
}

std::string_view ListeMots::Vue(int index) const {
    Verifier(index);
    const std::size_t debut = m_entrees.debuts[static_cast<std::size_t>(index)];
    const char* entree = m_entrees.texte.get() + debut;
    // Every entry in texte ends with a LF, so the view runs from the entry's start to that LF; the
    // search covers only the filled bytes.
    const auto* fin = static_cast<const char*>(std::memchr(entree, '\n', m_entrees.taille - debut));
    return {entree, static_cast<std::size_t>(fin - entree)};
}

void ListeMots::Retirer(int index) {
    Verifier(index);
    // Later entries each move down one index; the removed entry's bytes stay in texte.
    m_entrees.debuts.erase(m_entrees.debuts.begin() + index);
}

std::optional<Texte> ListeMots::Charger(const std::filesystem::path& chemin, const OuvreurSerie& ouvrir) {
    const std::optional<SourceSerie> source = ouvrir(chemin);
    if (!source) return MessageOuvertureImpossible(chemin);
    LecteurSerie::Lecture lecture = LecteurSerie().Lire(*source);
    switch (lecture.issue) {
        case LecteurSerie::Issue::Lue: break;
        case LecteurSerie::Issue::TropGros: return MessageTropGros(chemin);
        case LecteurSerie::Issue::Impossible: return MessageOuvertureImpossible(chemin);
    }
    // Nombre returns an int, so the count is checked before m_entrees is replaced.
    if (lecture.entrees.debuts.size() > static_cast<std::size_t>(INT_MAX)) throw std::length_error("ListeMots: trop d'entrees");
    m_entrees = std::move(lecture.entrees);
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
    // "dir.x/nom" keeps its whole name, because the last dot comes before the last slash.
    if (point == std::string_view::npos || (separateur != std::string_view::npos && point < separateur)) {
        return std::string(nomFichier);
    }
    return std::string(nomFichier.substr(0, point));
}

}  // namespace pendu

#pragma once
// Reads a series file and keeps its playable entries (private to the rules layer: the dialog only
// sees ListeMots).

#include <cstddef>
#include <string_view>

#include "Cp1252.h"
#include "ListeMots.h"

namespace pendu {

// Whether the draw can ever play this entry: once cleaned of blanks (NettoyerEspaces) it holds at
// least one character, each of them one the letter box can hold (Tapable). Its length does not count.
bool EntreeJouable(std::string_view entree);

class LecteurSerie {
public:
    static constexpr std::size_t kMorceau = std::size_t{256} << 10;
    enum class Issue { Lue, TropGros, Impossible };

    // morceau: the most bytes asked of the source at once.
    explicit LecteurSerie(std::size_t morceau = kMorceau);

    // Reads the source to its end, never past kTailleMaxSerie bytes, then keeps the playable
    // entries: the encoding is told from the whole content (a UTF-16 or UTF-8 byte-order mark, else
    // well-formed UTF-8 holding a multi-byte character before the first NUL, else Windows-1252), the
    // content is turned into Windows-1252, a NUL ends it, and CR LF, lone CR and lone LF end lines.
    Issue Lire(const SourceSerie& source);
    // The playable entries in file order, each followed by a LF; moved out.
    Texte Entrees();

private:
    std::size_t m_morceau;
    Texte m_octets;
};

}  // namespace pendu

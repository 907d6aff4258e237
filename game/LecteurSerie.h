#pragma once
// Reads a series file and keeps its playable entries (private to the rules layer: the dialog only
// sees ListeMots).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "Cp1252.h"
#include "ListeMots.h"

namespace pendu {

// The longest entry played, once its blanks are folded (NettoyerEspaces). The word field scrolls, but
// the loss box shows the word on one line and a screen reader spells it out: a line of megabytes
// would freeze the game there ("one line of 64 MiB").
inline constexpr std::size_t kLongueurMaxEntree = 100;

// Whether the draw can ever play this entry: once cleaned of blanks (NettoyerEspaces) it holds 1 to
// kLongueurMaxEntree characters, each of them one the letter box can hold (Tapable).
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
    // The playable entries in file order, each followed by a LF, and their bytes in all; moved out.
    std::unique_ptr<char[]> Entrees();
    std::size_t Taille() const { return m_taille; }
    // Where each of them starts; moved out.
    std::vector<std::uint32_t> Debuts();

private:
    std::size_t m_morceau;
    // Not zeroed: the bytes are read into it at once (fresh memory is costly; "one line of 64 MiB").
    std::unique_ptr<char[]> m_octets;
    std::size_t m_taille = 0;
    std::vector<std::uint32_t> m_debuts;
};

}  // namespace pendu

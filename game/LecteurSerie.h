#pragma once
// Reads a series file and keeps its playable entries. What a series file is, and which of its
// entries are played, is written here and nowhere else.
//
// The series rules:
//  1. Size: at most kTailleMaxSerie bytes (64 MiB); a larger file is refused whole.
//  2. Encoding, told from the whole content: a UTF-16 byte-order mark (little- or big-endian), else a
//     UTF-8 one, else well-formed UTF-8 holding a multi-byte character before the first NUL, else
//     Windows-1252. The content is turned into Windows-1252; a character the code page lacks, or
//     bytes that spell no character, become kSubstitut.
//  3. A NUL ends the content.
//  4. CR LF, a lone CR and a lone LF each end a line; a final line end adds no entry. Each line is
//     one entry.
//  5. An entry is played when every character of it can be typed (Tapable) and, once its blanks are
//     folded (NettoyerEspaces), it holds 1 to kLongueurMaxEntree (100) characters. The others, which
//     no player could ever finish, are set aside as the file is read.
//  6. The entries played are kept unchanged (blanks and case as in the file), in file order.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "Cp1252.h"
#include "SourceSerie.h"

namespace pendu {

// The longest entry played, once its blanks are folded. The word field scrolls, but the loss box
// shows the word on one line and a screen reader spells it out: a line of megabytes would freeze the
// game there ("one line of 64 MiB").
inline constexpr std::size_t kLongueurMaxEntree = 100;

// Whether an entry is played (rule 5).
bool EntreeJouable(std::string_view entree);

// The playable entries of a series file.
struct EntreesSerie {
    std::unique_ptr<char[]> texte;      // the entries in file order, each followed by a LF
    std::size_t taille = 0;             // the bytes of texte they fill
    std::vector<std::uint32_t> debuts;  // where each entry starts in texte
};

class LecteurSerie {
public:
    static constexpr std::size_t kMorceau = std::size_t{256} << 10;
    enum class Issue { Lue, TropGros, Impossible };
    struct Lecture {
        Issue issue = Issue::Impossible;
        EntreesSerie entrees;  // empty unless the file was read (Lue)
    };

    // morceau: the most bytes asked of the source at once.
    explicit LecteurSerie(std::size_t morceau = kMorceau);

    // Reads the source to its end, never past kTailleMaxSerie bytes, and keeps the entries played.
    Lecture Lire(const SourceSerie& source) const;

private:
    std::size_t m_morceau;
};

}  // namespace pendu

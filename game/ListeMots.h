#pragma once
// The entries of the chosen series not drawn yet, in file order (the dialog's hidden list).

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Cp1252.h"

namespace pendu {

class ListeMots {
public:
    int Count() const;
    Texte Item(int index) const;  // a copy; 0 <= index < Count(), else std::out_of_range
    void Delete(int index);       // 0 <= index < Count(), else std::out_of_range
    void Assign(std::vector<Texte> entrees);
    void Clear();

    // Replaces every entry by those of the file (DecouperSerie), opened read-only. Only a regular file
    // of at most TailleMaxSerie bytes is read. On failure the list is left as it was and the result is
    // the message "Impossible d'ouvrir le fichier <path>." (Windows-1252) where <path> is the path
    // exactly as passed, its UTF-8 turned into Windows-1252; a character Windows-1252 lacks, a byte
    // that is not UTF-8 and a control character show as '?'. The dialog shows the message through
    // VersUnicode like any game text.
    std::optional<Texte> LoadFromFile(const std::filesystem::path& chemin);

private:
    // All entries lie back to back in one buffer, so that a series of 350,000 words loads in a few
    // milliseconds. Deleted entries stay where they are: a bit per entry says which are live, and a
    // Fenwick tree over blocks of 64 entries counts them, so index lookup and delete are O(log n)
    // and a draw from a very large series stays cheap.
    struct Plage {
        std::uint32_t debut;
        std::uint32_t longueur;
    };
    std::unique_ptr<char[]> texte_;
    std::unique_ptr<Plage[]> plages_;
    std::vector<std::uint64_t> vivants_;  // bit i % 64 of word i / 64: entry i is live
    std::vector<int> arbre_;              // 1-based Fenwick tree of live entries per block
    int count_ = 0;
    void Remplacer(std::unique_ptr<char[]> texte, std::unique_ptr<Plage[]> plages, std::size_t nombre);
    std::size_t Trouver(int index) const;
    void Verifier(int index) const;
};

inline constexpr std::size_t TailleMaxSerie = std::size_t{64} << 20;

// Text of the error that LoadFromFile gives for this path.
Texte MessageOuvertureImpossible(const std::filesystem::path& chemin);

// Cuts a series file's bytes into entries: CR LF, lone CR and lone LF end a line, a NUL ends the
// content, a final line end adds nothing. UTF-8 content (a BOM, or valid UTF-8 with at least one
// multi-byte sequence) is converted to Windows-1252 first; a character that Windows-1252 lacks
// becomes SUB (0x1A), so the draw drops that entry as unplayable.
std::vector<Texte> DecouperSerie(std::string_view contenu);

// The line rules alone, with no decoding: DecouperSerie of Windows-1252 content.
std::vector<Texte> DecouperLignes(std::string_view contenu);

// Whether DecouperSerie reads these bytes as UTF-8 (only the bytes before the first NUL count).
bool SerieEnUtf8(std::string_view contenu);

// The series name shown to the player: the file name without its last extension ("a.b.pdu" -> "a.b").
std::string NomSerie(std::string_view nomFichier);

}  // namespace pendu

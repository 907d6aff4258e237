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
#include "LecteurSerie.h"
#include "PaquetEntrees.h"

namespace pendu {

class ListeMots {
public:
    int Count() const;
    Texte Item(int index) const;  // a copy; 0 <= index < Count(), else std::out_of_range
    void Delete(int index);       // 0 <= index < Count(), else std::out_of_range
    void Assign(const std::vector<Texte>& entrees);
    void Clear();

    // Replaces every entry by the playable ones of the file (DecouperSerie, then EntreeJouable, an
    // entry over kLongueurMaxEntree bytes folded). Only a regular file of at most kTailleMaxSerie
    // bytes is read, a piece at a time. On failure the list is left as it was and the result is the
    // message to show: MessageTropGros for a larger file, else MessageOuvertureImpossible. Entries
    // that can never be played are set aside here once, so that no draw has to wade through them.
    std::optional<Texte> LoadFromFile(const std::filesystem::path& chemin);

    // The entry, without a copy; valid until the list is replaced.
    std::string_view Vue(int index) const;

private:
    // Deleted entries stay where they are: a bit per entry says which are deleted, and a Fenwick
    // tree over blocks of 64 entries counts them, so index lookup and delete are O(log n) and a draw
    // from a very large series stays cheap. Both start as zeros, which fresh memory already is.
    struct Liberer {
        void operator()(void* p) const;
    };
    PaquetEntrees m_entrees;
    std::unique_ptr<std::uint64_t[], Liberer> m_supprimes;  // bit i % 64 of word i / 64: entry i is deleted
    std::unique_ptr<int[], Liberer> m_arbre;                // 1-based, over m_blocs blocks
    std::size_t m_blocs = 0;
    int m_nombre = 0;
    void Remplacer(PaquetEntrees entrees);
    std::size_t Trouver(int index) const;
    void Verifier(int index) const;
};

inline constexpr std::size_t kTailleMaxSerie = std::size_t{64} << 20;

// Texts of the errors that LoadFromFile gives for this path: a file that cannot be read, and one
// over kTailleMaxSerie bytes.
Texte MessageOuvertureImpossible(const std::filesystem::path& chemin);
Texte MessageTropGros(const std::filesystem::path& chemin);

// Cuts a series file's bytes into entries: CR LF, lone CR and lone LF end a line, a NUL ends the
// content, a final line end adds nothing. UTF-16 content (a little- or big-endian BOM) and UTF-8
// content (a BOM, or valid UTF-8 with at least one multi-byte sequence) is converted to
// Windows-1252 first (DetecteurEncodage), the line rules then applying to its characters; a
// character that Windows-1252 lacks becomes SUB (0x1A), so that entry is never played. Anything else
// is Windows-1252 already.
std::vector<Texte> DecouperSerie(std::string_view contenu);

// The line rules alone, with no decoding: DecouperSerie of Windows-1252 content.
std::vector<Texte> DecouperLignes(std::string_view contenu);

// Whether DecouperSerie reads these bytes as UTF-8 (only the bytes before the first NUL count).
bool SerieEnUtf8(std::string_view contenu);

// The series name shown to the player: the file name without its last extension ("a.b.pdu" -> "a.b").
std::string NomSerie(std::string_view nomFichier);

}  // namespace pendu

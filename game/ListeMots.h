#pragma once
// The entries of the chosen series not drawn yet, in file order (the dialog's hidden list).

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Cp1252.h"

namespace pendu {

inline constexpr std::size_t kTailleMaxSerie = std::size_t{64} << 20;

// A series file once opened: its size when it was opened, and its next bytes (lire fills up to n
// bytes at tampon and gives how many, 0 at the end, -1 when the file cannot be read).
struct SourceSerie {
    std::uintmax_t taille = 0;
    std::function<std::ptrdiff_t(char* tampon, std::size_t n)> lire;
};

// Opens a series file, or gives nothing when it cannot be read.
using OuvreurSerie = std::function<std::optional<SourceSerie>(const std::filesystem::path&)>;

// The standard library's opener, for platforms with no better one: only a path that names a regular
// file is opened.
std::optional<SourceSerie> OuvrirSerie(const std::filesystem::path& chemin);

class ListeMots {
public:
    int Count() const;
    // The entry, without a copy; valid until the list is replaced. 0 <= index < Count(), else
    // std::out_of_range.
    std::string_view Vue(int index) const;
    void Delete(int index);  // 0 <= index < Count(), else std::out_of_range

    // Replaces every entry by the playable ones of the file: those that hold a character and only
    // characters a player can type, whatever their length. CR LF, lone CR and lone LF end a line, a
    // NUL ends the content; UTF-16 (with a byte-order mark) and UTF-8 (with one, or well-formed with
    // an accent) are turned into Windows-1252. On failure the list is left as it was and the result
    // is the message to show: MessageTropGros over kTailleMaxSerie bytes, else
    // MessageOuvertureImpossible.
    std::optional<Texte> LoadFromFile(const std::filesystem::path& chemin, const OuvreurSerie& ouvrir = OuvrirSerie);

private:
    std::unique_ptr<char[]> m_entrees;    // every entry of the file, each followed by a LF
    std::size_t m_taille = 0;             // their bytes
    std::vector<std::uint32_t> m_debuts;  // where the entries not drawn yet start, in file order
    void Verifier(int index) const;
};

// Texts of the errors that LoadFromFile gives for this path: a file that cannot be read, and one
// over kTailleMaxSerie bytes.
Texte MessageOuvertureImpossible(const std::filesystem::path& chemin);
Texte MessageTropGros(const std::filesystem::path& chemin);

// The series name shown to the player: the file name without its last extension ("a.b.pdu" -> "a.b").
std::string NomSerie(std::string_view nomFichier);

}  // namespace pendu

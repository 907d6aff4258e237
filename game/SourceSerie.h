#pragma once
// A series file opened for the reader: what the reader asks of a file, and the opener that gives it.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>

namespace pendu {

// The largest series file read; a larger one is refused whole.
inline constexpr std::size_t kTailleMaxSerie = std::size_t{64} << 20;

// A series file once opened: its size when it was opened, and its next bytes (lire fills up to n
// bytes at tampon and gives how many, 0 at the end, -1 when the file cannot be read).
struct SourceSerie {
    std::uintmax_t taille = 0;
    std::function<std::ptrdiff_t(char* tampon, std::size_t n)> lire;
};

// Opens a series file, or gives nothing when it cannot be read.
using OuvreurSerie = std::function<std::optional<SourceSerie>(const std::filesystem::path&)>;

// Opens a series file, judging what was opened rather than the path: a FIFO, a device or a folder put
// in the file's place, even at the last moment, is turned away at once and never waited on. Nothing
// when the path does not lead to a regular file that can be opened for reading.
std::optional<SourceSerie> OuvrirSerie(const std::filesystem::path& chemin);

}  // namespace pendu

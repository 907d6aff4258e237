#pragma once
// Opens a series file for the reader, judging what was opened rather than the path: a FIFO, a
// device or a folder put in the file's place, even at the last moment, is turned away at once and
// never waited on.

#include <filesystem>
#include <optional>

#include "ListeMots.h"

class QString;

// Nothing when the path does not lead to a regular file that can be opened for reading.
std::optional<pendu::SourceSerie> OuvrirFichierSerie(const std::filesystem::path& chemin);

// A path Qt names, in the system's own bytes, for the opener above.
std::filesystem::path CheminSysteme(const QString& chemin);

#pragma once
// The series rules applied to a whole file in memory, as plainly as they are stated: what the
// reader's tests and the fuzz target compare the reader with.

#include <string_view>
#include <vector>

#include "Cp1252.h"

namespace pendu {

// Cuts a series file's bytes into entries as the series rules 2 to 4 of LecteurSerie.h say: decoded
// into Windows-1252, ended by a NUL, cut at line ends. Every line is kept: rule 5 is EntreeJouable's.
std::vector<Texte> DecouperSerie(std::string_view contenu);

// The line rules alone, with no decoding: DecouperSerie of Windows-1252 content.
std::vector<Texte> DecouperLignes(std::string_view contenu);

// Whether DecouperSerie reads these bytes as UTF-8 (only the bytes before the first NUL count).
bool SerieEnUtf8(std::string_view contenu);

}  // namespace pendu

#pragma once
// The series rules applied to a whole file in memory, as plainly as they are stated: what the
// reader's tests and the fuzz target compare the reader with.

#include <string_view>
#include <vector>

#include "Cp1252.h"

namespace pendu {

// Cuts a series file's bytes into entries: CR LF, lone CR and lone LF end a line, a NUL ends the
// content, a final line end adds nothing. UTF-16 content (a little- or big-endian BOM) and UTF-8
// content (a BOM, or valid UTF-8 with at least one multi-byte sequence before the first NUL) is
// converted to Windows-1252 first; a character that Windows-1252 lacks becomes SUB (0x1A). Anything
// else is Windows-1252 already.
std::vector<Texte> DecouperSerie(std::string_view contenu);

// The line rules alone, with no decoding: DecouperSerie of Windows-1252 content.
std::vector<Texte> DecouperLignes(std::string_view contenu);

// Whether DecouperSerie reads these bytes as UTF-8 (only the bytes before the first NUL count).
bool SerieEnUtf8(std::string_view contenu);

}  // namespace pendu

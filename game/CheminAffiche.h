#pragma once
// A path as the game's messages show it.

#include <filesystem>

#include "Cp1252.h"

namespace pendu {

// The path's name turned into Windows-1252, '?' for what a message cannot show (a character the code
// page lacks, a byte or a UTF-16 unit that spells no character, a control character).
Texte CheminAffiche(const std::filesystem::path& chemin);

}  // namespace pendu

#pragma once
// The game's texts are Windows-1252 byte strings; Unicode appears only where Qt shows or reads text.

#include <optional>
#include <string>
#include <string_view>

namespace pendu {

using Texte = std::string;  // Windows-1252 bytes

inline constexpr char Puce = '\x95';  // hides a character not found yet

// Code point of a Windows-1252 byte (the five undefined bytes map to U+0081 ... like the C1 controls).
char32_t VersUnicode(unsigned char octet);
std::u32string VersUnicode(std::string_view texte);

// The byte for a code point, or nothing when Windows-1252 has no such character.
std::optional<unsigned char> DepuisUnicode(char32_t c);
std::optional<Texte> DepuisUnicode(std::u32string_view texte);

// Upper-casing by the code page's rules (é -> É, œ -> Œ, ÿ -> Ÿ; µ and ß stay).
unsigned char Majuscule(unsigned char octet);
Texte Majuscules(std::string_view texte);

}  // namespace pendu

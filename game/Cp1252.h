#pragma once
// The game's texts are Windows-1252 byte strings; Unicode appears only where Qt shows or reads text.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace pendu {

using Texte = std::string;  // Windows-1252 bytes

inline constexpr char kPuce = '\x95';       // hides a character not found yet
inline constexpr char kSubstitut = '\x1A';  // stands for a character Windows-1252 lacks
// The codes below it are control characters: no player can type them.
inline constexpr unsigned char kPremierCodeTapable = 32;
// Above it, every byte no key types (DEL and the five undefined bytes) lies in this range.
inline constexpr unsigned char kPremierNonTapable = 0x7F;  // DEL
inline constexpr unsigned char kDernierNonTapable = 0x9D;

// Code point of a Windows-1252 byte (the five undefined bytes map to U+0081 ... like the C1 controls).
char32_t VersUnicode(unsigned char octet);
std::u32string VersUnicode(std::string_view texte);

// The byte for a code point, or nothing when Windows-1252 has no such character.
// U+0081, U+008D, U+008F, U+0090 and U+009D give back their own byte, so every byte round-trips.
std::optional<unsigned char> DepuisUnicode(char32_t c);
std::optional<Texte> DepuisUnicode(std::u32string_view texte);

// Whether the letter box can ever hold this byte: codes 32 to 255, save DEL and the five undefined
// bytes, which no key types.
// Inline: the reader asks it of every byte of a series file.
constexpr bool Tapable(unsigned char octet) {
    switch (octet) {
        case kPremierNonTapable: case 0x81: case 0x8D: case 0x8F: case 0x90: case kDernierNonTapable: return false;
        default: return octet >= kPremierCodeTapable;
    }
}

// Upper-casing by the code page's rules (é -> É, œ -> Œ, ÿ -> Ÿ; µ and ß stay).
unsigned char Majuscule(unsigned char octet);
Texte Majuscules(Texte texte);  // by value: a text moved in is upper-cased where it lies

// UTF-8 at the edges (files, paths). EstUtf8: the bytes are well-formed UTF-8 (no overlongs, no
// surrogates, nothing above U+10FFFF). DepuisUtf8 never fails: each character Windows-1252 lacks
// becomes kSubstitut, and so does each byte that does not begin a well-formed sequence.
bool EstUtf8(std::string_view octets);
// The length of the longest well-formed UTF-8 start of octets (EstUtf8 when it is octets.size()).
std::size_t PrefixeUtf8(std::string_view octets);
Texte DepuisUtf8(std::string_view octets);
// DepuisUtf8 of the n bytes at source, written to destination (destination <= source: a buffer can be
// converted in place, since no character takes more bytes than it had). Gives the length written;
// malForme, when given, is set if a byte did not begin a well-formed sequence.
std::size_t DepuisUtf8(const char* source, std::size_t n, char* destination, bool* malForme = nullptr);
// UTF-16 (little- or big-endian, no BOM) to Windows-1252, in place: the n bytes at octets become at
// most n / 2 + 1. A lacking character, a lone surrogate and an odd last byte become kSubstitut.
std::size_t DepuisUtf16EnPlace(char* octets, std::size_t n, bool grosBoutiste);
std::string VersUtf8(std::string_view texte);

}  // namespace pendu

/*
 * Converts between Windows-1252 bytes and Unicode, UTF-8 and UTF-16, and upper-cases by the code
 * page. Two tables built at compile time map each byte to its code point and to its capital.
 * LireUtf8 reads one strict UTF-8 sequence for both PrefixeUtf8 and DepuisUtf8. The UTF-8 and
 * UTF-16 decoders write over their input, since no output is longer than its input, and they put
 * kSubstitut where a character cannot be kept.
 */
#include "Cp1252.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace pendu {

namespace {

// 0x80 ... 0x9F; the undefined bytes keep their own value, as the C1 controls do.
constexpr std::array<char32_t, 32> kPlage80 = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

constexpr std::array<char32_t, 256> FaireTable() {
    std::array<char32_t, 256> t{};
    for (unsigned i = 0; i < 256; ++i) {
        // Only 0x80 ... 0x9F differ from Latin-1; every other byte equals its code point.
        t[i] = (i >= 0x80 && i < 0xA0) ? kPlage80[i - 0x80] : char32_t(i);
    }
    return t;
}
constexpr std::array<char32_t, 256> kTable = FaireTable();

constexpr std::array<unsigned char, 256> FaireMajuscules() {
    std::array<unsigned char, 256> t{};
    for (unsigned i = 0; i < 256; ++i) {
        unsigned m = i;
        if (i >= 'a' && i <= 'z') m = i - 0x20;
        else if (i >= 0xE0 && i <= 0xFE && i != 0xF7) m = i - 0x20;
        else if (i == 0x9A) m = 0x8A;  // š
        else if (i == 0x9C) m = 0x8C;  // œ
        else if (i == 0x9E) m = 0x8E;  // ž
        else if (i == 0xFF) m = 0x9F;  // ÿ
        t[i] = static_cast<unsigned char>(m);
    }
    return t;
}
constexpr std::array<unsigned char, 256> kMajuscules = FaireMajuscules();

// Decodes one well-formed UTF-8 sequence at s[i]; gives its length, or 0 when ill-formed.
std::size_t LireUtf8(std::string_view s, std::size_t i, char32_t& c) {
    const auto o = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b0 = o(i);
    if (b0 < 0x80) {
        c = b0;
        return 1;
    }
    std::size_t n;
    char32_t min;
    // 0xC0 and 0xC1 fall through to the rejection: they could only begin overlong two-byte forms.
    // Bytes from 0xF5 would go beyond U+10FFFF.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        n = 2;
        c = b0 & 0x1F;
        min = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        n = 3;
        c = b0 & 0x0F;
        min = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        n = 4;
        c = b0 & 0x07;
        min = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut short by the end of the text is ill-formed.
    if (s.size() - i < n) return 0;
    for (std::size_t k = 1; k < n; ++k) {
        const unsigned char b = o(i + k);
        if ((b & 0xC0) != 0x80) return 0;
        c = (c << 6) | (b & 0x3F);
    }
    // The minimum rejects overlong three- and four-byte forms: E0 80 80 decodes to 0, which is
    // below 0x800.
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
    return n;
}

}  // namespace

char32_t VersUnicode(unsigned char octet) { return kTable[octet]; }

std::u32string VersUnicode(std::string_view texte) {
    std::u32string r;
    r.reserve(texte.size());
    for (char ch : texte) r.push_back(kTable[static_cast<unsigned char>(ch)]);
    return r;
}

std::optional<unsigned char> DepuisUnicode(char32_t c) {
    // ASCII and 0xA0 ... 0xFF are their own bytes. Any other code point is searched among the 32
    // entries of kPlage80, so U+0081 gives back byte 0x81.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<unsigned char>(c);
    for (unsigned i = 0; i < kPlage80.size(); ++i) {
        if (kPlage80[i] == c) return static_cast<unsigned char>(0x80 + i);
    }
    return std::nullopt;
}

std::optional<Texte> DepuisUnicode(std::u32string_view texte) {
    Texte r;
    r.reserve(texte.size());
    for (char32_t c : texte) {
        const auto o = DepuisUnicode(c);
        // A single lacking character fails the whole text.
        if (!o) return std::nullopt;
        r.push_back(static_cast<char>(*o));
    }
    return r;
}

unsigned char Majuscule(unsigned char octet) { return kMajuscules[octet]; }

Texte Majuscules(Texte texte) {
    for (char& ch : texte) ch = static_cast<char>(kMajuscules[static_cast<unsigned char>(ch)]);
    return texte;
}

bool EstUtf8(std::string_view octets) { return PrefixeUtf8(octets) == octets.size(); }

std::size_t PrefixeUtf8(std::string_view octets) {
    std::size_t i = 0;
    for (char32_t c; i < octets.size();) {
        if (static_cast<unsigned char>(octets[i]) < 0x80) {  // most bytes, at the cost of one test
            ++i;
            continue;
        }
        const std::size_t n = LireUtf8(octets, i, c);
        // The prefix ends at the first ill-formed sequence: "ab\xC3" gives 2.
        if (n == 0) break;
        i += n;
    }
    return i;
}

Texte DepuisUtf8(std::string_view octets) {
    Texte r(octets);
    // Converted in place, then cut to the length written.
    r.resize(DepuisUtf8(r.data(), r.size(), r.data()));
    return r;
}

std::size_t DepuisUtf8(const char* source, std::size_t n, char* destination, bool* malForme) {
    const std::string_view octets(source, n);
    char* sortie = destination;
    for (std::size_t i = 0; i < n;) {
        if (static_cast<unsigned char>(source[i]) < 0x80) {  // most bytes, at the cost of one test
            *sortie++ = source[i++];
            continue;
        }
        char32_t c = 0;
        const std::size_t longueur = LireUtf8(octets, i, c);
        if (longueur == 0) {
            if (malForme) *malForme = true;
            *sortie++ = kSubstitut;
            ++i;
            continue;
        }
        const auto o = c < 0x80 ? std::optional<unsigned char>(static_cast<unsigned char>(c)) : DepuisUnicode(c);
        *sortie++ = o ? static_cast<char>(*o) : kSubstitut;
        i += longueur;
    }
    return static_cast<std::size_t>(sortie - destination);
}

std::size_t DepuisUtf16EnPlace(char* octets, std::size_t n, bool grosBoutiste) {
    const auto unite = [&](std::size_t i) {
        const auto a = static_cast<unsigned char>(octets[i]);
        const auto b = static_cast<unsigned char>(octets[i + 1]);
        return static_cast<char32_t>(grosBoutiste ? (a << 8 | b) : (b << 8 | a));
    };
    std::size_t sortie = 0;
    std::size_t i = 0;
    for (; i + 1 < n; i += 2) {
        const char32_t u = unite(i);
        // The write index stays at most i / 2, so the writes never reach bytes not yet read.
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {  // most characters, the same in both
            octets[sortie++] = static_cast<char>(u);
            continue;
        }
        // A valid surrogate pair takes four bytes and gives one substitute byte.
        if (u >= 0xD800 && u <= 0xDBFF && i + 3 < n && unite(i + 2) >= 0xDC00 && unite(i + 2) <= 0xDFFF) {
            i += 2;  // beyond U+FFFF: never in the code page
            octets[sortie++] = kSubstitut;
            continue;
        }
        // A lone surrogate becomes a substitute without being looked up.
        const auto o = (u >= 0xD800 && u <= 0xDFFF) ? std::nullopt : DepuisUnicode(u);
        octets[sortie++] = o ? static_cast<char>(*o) : kSubstitut;
    }
    // An odd last byte becomes kSubstitut.
    if (i < n) octets[sortie++] = kSubstitut;
    return sortie;
}

std::string VersUtf8(std::string_view texte) {
    std::string r;
    r.reserve(texte.size() + texte.size() / 2);
    for (char ch : texte) {
        const char32_t c = kTable[static_cast<unsigned char>(ch)];
        if (c < 0x80) {
            r.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            r.push_back(static_cast<char>(0xC0 | (c >> 6)));
            r.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            r.push_back(static_cast<char>(0xE0 | (c >> 12)));
            r.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            r.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return r;
}

}  // namespace pendu

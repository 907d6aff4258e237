/*
 * Tests the Windows-1252 helpers: the byte to code point mapping and its inverse, round trips
 * through UTF-8, upper casing by the code page, UTF-8 validation, and UTF-8 decoding that
 * substitutes 0x1A for what the code page cannot hold.
 */
#include "Cp1252.h"

#include <gtest/gtest.h>

#include <set>

namespace pendu {
namespace {

// Bytes 0x81 and 0x9D have no assigned character in the code page and map to the C1 control with
// the same value, so every byte still has a code point.
TEST(Cp1252, MapsBytesToTheirCodePoints) {
    const struct {
        unsigned char octet;
        char32_t unicode;
    } cas[] = {
        {0x41, U'A'},      {0x80, U'\u20AC'}, {0x81, U'\u0081'}, {0x8C, U'\u0152'}, {0x95, U'\u2022'},
        {0x9A, U'\u0161'}, {0x9C, U'\u0153'}, {0x9D, U'\u009D'}, {0x9F, U'\u0178'}, {0xA0, U'\u00A0'},
        {0xC9, U'\u00C9'}, {0xE9, U'\u00E9'}, {0xFF, U'\u00FF'},
    };
    for (const auto& c : cas) {
        EXPECT_EQ(VersUnicode(c.octet), c.unicode) << std::hex << int(c.octet);
        EXPECT_EQ(DepuisUnicode(c.unicode), c.octet) << std::hex << int(c.octet);
    }
}

// The set checks that the 256 code points are all distinct, so the mapping can be inverted.
TEST(Cp1252, EveryByteRoundTripsThroughUnicodeAndUtf8) {
    std::string tous;
    std::set<char32_t> vus;
    for (int b = 0; b < 256; ++b) {
        tous.push_back(static_cast<char>(b));
        const char32_t u = VersUnicode(static_cast<unsigned char>(b));
        EXPECT_TRUE(vus.insert(u).second) << "two bytes share U+" << std::hex << std::uint32_t{u};
        EXPECT_EQ(DepuisUnicode(u), static_cast<unsigned char>(b)) << std::hex << b;
    }
    EXPECT_EQ(DepuisUnicode(VersUnicode(tous)), tous);
    EXPECT_TRUE(EstUtf8(VersUtf8(tous)));
    EXPECT_EQ(DepuisUtf8(VersUtf8(tous)), tous);
}

// U+0080, U+0085 and U+009F have no byte because the code page puts other characters at those
// positions. A string converts only if every one of its characters does.
TEST(Cp1252, CodePointsOutsideTheCodePageHaveNoByte) {
    for (char32_t c : {U'\u0080', U'\u0085', U'\u009F', U'\u0100', U'\u2028', U'\uFFFD', U'\U0001F600'}) {
        EXPECT_FALSE(DepuisUnicode(c).has_value()) << std::hex << std::uint32_t{c};
    }
    EXPECT_FALSE(DepuisUnicode(std::u32string_view(U"caf\u00E9 \u0100")).has_value());
    EXPECT_EQ(DepuisUnicode(std::u32string_view(U"\u0153uvre \u20AC")), Texte("\x9Cuvre \x80"));
}

// ÷ lies among the small letters but has no case. µ, ß, ª and ƒ have no capital in the code page.
// Capitals, digits, controls and punctuation stay as they are.
TEST(Cp1252, UpperCasesByTheCodePageRules) {
    const struct {
        unsigned char petite, capitale;
    } cas[] = {
        {'a', 'A'},   {'z', 'Z'},   {0xE0, 0xC0}, {0xE7, 0xC7}, {0xE9, 0xC9}, {0xFE, 0xDE},  // à ç é þ
        {0x9A, 0x8A}, {0x9C, 0x8C}, {0x9E, 0x8E}, {0xFF, 0x9F},                              // š œ ž ÿ
        {0xF7, 0xF7}, {0xB5, 0xB5}, {0xDF, 0xDF}, {0xAA, 0xAA}, {0x83, 0x83},                // ÷ µ ß ª ƒ stay
        {'A', 'A'},   {0xC9, 0xC9}, {'`', '`'},   {'{', '{'},   {0x95, 0x95},  {'1', '1'},  {0x1F, 0x1F},
    };
    for (const auto& c : cas) EXPECT_EQ(Majuscule(c.petite), c.capitale) << std::hex << int(c.petite);
    EXPECT_EQ(Majuscules("p\xE2t\xE9 de c\x9C" "ur, \xFF!"), Texte("P\xC2T\xC9 DE C\x8C" "UR, \x9F!"));
}

TEST(Cp1252, UpperCasingChangesExactlyTheSmallLettersAndIsIdempotent) {
    int changes = 0;
    for (int b = 0; b < 256; ++b) {
        const unsigned char m = Majuscule(static_cast<unsigned char>(b));
        if (m != b) ++changes;
        EXPECT_EQ(Majuscule(m), m) << std::hex << b;
    }
    // 0xE0 to 0xFE holds 31 bytes; leaving out ÷ gives 30.
    EXPECT_EQ(changes, 26 + 30 + 4);  // a-z, à-þ without ÷, and š œ ž ÿ
}

// Overlong forms, surrogates, code points above U+10FFFF and truncated sequences are all rejected.
TEST(Cp1252, RecognisesWellFormedUtf8Only) {
    const struct {
        const char* nom;
        std::string_view octets;
        bool utf8;
    } cas[] = {
        {"empty", "", true},
        {"ascii", "abc", true},
        {"e acute", "caf\xC3\xA9", true},
        {"euro, three bytes", "\xE2\x82\xAC", true},
        {"emoji, four bytes", "\xF0\x9F\x98\x80", true},
        {"windows-1252 e acute", "caf\xE9", false},
        {"lone continuation byte", "\x80", false},
        {"overlong slash", "\xC0\xAF", false},
        {"overlong three bytes", "\xE0\x80\xAF", false},
        {"surrogate", "\xED\xA0\x80", false},
        {"above U+10FFFF", "\xF4\x90\x80\x80", false},
        {"cut short at the end", "\xE2\x82", false},
        {"lead byte then ascii", "\xC3" "A", false},
    };
    for (const auto& c : cas) EXPECT_EQ(EstUtf8(c.octets), c.utf8) << c.nom;
}

// Each code point missing from the code page, and each byte of a malformed sequence, becomes one
// 0x1A. So "\xE2\x82z" gives two 0x1A bytes and keeps the z.
TEST(Cp1252, Utf8DecodingSubstitutesWhatTheCodePageLacks) {
    const struct {
        const char* nom;
        std::string_view utf8;
        Texte attendu;
    } cas[] = {
        {"accents and ligature", "\xC3\xA9t\xC3\xA9 \xC5\x93uf", "\xE9t\xE9 \x9Cuf"},
        {"euro and bullet", "\xE2\x82\xAC\xE2\x80\xA2", "\x80\x95"},
        {"emoji", "a\xF0\x9F\x98\x80z", "a\x1Az"},
        {"latin capital L with middle dot", "\xC4\xBF", "\x1A"},
        {"C1 control U+0085", "\xC2\x85", "\x1A"},
        {"stray windows-1252 byte", "a\xE9z", "a\x1Az"},
        {"truncated sequence keeps what follows", "\xE2\x82z", "\x1A\x1Az"},
    };
    for (const auto& c : cas) EXPECT_EQ(DepuisUtf8(c.utf8), c.attendu) << c.nom;
}

}  // namespace
}  // namespace pendu

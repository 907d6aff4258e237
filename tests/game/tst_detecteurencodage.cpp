/*
 * Checks that DetecteurEncodage reaches a verdict that depends only on the whole byte sequence,
 * never on how Ajouter received it. The first test runs each row whole, one byte per call, and at
 * every two-piece cut, and reads the verdict from Terminer. The second test checks what Ajouter
 * returns: whether later bytes could still change the verdict, which must stay false once it is
 * false.
 */
#include "DetecteurEncodage.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace pendu {
namespace {

using namespace std::string_view_literals;

// The rows give Windows-1252 unless a UTF-16 or UTF-8 byte-order mark opens the content, or the
// bytes before the first NUL hold at least one multi-byte sequence and are all valid UTF-8. A mark
// counts only at byte 0, and a UTF-8 mark wins even over invalid bytes after it.
const struct {
    const char* nom;
    std::string_view octets;
    Encodage attendu;
} kCas[] = {
    {"empty", "", Encodage::Windows1252},
    {"ASCII", "abc\r\ndef", Encodage::Windows1252},
    {"Windows-1252 accents", "caf\xE9\n\x9C" "uf", Encodage::Windows1252},
    {"UTF-8 accents", "caf\xC3\xA9\n\xC5\x93uf", Encodage::Utf8},
    {"UTF-8 BOM, ASCII after", "\xEF\xBB\xBF" "abc", Encodage::Utf8},
    {"UTF-8 BOM alone", "\xEF\xBB\xBF", Encodage::Utf8},
    {"UTF-8 BOM, bad bytes after", "\xEF\xBB\xBF" "a\xE9", Encodage::Utf8},
    {"four-byte sequence", "a\xF0\x9F\x98\x80" "b", Encodage::Utf8},
    {"one bad byte after good UTF-8", "\xC3\xA9\n\xE9", Encodage::Windows1252},
    {"truncated sequence at the end", "\xC3\xA9\xC3", Encodage::Windows1252},
    {"overlong", "\xC0\xAF", Encodage::Windows1252},
    {"surrogate", "\xED\xA0\x80", Encodage::Windows1252},
    {"above U+10FFFF", "\xF4\x90\x80\x80", Encodage::Windows1252},
    {"NUL ends the content: UTF-8 before it", "\xC3\xA9t\xC3\xA9\0\xFF"sv, Encodage::Utf8},
    {"NUL ends the content: nothing multi-byte before it", "abc\0\xC3\xA9"sv, Encodage::Windows1252},
    {"NUL inside a sequence", "\xC3\0"sv, Encodage::Windows1252},
    {"UTF-16 little-endian", "\xFF\xFE" "a\0"sv, Encodage::Utf16Petit},
    {"UTF-16 big-endian", "\xFE\xFF" "\0a"sv, Encodage::Utf16Gros},
    {"UTF-16 BOM alone", "\xFF\xFE", Encodage::Utf16Petit},
    {"UTF-16 BOM later is no BOM", "a\xFF\xFE", Encodage::Windows1252},
    {"one byte of a UTF-16 BOM", "\xFF", Encodage::Windows1252},
    {"start of a UTF-8 BOM", "\xEF\xBB", Encodage::Windows1252},
};

// The same bytes give the same encoding however they are cut, one byte at a time included.
TEST(DetecteurEncodage, FindsTheEncodingWhateverThePieces) {
    for (const auto& c : kCas) {
        DetecteurEncodage entier;
        entier.Ajouter(c.octets);
        EXPECT_EQ(entier.Terminer(), c.attendu) << c.nom;

        DetecteurEncodage octetParOctet;
        // Each call sees a one-byte view of a loop variable that is gone by the next call, so a
        // mark or sequence split across calls can only be judged from what the detector kept
        // itself.
        for (const char o : c.octets) octetParOctet.Ajouter({&o, 1});
        EXPECT_EQ(octetParOctet.Terminer(), c.attendu) << c.nom << ", byte by byte";

        // Cuts run from 1 to size − 1, so neither piece is empty. The six-byte row "UTF-8 BOM,
        // ASCII after" is cut at 1 to 5, and cuts 1 and 2 fall inside the mark.
        for (std::size_t coupure = 1; coupure < c.octets.size(); ++coupure) {
            DetecteurEncodage deux;
            deux.Ajouter(c.octets.substr(0, coupure));
            deux.Ajouter(c.octets.substr(coupure));
            EXPECT_EQ(deux.Terminer(), c.attendu) << c.nom << ", cut at " << coupure;
        }
    }
}

// A loader need not read the rest of a file once its encoding is known.
TEST(DetecteurEncodage, SaysWhenTheRestCannotChangeTheEncoding) {
    const struct {
        const char* nom;
        std::string_view octets;
        bool suite;  // whether more bytes could still change the encoding
    } cas[] = {
        {"ASCII so far", "abc", true},
        {"UTF-8 so far", "caf\xC3\xA9", true},
        {"half a sequence", "caf\xC3", true},
        {"a byte UTF-8 never has", "caf\xE9 ", false},
        {"a NUL", "abc\0def"sv, false},
        {"a UTF-8 BOM", "\xEF\xBB\xBF", false},
        {"a UTF-16 BOM", "\xFF\xFE" "a", false},
        {"two bytes that may begin a UTF-8 BOM", "\xEF\xBB", true},
    };
    for (const auto& c : cas) {
        DetecteurEncodage detecteur;
        EXPECT_EQ(detecteur.Ajouter(c.octets), c.suite) << c.nom;
        if (!c.suite) {
            // In "a byte UTF-8 never has", the space after byte 0xE9 already rules out UTF-8, so
            // the verdict is settled. A valid two-byte character added afterwards must not reopen
            // it.
            EXPECT_FALSE(detecteur.Ajouter("\xC3\xA9")) << c.nom;
        }
    }
}

}  // namespace
}  // namespace pendu

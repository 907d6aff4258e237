#include "LecteurSerie.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "ReferenceSerie.h"
#include "SerieEnMemoire.h"

namespace pendu {
namespace {

using namespace std::string_view_literals;
using Lignes = std::vector<Texte>;

// What the reader must keep: the file's lines cut whole, the playable ones.
Lignes Attendues(std::string_view contenu) {
    Lignes r;
    for (const auto& l : DecouperSerie(contenu)) {
        if (EntreeJouable(l)) r.push_back(l);
    }
    return r;
}

// The reader asking for pieces of `morceau` bytes, the source giving at most `donnes` at a time: its
// entries as their starts give them, each running to the LF after it.
Lignes Lire(std::string_view contenu, std::size_t morceau, std::size_t donnes = std::string::npos) {
    const LecteurSerie::Lecture lecture = LecteurSerie(morceau).Lire(SourceDe(std::string(contenu), donnes));
    if (lecture.issue != LecteurSerie::Issue::Lue) return {"(not read)"};
    const Texte texte(lecture.entrees.texte.get(), lecture.entrees.taille);
    Lignes r;
    std::size_t suivante = 0;
    for (const std::uint32_t debut : lecture.entrees.debuts) {
        if (debut != suivante) return {"(an entry does not start right after the one before)"};
        const std::size_t fin = texte.find('\n', debut);
        if (fin == Texte::npos) return {"(no LF after the last entry)"};
        r.push_back(texte.substr(debut, fin - debut));
        suivante = fin + 1;
    }
    if (suivante != texte.size()) return {"(bytes after the last entry)"};
    return r;
}

// Wherever the pieces of a file end (inside a CR LF, a UTF-8 or UTF-16 character, a byte-order
// mark, a long line), the reader keeps what the rules keep from the whole file.
TEST(LecteurSerie, KeepsWhatTheRulesKeepWhateverThePieces) {
    std::mt19937 alea(5);
    const std::string_view debuts[] = {"", "\xEF\xBB\xBF", "\xFF\xFE", "\xFE\xFF"};
    // Characters of each encoding, mostly letters and blanks, with line ends, doubtful bytes and a
    // rare NUL; a run of blanks makes long lines.
    const std::vector<std::string> alphabet8 = {"a", "b", " ", "\xC3\xA9", "\xC5\x93", "\xF0\x9F\x98\x80", "\r", "\n", "\r\n",
                                                "\x7F", "\xE9", std::string(300, ' '), std::string(1, '\0')};
    const std::vector<std::string> alphabet16 = {std::string("a\0", 2), std::string(" \0", 2), std::string("\xE9\0", 2),
                                                 std::string("\r\0", 2), std::string("\n\0", 2), std::string("\x3D\xD8\x00\xDE", 4),
                                                 std::string("\x00\xD8", 2), std::string(600, ' '), std::string(2, '\0')};
    for (int essai = 0; essai < 600; ++essai) {
        const std::string_view debut = debuts[essai % 4];
        const auto& alphabet = debut.size() == 2 ? alphabet16 : alphabet8;
        const bool gros = debut == "\xFE\xFF";
        std::string contenu(debut);
        const int n = std::uniform_int_distribution<int>(0, 120)(alea);
        for (int i = 0; i < n; ++i) {
            // The last two characters of each alphabet are rare.
            int k = std::uniform_int_distribution<int>(0, static_cast<int>(alphabet.size()) * 4)(alea);
            k = k < static_cast<int>(alphabet.size()) ? k : k % static_cast<int>(alphabet.size() - 2);
            std::string c = alphabet[static_cast<std::size_t>(k)];
            if (gros) {
                for (std::size_t j = 0; j + 1 < c.size(); j += 2) std::swap(c[j], c[j + 1]);
            }
            contenu += c;
        }
        if (essai % 7 == 0 && !contenu.empty()) contenu.pop_back();  // a truncated last character
        const Lignes attendu = Attendues(contenu);
        ASSERT_EQ(Lire(contenu, contenu.size() + 1), attendu) << "essai " << essai << ", whole";
        ASSERT_EQ(Lire(contenu, 1), attendu) << "essai " << essai << ", byte by byte";
        const std::size_t morceau = std::uniform_int_distribution<std::size_t>(1, 400)(alea);
        ASSERT_EQ(Lire(contenu, morceau), attendu) << "essai " << essai << ", in pieces of " << morceau;
        ASSERT_EQ(Lire(contenu, morceau, morceau / 3 + 1), attendu) << "essai " << essai << ", short reads";
    }
}

// Long lines are kept whole, however long, when a player can type them, and dropped whole when
// they hold a character no key types; the next line is read as usual.
TEST(LecteurSerie, KeepsLongLinesThatCanBePlayed) {
    const std::size_t grand = 3 * LecteurSerie::kMorceau + 17;
    const std::string blancs(grand, ' ');
    const std::string lettres(grand, 'x');
    const struct {
        const char* nom;
        std::string contenu;
        Lignes attendu;
    } cas[] = {
        {"blanks around a word", blancs + "pomme" + blancs + "\nfin", {blancs + "pomme" + blancs, "fin"}},
        {"letters longer than a piece, set aside", lettres + "\r\nfin", {"fin"}},
        {"a DEL far in blanks", "a" + blancs + "\x7F\nfin", {"fin"}},
        {"a tab far in letters", lettres + "\t\nfin", {"fin"}},
        {"the last line, with no line end", "debut\n" + lettres, {"debut"}},
        {"the last line, with no line end, played", "debut\n" + blancs + "fin", {"debut", blancs + "fin"}},
        {"20, 27 and 60 characters", "abcdefghijklmnopqrst\nqui vivra verra, dit-on bas\n" + std::string(60, 'z'),
         {"abcdefghijklmnopqrst", "qui vivra verra, dit-on bas", std::string(60, 'z')}},
    };
    for (const auto& c : cas) {
        EXPECT_EQ(Attendues(c.contenu), c.attendu) << c.nom << ": the rules themselves";
        for (const std::size_t morceau : {LecteurSerie::kMorceau, std::size_t{1000}, std::size_t{7}}) {
            EXPECT_EQ(Lire(c.contenu, morceau), c.attendu) << c.nom << ", pieces of " << morceau;
        }
    }
}

TEST(LecteurSerie, StopsAtTheFirstNul) {
    EXPECT_EQ(Lire("un\ndeux\0trois\nquatre\n"sv, 3), (Lignes{"un", "deux"}));
}

// The encoding is told from the whole content, whatever the pieces it came in.
enum class Enc { Windows1252, Utf8, Utf16Petit, Utf16Gros };

const struct {
    const char* nom;
    std::string_view octets;
    Enc attendu;
} kCas[] = {
    {"empty", "", Enc::Windows1252},
    {"ASCII", "abc\r\ndef", Enc::Windows1252},
    {"Windows-1252 accents", "caf\xE9\n\x9C" "uf", Enc::Windows1252},
    {"UTF-8 accents", "caf\xC3\xA9\n\xC5\x93uf", Enc::Utf8},
    {"UTF-8 BOM, ASCII after", "\xEF\xBB\xBF" "abc", Enc::Utf8},
    {"UTF-8 BOM alone", "\xEF\xBB\xBF", Enc::Utf8},
    {"UTF-8 BOM, bad bytes after", "\xEF\xBB\xBF" "a\xE9", Enc::Utf8},
    {"four-byte sequence", "a\xF0\x9F\x98\x80" "b", Enc::Utf8},
    {"one bad byte after good UTF-8", "\xC3\xA9\n\xE9", Enc::Windows1252},
    {"truncated sequence at the end", "\xC3\xA9\xC3", Enc::Windows1252},
    {"overlong", "\xC0\xAF", Enc::Windows1252},
    {"surrogate", "\xED\xA0\x80", Enc::Windows1252},
    {"above U+10FFFF", "\xF4\x90\x80\x80", Enc::Windows1252},
    {"NUL ends the content: UTF-8 before it", "\xC3\xA9t\xC3\xA9\0\xFF"sv, Enc::Utf8},
    {"NUL ends the content: nothing multi-byte before it", "abc\0\xC3\xA9"sv, Enc::Windows1252},
    {"NUL inside a sequence", "\xC3\0"sv, Enc::Windows1252},
    {"UTF-16 little-endian", "\xFF\xFE" "a\0"sv, Enc::Utf16Petit},
    {"UTF-16 big-endian", "\xFE\xFF" "\0a"sv, Enc::Utf16Gros},
    {"UTF-16 BOM alone", "\xFF\xFE", Enc::Utf16Petit},
    {"UTF-16 BOM later is no BOM", "a\xFF\xFE", Enc::Windows1252},
    {"one byte of a UTF-16 BOM", "\xFF", Enc::Windows1252},
    {"start of a UTF-8 BOM", "\xEF\xBB", Enc::Windows1252},
};

// The entries these bytes give in that encoding, decoded as plainly as can be.
Lignes DansEncodage(std::string_view octets, Enc encodage) {
    Texte texte(octets);
    switch (encodage) {
        case Enc::Windows1252: break;
        case Enc::Utf8: texte = DepuisUtf8(octets.substr(octets.starts_with("\xEF\xBB\xBF") ? 3 : 0)); break;
        case Enc::Utf16Petit:
        case Enc::Utf16Gros:
            texte = octets.substr(2);
            texte.resize(DepuisUtf16EnPlace(texte.data(), texte.size(), encodage == Enc::Utf16Gros));
            break;
    }
    Lignes r;
    for (const auto& l : DecouperLignes(texte))
        if (EntreeJouable(l)) r.push_back(l);
    return r;
}

TEST(LecteurSerie, TellsTheEncodingFromTheWholeContent) {
    for (const auto& c : kCas) {
        EXPECT_EQ(SerieEnUtf8(c.octets), c.attendu == Enc::Utf8) << c.nom << ": the rules themselves";
        for (const std::size_t morceau : {std::size_t{1}, std::size_t{2}, std::size_t{64}}) {
            EXPECT_EQ(Lire(c.octets, morceau), DansEncodage(c.octets, c.attendu)) << c.nom << ", pieces of " << morceau;
        }
    }
}

// A source that fails, or gives more than asked, is a file that cannot be read; one that goes on
// past the size limit is too large, whatever size it announced.
TEST(LecteurSerie, TellsAFailingOrEndlessSource) {
    const struct {
        const char* nom;
        std::uintmax_t annoncee;
        std::function<std::ptrdiff_t(char*, std::size_t)> lire;
        LecteurSerie::Issue attendue;
    } cas[] = {
        {"a read error", 10, [](char*, std::size_t) -> std::ptrdiff_t { return -1; }, LecteurSerie::Issue::Impossible},
        {"more bytes than asked", 10, [](char*, std::size_t n) -> std::ptrdiff_t { return static_cast<std::ptrdiff_t>(n) + 1; },
         LecteurSerie::Issue::Impossible},
        {"announced over the limit", kTailleMaxSerie + 1, [](char*, std::size_t) -> std::ptrdiff_t { return 0; },
         LecteurSerie::Issue::TropGros},
        {"endless, announced empty", 0,
         [](char* t, std::size_t n) -> std::ptrdiff_t {
             std::fill_n(t, n, 'a');
             return static_cast<std::ptrdiff_t>(n);
         },
         LecteurSerie::Issue::TropGros},
    };
    for (const auto& c : cas) {
        const LecteurSerie::Lecture lecture = LecteurSerie(std::size_t{1} << 20).Lire({c.annoncee, c.lire});
        EXPECT_EQ(lecture.issue, c.attendue) << c.nom;
        EXPECT_EQ(lecture.entrees.debuts.size(), 0u) << c.nom;
    }
}

}  // namespace
}  // namespace pendu

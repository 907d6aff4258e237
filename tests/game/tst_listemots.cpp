/*
 * Tests the loading of word series. The content is cut into lines, its encoding is chosen and
 * converted to Windows-1252, and each entry is judged playable or set aside; a ListeMots holds the
 * kept entries and removes them by index. Each cutter and the list are compared with a plain
 * model: a byte-by-byte line reader, a vector, or DecouperSerie plus EntreeJouable. They are
 * compared on fixed tables and on seeded random contents. The FichiersSerie fixture writes real
 * files into a fresh temporary folder per test, so Charger is tested on line ends, encodings,
 * sizes, permissions, special files and the wording of its error messages.
 */
#include "ListeMots.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "LecteurSerie.h"
#include "ReferenceSerie.h"
#include "SerieEnMemoire.h"

#ifndef _WIN32
#include "DansUnEnfant.h"
#endif

namespace pendu {
namespace {

using Lignes = std::vector<Texte>;

// A row of a table: a content and the entries it gives.
struct CasContenu {
    const char* nom;
    std::string_view contenu;
    // The entries in file order, duplicates included, as far as the function under test keeps
    // them.
    Lignes attendu;
};

TEST(DecouperLignes, FollowsTheLineRules) {
    using namespace std::string_view_literals;
    // The cutter keeps empty and blank lines; only playability, judged later, drops them. A NUL
    // ends the content at once, even right after a line end.
    const CasContenu cas[] = {
        {"empty file", "", {}},
        {"last line without a line end", "A", {"A"}},
        {"CR LF", "A\r\nB", {"A", "B"}},
        {"lone CR", "A\rB", {"A", "B"}},
        {"lone LF", "A\nB", {"A", "B"}},
        {"LF CR is two line ends", "A\n\rB", {"A", "", "B"}},
        {"CR CR LF", "A\r\r\nB", {"A", "", "B"}},
        {"a final line end adds nothing", "A\r\n", {"A"}},
        {"two final line ends add one empty entry", "A\n\n", {"A", ""}},
        {"a single line end is one empty entry", "\n", {""}},
        {"blank lines are entries", "\r\n   \r\n", {"", "   "}},
        {"entries are kept unchanged", "  pomme de  terre \ta", {"  pomme de  terre \ta"}},
        {"a line twice is two entries", "A\nA\n", {"A", "A"}},
        {"NUL ends the content", "A\nB\0C\nD"sv, {"A", "B"}},
        {"NUL first", "\0A\n"sv, {}},
        {"NUL right after a line end", "A\r\n\0\n"sv, {"A"}},
    };
    for (const auto& c : cas) EXPECT_EQ(DecouperLignes(c.contenu), c.attendu) << c.nom;
}

// The line rules read one byte at a time, as plainly as they are stated.
Lignes LignesDeReference(std::string_view contenu) {
    Lignes lignes;
    Texte courante;
    bool ouverte = false;
    // The loop stops at the first NUL, so nothing after it can add a line, even a complete one.
    for (std::size_t i = 0; i < contenu.size() && contenu[i] != '\0'; ++i) {
        const char c = contenu[i];
        // A CR or LF closes the current line even when it is empty, which is how "\n" alone gives
        // one empty entry.
        if (c == '\r' || c == '\n') {
            lignes.push_back(courante);
            courante.clear();
            ouverte = false;
            // Only a CR looks ahead, so CR LF counts as one line end while LF CR counts as two.
            if (c == '\r' && i + 1 < contenu.size() && contenu[i + 1] == '\n') ++i;
        } else {
            courante.push_back(c);
            ouverte = true;
        }
    }
    // A line is pushed at the end only if bytes came after the last line end. For "A\n\n" the two
    // LFs push "A" then "", and nothing else, which matches the table's two-final-line-ends row.
    if (ouverte) lignes.push_back(courante);
    return lignes;
}

// The cutter works on blocks of 64 bytes: line ends, CR LF pairs and NULs must be found wherever
// they fall, block boundaries included.
TEST(DecouperLignes, AgreesWithTheRulesWhereverTheLineEndsFall) {
    // A fixed seed makes every trial reproducible from the essai number printed on failure.
    std::mt19937 alea(2024);
    const char alphabet[] = {'a', 'b', ' ', '\xE9', '\r', '\n', '\r', '\n', '\0'};
    for (int essai = 0; essai < 3000; ++essai) {
        const std::size_t longueur = std::uniform_int_distribution<std::size_t>(0, 300)(alea);
        // Mostly letters, so that lines of all lengths occur; NULs are rare.
        const int lignesRares = std::uniform_int_distribution<int>(2, 40)(alea);
        std::string contenu;
        for (std::size_t i = 0; i < longueur; ++i) {
            // Values 0 to 3 pick alphabet[4..7], a CR or LF. The value 4 gives a NUL only on every
            // fifth trial and 'a' otherwise, and any other value picks a, b, blank or 0xE9 by its
            // remainder. With lignesRares at 2, draws run 0 to 20, so about one byte in five is a
            // line end.
            const int tirage = std::uniform_int_distribution<int>(0, lignesRares * 10)(alea);
            if (tirage < 4) contenu.push_back(alphabet[4 + tirage]);
            else if (tirage == 4 && essai % 5 == 0) contenu.push_back('\0');
            else contenu.push_back(alphabet[tirage % 4]);
        }
        ASSERT_EQ(DecouperLignes(contenu), LignesDeReference(contenu)) << "essai " << essai;
    }
    // With avant from 60 to 66, the CR LF pair moves across byte 64. At 63 the CR is byte 63 and
    // the LF byte 64, one in each block. The final lone CR closes the run of y's.
    for (std::size_t avant = 60; avant <= 66; ++avant) {  // a CR LF straddling the first block's end
        const std::string contenu = std::string(avant, 'x') + "\r\n" + std::string(70, 'y') + "\r";
        EXPECT_EQ(DecouperLignes(contenu), LignesDeReference(contenu)) << avant;
    }
}

TEST(DecouperSerie, ReadsUtf8AndConvertsItToWindows1252) {
    using namespace std::string_view_literals;
    const struct {
        const char* nom;
        std::string_view contenu;
        // What SerieEnUtf8 must say. It is false for UTF-16 rows too, so it only tells UTF-8
        // apart.
        bool utf8;
        Lignes attendu;
    } cas[] = {
        {"windows-1252 stays as it is", "caf\xE9\r\n\x9Cuf", false, {"caf\xE9", "\x9Cuf"}},
        {"ascii", "abc\ndef", false, {"abc", "def"}},
        {"valid UTF-8 with accents", "caf\xC3\xA9\n\xC5\x93uf\n", true, {"caf\xE9", "\x9Cuf"}},
        {"BOM with ascii only", "\xEF\xBB\xBF" "abc\r\ndef", true, {"abc", "def"}},
        {"BOM alone", "\xEF\xBB\xBF", true, {}},
        {"character the code page lacks", "\xE2\x9C\x93ok\nbon", true, {"\x1Aok", "bon"}},
        {"BOM then a stray byte", "\xEF\xBB\xBF" "a\xE9", true, {"a\x1A"}},
        {"one bad byte makes the whole file windows-1252", "\xC3\xA9\n\xE9", false, {"\xC3\xA9", "\xE9"}},
        {"bytes after a NUL do not count", "\xC3\xA9t\xC3\xA9\0\xFF"sv, true, {"\xE9t\xE9"}},
        {"bytes after a NUL cannot make it UTF-8", "\xE9\0\xC3\xA9"sv, false, {"\xE9"}},
        {"BOM only after the first line is not a BOM", "a\n\xEF\xBB\xBF" "b", true, {"a", "\x1A" "b"}},
        {"UTF-16 little-endian", "\xFF\xFE" "c\0a\0f\0\xE9\0\r\0\n\0S\x01u\0f\0"sv, false, {"caf\xE9", "\x9Cuf"}},
        {"UTF-16 big-endian", "\xFE\xFF" "\0c\0a\0f\0\xE9\0\n\x01S\0u\0f"sv, false, {"caf\xE9", "\x9Cuf"}},
        {"UTF-16 lone CR and LF", "\xFF\xFE" "a\0\r\0b\0\n\0\n\0c\0"sv, false, {"a", "b", "", "c"}},
        {"UTF-16 NUL character ends the content", "\xFF\xFE" "a\0\n\0b\0\0\0c\0"sv, false, {"a", "b"}},
        {"UTF-16 lacking characters", "\xFF\xFE" "\x13\x27" "a\0\n\0\x3D\xD8\x00\xDE\n\0\x00\xD8"sv, false,
         {"\x1A" "a", "\x1A", "\x1A"}},
        {"UTF-16 odd last byte", "\xFE\xFF" "\0a\0b\0"sv, false, {"ab\x1A"}},
        {"UTF-16 BOM alone", "\xFF\xFE", false, {}},
    };
    // Characters the code page lacks become 0x1A. In the row where a UTF-8 mark follows the first
    // line, those three bytes are a valid UTF-8 character the code page lacks, so they turn into
    // 0x1A before "b".
    for (const auto& c : cas) {
        EXPECT_EQ(SerieEnUtf8(c.contenu), c.utf8) << c.nom;
        EXPECT_EQ(DecouperSerie(c.contenu), c.attendu) << c.nom;
    }
}

// The playability of a loaded entry: what the draw could finish, judged once when the file is read.
const struct {
    // Shared by the playability test and the file test, which places each row between two playable
    // entries.
    const char* nom;
    std::string_view entree;
    // Playable means non-empty, not only blanks, and free of control bytes, tab, DEL, 0x1A and the
    // five undefined bytes 0x81, 0x8D, 0x8F, 0x90 and 0x9D. It also means at most 100 characters
    // once inner runs of blanks count as one and outer blanks not at all. The folded 100 row has
    // 99 letters with one inner run of 20 blanks, giving 99 + 1 = 100, so its leading and trailing
    // blanks cannot count.
    bool jouable;
} kJouables[] = {
    {"a word", "pomme", true},
    {"blanks around and inside", "  pomme  de  terre ", true},
    {"empty", "", false},
    {"blanks only", "    ", false},
    {"tab", "a\tb", false},
    {"control character", "\x01", false},
    {"character the code page lacks", "ok\x1A", false},
    {"DEL", "a\x7F" "b", false},
    {"undefined 0x81", "a\x81", false},
    {"undefined 0x8D", "a\x8D", false},
    {"undefined 0x8F", "a\x8F", false},
    {"undefined 0x90", "a\x90", false},
    {"undefined 0x9D", "a\x9D", false},
    {"defined bytes around them", "\x80\x82\x8C\x8E\x91\x9C\x9E\x9F\xA0\xFF", true},
    // Any length up to 100 characters once blanks are folded is played: the word field scrolls.
    {"19 letters", "abcdefghijklmnopqrs", true},
    {"20 letters", "abcdefghijklmnopqrst", true},
    {"27 characters", "qui vivra verra, dit-on bas", true},
    {"60 letters", "abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyzabcdefgh", true},
    {"20 once its blanks are folded", "abcdefghi     jklmnopqrs", true},
    {"60 letters and a DEL at the end", "abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyzabcdefgh\x7F", false},
    {"100 characters", std::string_view("abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuv"), true},
    {"101 characters", std::string_view("abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvw"), false},
    {"100 once a long run of blanks is folded", std::string_view("   abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyzabcdefghijklmnop                    qrstu   "), true},
    {"a DEL far in a long line of blanks", std::string_view("a                                                                     \x7F"), false},
};

TEST(EntreeJouable, SetsAsideWhatNoPlayerCouldFinish) {
    for (const auto& c : kJouables) EXPECT_EQ(EntreeJouable(c.entree), c.jouable) << c.nom;
}

// A reference model: the list must behave like a vector erased in place.
TEST(ListeMots, RemovesByIndexKeepingFileOrder) {
    // Sizes sit on each side of 64 and 128, and the empty list checks that the loop body never
    // runs.
    std::mt19937 alea(7);
    for (int taille : {0, 1, 2, 3, 63, 64, 65, 128, 129, 1000}) {
        Lignes modele;
        for (int i = 0; i < taille; ++i) modele.push_back("mot" + std::to_string(i));
        ListeMots liste;
        Remplir(liste, modele);
        while (!modele.empty()) {
            ASSERT_EQ(liste.Nombre(), static_cast<int>(modele.size()));
            // Every remaining entry is compared after each removal, so order is checked, not just
            // the count.
            for (int i = 0; i < liste.Nombre(); ++i) ASSERT_EQ(liste.Vue(i), modele[i]) << taille;
            const int index = std::uniform_int_distribution<int>(0, liste.Nombre() - 1)(alea);
            liste.Retirer(index);
            // erase shifts later entries down by one, so the list must renumber them the same way.
            modele.erase(modele.begin() + index);
        }
        EXPECT_EQ(liste.Nombre(), 0);
    }
}

TEST(ListeMots, RejectsIndexesOutsideTheList) {
    ListeMots liste;
    // Vue and Retirer throw std::out_of_range for an index below 0 or at or above Nombre().
    EXPECT_THROW(liste.Vue(0), std::out_of_range);
    Remplir(liste, {"A", "B"});
    liste.Retirer(1);
    EXPECT_THROW(liste.Vue(1), std::out_of_range);
    EXPECT_THROW(liste.Vue(-1), std::out_of_range);
    EXPECT_THROW(liste.Retirer(1), std::out_of_range);
    // The rejected Retirer left the list as it was: one entry, "A".
    EXPECT_EQ(liste.Nombre(), 1);
    EXPECT_EQ(liste.Vue(0), "A");
    // Refilling with nothing empties the list, after which even index 0 is out of range.
    Remplir(liste, {});
    EXPECT_EQ(liste.Nombre(), 0);
    EXPECT_THROW(liste.Retirer(0), std::out_of_range);
}

class FichiersSerie : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device hasard;
        // Each test gets its own folder named by a random number. create_directory returns false
        // if that folder already exists, so a clash fails the test instead of sharing files.
        m_dossier = std::filesystem::temp_directory_path() / ("pendu-series-" + std::to_string(hasard()));
        ASSERT_TRUE(std::filesystem::create_directory(m_dossier)) << m_dossier;
    }
    void TearDown() override { std::filesystem::remove_all(m_dossier); }

    std::filesystem::path Ecrire(const std::string& nom, std::string_view contenu) {
        const auto chemin = m_dossier / nom;
        // Binary mode writes CR LF and NUL bytes exactly as given, since text mode on Windows
        // would turn '\n' into CR LF. The temporary stream closes at the end of the statement, so
        // the bytes are on disk before Charger opens the file.
        std::ofstream(chemin, std::ios::binary).write(contenu.data(), static_cast<std::streamsize>(contenu.size()));
        return chemin;
    }
    static Lignes Entrees(const ListeMots& liste) { return pendu::Entrees(liste); }

    std::filesystem::path m_dossier;
};

TEST_F(FichiersSerie, EveryKindOfLineEndGivesTheSameEntries) {
    const Lignes lignes = {"pomme", "", "  de  terre ", "\xE9t\xE9"};
    // The empty line is dropped because an empty entry is unplayable, whatever the line end.
    const Lignes attendu = {"pomme", "  de  terre ", "\xE9t\xE9"};  // the empty one is set aside
    for (const char* fin : {"\r\n", "\r", "\n"}) {
        std::string contenu;
        for (const auto& e : lignes) contenu += e + fin;
        ListeMots liste;
        EXPECT_EQ(liste.Charger(Ecrire("fin.pdu", contenu)), std::nullopt);
        // For "\r", fin[1] is the string's terminating NUL and prints as 0.
        EXPECT_EQ(Entrees(liste), attendu) << "line end " << int(fin[0]) << " " << int(fin[1]);
    }
}

TEST_F(FichiersSerie, UnplayableEntriesAreSetAsideWhenTheFileIsRead) {
    // Each entry of the table between two playable ones, starting at several offsets in the cutter's
    // blocks of 64 bytes.
    for (const auto& c : kJouables) {
        // avant is decalage blanks then "x", itself a playable entry, so the tested entry starts
        // at decalage + 3. For example, 30 puts it at byte 33.
        for (std::size_t decalage : {0, 1, 30, 62, 63, 64, 100}) {
            const std::string avant = std::string(decalage, ' ') + "x";
            ListeMots liste;
            ASSERT_EQ(liste.Charger(Ecrire("t.pdu", avant + "\r\n" + Texte(c.entree) + "\r\nfin")), std::nullopt);
            EXPECT_EQ(Entrees(liste), (c.jouable ? Lignes{avant, Texte(c.entree), "fin"} : Lignes{avant, "fin"}))
                << c.nom << " after " << decalage;
            // The same entry last, without a line end.
            ASSERT_EQ(liste.Charger(Ecrire("t.pdu", avant + "\n" + Texte(c.entree))), std::nullopt);
            EXPECT_EQ(Entrees(liste), (c.jouable ? Lignes{avant, Texte(c.entree)} : Lignes{avant}))
                << c.nom << " last, after " << decalage;
        }
    }
}

// The loader judges the entries from blocks of 64 bytes: it must keep what the line rules and
// EntreeJouable keep, wherever line ends, blanks, doubtful bytes and NULs fall.
TEST_F(FichiersSerie, KeepsWhatTheRulesKeepWhereverTheBytesFall) {
    std::mt19937 alea(11);
    const char alphabet[] = {'a', 'b', ' ', ' ', '\xE9', '\x9C', '\x7F', '\x81', '\t', '\r', '\n', '\0'};
    for (int essai = 0; essai < 400; ++essai) {
        const std::size_t longueur = std::uniform_int_distribution<std::size_t>(0, 400)(alea);
        const int rares = std::uniform_int_distribution<int>(1, 30)(alea);
        std::string contenu;
        for (std::size_t i = 0; i < longueur; ++i) {
            // Draws below 8 pick alphabet[4..11]: 0xE9, 0x9C, DEL, 0x81, tab, CR, LF or NUL. Other
            // draws pick a, b or a blank by their remainder. With rares at 1, draws run 0 to 12
            // and 8 of the 13 values are rare bytes, so every trial may hold a NUL.
            const int tirage = std::uniform_int_distribution<int>(0, 4 * rares + 8)(alea);
            contenu.push_back(tirage < 8 ? alphabet[4 + tirage] : alphabet[tirage % 4]);
        }
        Lignes attendu;
        // The expected entries come from the same rules applied to the whole content at once.
        for (const auto& l : DecouperSerie(contenu))
            if (EntreeJouable(l)) attendu.push_back(l);
        ListeMots liste;
        ASSERT_EQ(liste.Charger(Ecrire("h.pdu", contenu)), std::nullopt);
        ASSERT_EQ(Entrees(liste), attendu) << "essai " << essai;
    }
}

TEST_F(FichiersSerie, ReadsEveryEncodingAndKeepsThePlayableEntries) {
    using namespace std::string_view_literals;
    const CasContenu cas[] = {
        {"empty file", "", {}},
        {"blank lines only", "   \r\n\r\n  ", {}},
        {"Windows-1252", "caf\xE9\r\n\r\n\x9Cuf\r\n", {"caf\xE9", "\x9Cuf"}},
        {"UTF-8", "caf\xC3\xA9\n\n\xC5\x93uf\n", {"caf\xE9", "\x9Cuf"}},
        {"UTF-8 with a BOM", "\xEF\xBB\xBF" "caf\xC3\xA9\r\n\xE2\x9C\x93\r\nok", {"caf\xE9", "ok"}},
        {"UTF-16 little-endian", "\xFF\xFE" "c\0a\0f\0\xE9\0\r\0\n\0\r\0\n\0S\x01u\0f\0\r\0\n\0"sv,
         {"caf\xE9", "\x9Cuf"}},
        {"UTF-16 big-endian", "\xFE\xFF" "\0c\0a\0f\0\xE9\0\r\0\n\x01S\0u\0f"sv, {"caf\xE9", "\x9Cuf"}},
        {"UTF-16 with lacking characters", "\xFF\xFE" "o\0k\0\n\0\x13\x27\n\0\x3D\xD8\x00\xDE\n\0\x00\xD8\n\0\x7F\0"sv,
         {"ok"}},
        {"UTF-16 NUL character", "\xFF\xFE" "a\0\n\0b\0\0\0c\0"sv, {"a", "b"}},
        {"invalid in UTF-8 and no BOM: Windows-1252", "\xC3\xA9t\xC3\xA9\n\xE9t\xE9", {"\xC3\xA9t\xC3\xA9", "\xE9t\xE9"}},
        {"UTF-16 BOM bytes after the start are Windows-1252", "a\n\xFF\xFE" "b\0", {"a", "\xFF\xFE" "b"}},
    };
    for (const auto& c : cas) {
        ListeMots liste;
        // The list starts with "avant", so each row also shows that a successful Charger replaces
        // it. The empty file leaves no entry at all.
        Remplir(liste, {"avant"});
        EXPECT_EQ(liste.Charger(Ecrire("e.pdu", c.contenu)), std::nullopt) << c.nom;
        EXPECT_EQ(Entrees(liste), c.attendu) << c.nom;
    }
}

// Files of several pieces, where what tells the encoding comes late or at the very end: the loader
// first reads what looks like UTF-8 as UTF-8, and must end with what the rules give from the whole file.
TEST_F(FichiersSerie, ReadsLargeFilesInTheEncodingTheirLastBytesTell) {
    using namespace std::string_literals;
    std::string ascii;
    while (ascii.size() < 3 * LecteurSerie::kMorceau) ascii += "pomme\r\npoire\n";
    std::string utf16 = "\xFF\xFE";
    // A 0 after each ASCII byte spells the same text in UTF-16 little-endian, after the mark FF
    // FE.
    for (const char c : ascii) utf16 += std::string{c, '\0'};
    const struct {
        const char* nom;
        std::string contenu;
    } cas[] = {
        {"ASCII, then Windows-1252", ascii + "caf\xE9\n"},
        {"ASCII, then UTF-8", ascii + "caf\xC3\xA9\n"},
        {"UTF-8 first, then Windows-1252", "\xC3\xA9t\xC3\xA9\n" + ascii + "\xE9t\xE9"},
        {"ASCII, then a character cut short", ascii + "caf\xC3"},
        {"UTF-8, then a NUL, then Windows-1252", "\xC3\xA9t\xC3\xA9\n" + ascii + "fin"s + '\0' + "\xE9\n"},
        {"UTF-16", utf16 + "\xE9\0"s},
        {"UTF-16 BOM alone", "\xFE\xFF"},
        {"UTF-8 BOM, then Windows-1252", "\xEF\xBB\xBF" + ascii + "\xE9t\xE9"},
    };
    for (const auto& c : cas) {
        Lignes attendu;
        // The expected entries are what the rules give from the whole file, whatever the loader
        // guessed first.
        for (const auto& l : DecouperSerie(c.contenu))
            if (EntreeJouable(l)) attendu.push_back(l);
        ListeMots liste;
        ASSERT_EQ(liste.Charger(Ecrire("grand.pdu", c.contenu)), std::nullopt) << c.nom;
        EXPECT_EQ(Entrees(liste), attendu) << c.nom;
    }
}

TEST_F(FichiersSerie, ReloadingRestoresEveryEntry) {
    const auto chemin = Ecrire("fruits.pdu", "pomme\npoire\nkiwi\n");
    ListeMots liste;
    ASSERT_EQ(liste.Charger(chemin), std::nullopt);
    // Both removals happen before the reload, which must bring back all three entries in file
    // order.
    liste.Retirer(1);
    liste.Retirer(0);
    ASSERT_EQ(liste.Charger(chemin), std::nullopt);
    EXPECT_EQ(Entrees(liste), (Lignes{"pomme", "poire", "kiwi"}));
}

// A Windows folder holds no named pipe.
#ifdef _WIN32
constexpr bool kTubesNommes = false;
bool CreerTube(const std::filesystem::path&) { return false; }
#else
constexpr bool kTubesNommes = true;
// mkfifo returns 0 on success. Mode 0600 lets only the owner read and write the pipe.
bool CreerTube(const std::filesystem::path& chemin) { return ::mkfifo(chemin.c_str(), 0600) == 0; }
#endif

TEST_F(FichiersSerie, AFileThatCannotBeReadLeavesTheListAsItWas) {
    std::filesystem::create_directory(m_dossier / "dossier.pdu");
    // The paths are a missing file, a folder and a file in a missing folder, plus a named pipe
    // where the system has them.
    std::vector<std::filesystem::path> chemins = {m_dossier / "absent.pdu", m_dossier / "dossier.pdu",
                                                  m_dossier / "absent" / "mots.pdu"};
    // A pipe would keep a reader waiting for a writer that never comes.
    if (kTubesNommes) {
        const auto tube = m_dossier / "tube.pdu";
        ASSERT_TRUE(CreerTube(tube));
        chemins.push_back(tube);
    }
    for (const auto& chemin : chemins) {
        ListeMots liste;
        Remplir(liste, {"A", "B"});
        // Removing "A" makes the list differ from what Remplir gave, so the check below shows a
        // failed load keeps the current entries rather than restoring older ones.
        liste.Retirer(0);
        const auto erreur = liste.Charger(chemin);
        ASSERT_TRUE(erreur.has_value()) << chemin;
        EXPECT_EQ(*erreur, "Impossible d'ouvrir le fichier " + chemin.string() + ".");
        EXPECT_EQ(Entrees(liste), Lignes{"B"}) << chemin;
    }
}

TEST_F(FichiersSerie, AFileOverTheSizeLimitIsReportedAsSuch) {
    const auto enorme = Ecrire("enorme.pdu", "mot\n");
    // The file is one byte over kTailleMaxSerie.
    std::filesystem::resize_file(enorme, kTailleMaxSerie + 1);  // sparse: costs no disk
    ListeMots liste;
    Remplir(liste, {"A", "B"});
    const auto erreur = liste.Charger(enorme);
    ASSERT_TRUE(erreur.has_value());
    // The limit in the message is 64 × 1 048 576 = 67 108 864 bytes. The message itself is in
    // Windows-1252, hence byte 0xE9 for the accents.
    EXPECT_EQ(*erreur, "Le fichier " + enorme.string() +
                           " est trop gros : une s\xE9rie de mots ne peut pas d\xE9passer 64 Mo (67 108 864 octets).");
    EXPECT_EQ(Entrees(liste), (Lignes{"A", "B"}));
}

TEST_F(FichiersSerie, AFileOfTheLargestSizeIsRead) {
    const auto chemin = Ecrire("limite.pdu", "mot\n");
    std::filesystem::resize_file(chemin, kTailleMaxSerie);  // the rest reads as NULs
    ListeMots liste;
    // A file of exactly kTailleMaxSerie bytes is accepted. The zero bytes after "mot\n" start with
    // a NUL that ends the content, so only "mot" is kept.
    EXPECT_EQ(liste.Charger(chemin), std::nullopt);
    EXPECT_EQ(Entrees(liste), Lignes{"mot"});
}

#ifndef _WIN32
// What Charger says of this path when another user asks: the message, or "" when it loads.
// CI runs as root, who reads every file, so the reader is then the unprivileged user nobody.
std::optional<std::string> ChargerCommeAutreUtilisateur(const std::filesystem::path& chemin) {
    // The load runs in a child process so that dropping privileges does not affect the test
    // process.
    const auto fin = enfant::DansUnEnfant([&] {
        // As root, supplementary groups and the group ids are dropped before the user id, because
        // after setresuid to 65534 the process could no longer change its groups. If any step
        // fails, the child exits with status 2.
        if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setresgid(65534, 65534, 65534) != 0 ||
                                 ::setresuid(65534, 65534, 65534) != 0))
            ::_exit(2);
        ListeMots liste;
        return liste.Charger(chemin).value_or("");
    });
    // A child that did not exit normally with status 0 gives nullopt, which matches neither
    // expected value below. A successful load is reported as "" through value_or.
    if (!fin || !WIFEXITED(fin->statut) || WEXITSTATUS(fin->statut) != 0) return std::nullopt;
    return fin->texte;
}

TEST_F(FichiersSerie, AFileThatAnotherUserMayNotReadIsReported) {
    // The folder is open to all, the file to its owner only.
    std::filesystem::permissions(m_dossier, std::filesystem::perms::owner_all | std::filesystem::perms::others_exec |
                                               std::filesystem::perms::group_exec);
    const auto secret = Ecrire("secret.pdu", "A\n");
    const auto ouvert = Ecrire("ouvert.pdu", "A\n");
    std::filesystem::permissions(secret, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    std::filesystem::permissions(ouvert, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                                             std::filesystem::perms::others_read);
    // Without root, the child keeps the test's own user, who owns secret. All permission bits are
    // removed so that even the owner cannot read it.
    if (::geteuid() != 0) std::filesystem::permissions(secret, std::filesystem::perms::none);

    // The same reader loads a file it may read: the refusal below comes from the permissions alone.
    EXPECT_EQ(ChargerCommeAutreUtilisateur(ouvert), std::optional<std::string>(""));
    EXPECT_EQ(ChargerCommeAutreUtilisateur(secret),
              std::optional<std::string>("Impossible d'ouvrir le fichier " + secret.string() + "."));
}

#endif

// A one-character string holding '/' or '\\', depending on the platform.
const std::string kSeparateur(1, static_cast<char>(std::filesystem::path::preferred_separator));

// A file name from UTF-8, whatever the system's own encoding of names.
std::filesystem::path NomUtf8(std::string_view utf8) { return std::u8string(utf8.begin(), utf8.end()); }

// A name the system allows and that no UTF-8 can spell: Latin-1 bytes, or UTF-16 with lone surrogates.
#ifdef _WIN32
const std::filesystem::path kNomMalForme = L"\xD800t\xDC00.pdu";
#else
// Lone bytes 0xE9 between ASCII bytes are not valid UTF-8, though a POSIX file name may hold them.
const std::filesystem::path kNomMalForme = "\xE9t\xE9.pdu";
#endif

// None of these files exist, so each Charger fails and its message shows the path converted to
// Windows-1252.
TEST_F(FichiersSerie, TheMessageShowsThePathInWindows1252) {
    const struct {
        const char* nom;
        std::filesystem::path fichier;
        Texte dansMessage;
    } cas[] = {
        {"accented name", NomUtf8("\xC3\xA9t\xC3\xA9.pdu"), "\xE9t\xE9.pdu."},
        {"character the code page lacks", NomUtf8("\xE6\x97\xA5.pdu"), "?.pdu."},
        {"character beyond 16 bits", NomUtf8("\xF0\x9F\x98\x80.pdu"), "?.pdu."},
        {"name that is not UTF-8", kNomMalForme, "?t?.pdu."},
        {"control character", NomUtf8("a\tb.pdu"), "a?b.pdu."},
    };
    for (const auto& c : cas) {
        ListeMots liste;
        const auto erreur = liste.Charger(m_dossier / c.fichier);
        ASSERT_TRUE(erreur.has_value()) << c.nom;
        // Only the start, up to the separator, and the end after it are compared, so the temporary
        // folder's own name never has to convert cleanly.
        EXPECT_TRUE(erreur->starts_with("Impossible d'ouvrir le fichier " + m_dossier.string() + kSeparateur)) << c.nom;
        // Each character that cannot be shown becomes one '?'. That covers a character the code
        // page lacks, one beyond 16 bits, a control character, and each unit of the malformed name
        // that cannot be read.
        EXPECT_TRUE(erreur->ends_with(kSeparateur + c.dansMessage)) << c.nom << ": " << *erreur;
    }
}

TEST(NomSerie, DropsTheLastExtensionOnly) {
    const struct {
        std::string_view fichier, nom;
    } cas[] = {
        {"a.b.pdu", "a.b"}, {"Fruits.pdu", "Fruits"}, {"CAPITALES.PDU", "CAPITALES"},
        {"sans", "sans"},   {".pdu", ""},             {"fin.", "fin"},
        {"dossier.x/mots", "dossier.x/mots"},
    };
    // Only the final extension goes, in any case, and a lone final dot goes too. A dot in a folder
    // part, as in "dossier.x/mots", is no extension, and ".pdu" leaves an empty name.
    for (const auto& c : cas) EXPECT_EQ(NomSerie(c.fichier), c.nom) << c.fichier;
}

}  // namespace
}  // namespace pendu

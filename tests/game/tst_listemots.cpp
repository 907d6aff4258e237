#include "ListeMots.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <random>

namespace pendu {
namespace {

using Lignes = std::vector<Texte>;

TEST(DecouperLignes, FollowsTheLineRules) {
    using namespace std::string_view_literals;
    const struct {
        const char* nom;
        std::string_view contenu;
        Lignes attendu;
    } cas[] = {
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
    for (std::size_t i = 0; i < contenu.size() && contenu[i] != '\0'; ++i) {
        const char c = contenu[i];
        if (c == '\r' || c == '\n') {
            lignes.push_back(courante);
            courante.clear();
            ouverte = false;
            if (c == '\r' && i + 1 < contenu.size() && contenu[i + 1] == '\n') ++i;
        } else {
            courante.push_back(c);
            ouverte = true;
        }
    }
    if (ouverte) lignes.push_back(courante);
    return lignes;
}

// The cutter works on blocks of 64 bytes: line ends, CR LF pairs and NULs must be found wherever
// they fall, block boundaries included.
TEST(DecouperLignes, AgreesWithTheRulesWhereverTheLineEndsFall) {
    std::mt19937 alea(2024);
    const char alphabet[] = {'a', 'b', ' ', '\xE9', '\r', '\n', '\r', '\n', '\0'};
    for (int essai = 0; essai < 3000; ++essai) {
        const std::size_t longueur = std::uniform_int_distribution<std::size_t>(0, 300)(alea);
        // Mostly letters, so that lines of all lengths occur; NULs are rare.
        const int lignesRares = std::uniform_int_distribution<int>(2, 40)(alea);
        std::string contenu;
        for (std::size_t i = 0; i < longueur; ++i) {
            const int tirage = std::uniform_int_distribution<int>(0, lignesRares * 10)(alea);
            if (tirage < 4) contenu.push_back(alphabet[4 + tirage]);
            else if (tirage == 4 && essai % 5 == 0) contenu.push_back('\0');
            else contenu.push_back(alphabet[tirage % 4]);
        }
        ASSERT_EQ(DecouperLignes(contenu), LignesDeReference(contenu)) << "essai " << essai;
    }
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
    };
    for (const auto& c : cas) {
        EXPECT_EQ(SerieEnUtf8(c.contenu), c.utf8) << c.nom;
        EXPECT_EQ(DecouperSerie(c.contenu), c.attendu) << c.nom;
    }
}

// A reference model: the list must behave like a vector erased in place.
TEST(ListeMots, DeletesByIndexKeepingFileOrder) {
    std::mt19937 alea(7);
    for (int taille : {0, 1, 2, 3, 63, 64, 65, 128, 129, 1000}) {
        Lignes modele;
        for (int i = 0; i < taille; ++i) modele.push_back("mot" + std::to_string(i));
        ListeMots liste;
        liste.Assign(modele);
        while (!modele.empty()) {
            ASSERT_EQ(liste.Count(), static_cast<int>(modele.size()));
            for (int i = 0; i < liste.Count(); ++i) ASSERT_EQ(liste.Item(i), modele[i]) << taille;
            const int index = std::uniform_int_distribution<int>(0, liste.Count() - 1)(alea);
            liste.Delete(index);
            modele.erase(modele.begin() + index);
        }
        EXPECT_EQ(liste.Count(), 0);
    }
}

TEST(ListeMots, RejectsIndexesOutsideTheList) {
    ListeMots liste;
    EXPECT_THROW(liste.Item(0), std::out_of_range);
    liste.Assign({"A", "B"});
    liste.Delete(1);
    EXPECT_THROW(liste.Item(1), std::out_of_range);
    EXPECT_THROW(liste.Item(-1), std::out_of_range);
    EXPECT_THROW(liste.Delete(1), std::out_of_range);
    EXPECT_EQ(liste.Count(), 1);
    liste.Clear();
    EXPECT_EQ(liste.Count(), 0);
}

class FichiersSerie : public ::testing::Test {
protected:
    void SetUp() override {
        char modele[] = "/tmp/pendu-series-XXXXXX";
        ASSERT_NE(::mkdtemp(modele), nullptr);
        dossier_ = modele;
    }
    void TearDown() override { std::filesystem::remove_all(dossier_); }

    std::filesystem::path Ecrire(const std::string& nom, std::string_view contenu) {
        const auto chemin = dossier_ / nom;
        std::ofstream(chemin, std::ios::binary).write(contenu.data(), static_cast<std::streamsize>(contenu.size()));
        return chemin;
    }
    static Lignes Entrees(const ListeMots& liste) {
        Lignes r;
        for (int i = 0; i < liste.Count(); ++i) r.push_back(liste.Item(i));
        return r;
    }

    std::filesystem::path dossier_;
};

TEST_F(FichiersSerie, EveryKindOfLineEndGivesTheSameEntries) {
    const Lignes attendu = {"pomme", "", "  de  terre ", "\xE9t\xE9"};
    for (const char* fin : {"\r\n", "\r", "\n"}) {
        std::string contenu;
        for (const auto& e : attendu) contenu += e + fin;
        ListeMots liste;
        EXPECT_EQ(liste.LoadFromFile(Ecrire("fin.pdu", contenu)), std::nullopt);
        EXPECT_EQ(Entrees(liste), attendu) << "line end " << int(fin[0]) << " " << int(fin[1]);
    }
}

TEST_F(FichiersSerie, ReloadingRestoresEveryEntry) {
    const auto chemin = Ecrire("fruits.pdu", "pomme\npoire\nkiwi\n");
    ListeMots liste;
    ASSERT_EQ(liste.LoadFromFile(chemin), std::nullopt);
    liste.Delete(1);
    liste.Delete(0);
    ASSERT_EQ(liste.LoadFromFile(chemin), std::nullopt);
    EXPECT_EQ(Entrees(liste), (Lignes{"pomme", "poire", "kiwi"}));
}

TEST_F(FichiersSerie, AFileThatCannotBeReadLeavesTheListAsItWas) {
    std::filesystem::create_directory(dossier_ / "dossier.pdu");
    const auto fifo = dossier_ / "tube.pdu";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const auto enorme = Ecrire("enorme.pdu", "");
    std::filesystem::resize_file(enorme, TailleMaxSerie + 1);  // sparse: costs no disk

    const std::filesystem::path chemins[] = {dossier_ / "absent.pdu", dossier_ / "dossier.pdu", fifo, enorme,
                                             dossier_ / "absent" / "mots.pdu"};
    for (const auto& chemin : chemins) {
        ListeMots liste;
        liste.Assign({"A", "B"});
        liste.Delete(0);
        const auto erreur = liste.LoadFromFile(chemin);
        ASSERT_TRUE(erreur.has_value()) << chemin;
        EXPECT_EQ(*erreur, "Impossible d'ouvrir le fichier " + chemin.string() + ".");
        EXPECT_EQ(Entrees(liste), Lignes{"B"}) << chemin;
    }
}

TEST_F(FichiersSerie, AFileOfTheLargestSizeIsRead) {
    const auto chemin = Ecrire("limite.pdu", "mot\n");
    std::filesystem::resize_file(chemin, TailleMaxSerie);  // the rest reads as NULs
    ListeMots liste;
    EXPECT_EQ(liste.LoadFromFile(chemin), std::nullopt);
    EXPECT_EQ(Entrees(liste), Lignes{"mot"});
}

TEST_F(FichiersSerie, AnUnreadableFileIsReported) {
    if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
    const auto chemin = Ecrire("secret.pdu", "A\n");
    std::filesystem::permissions(chemin, std::filesystem::perms::none);
    ListeMots liste;
    EXPECT_TRUE(liste.LoadFromFile(chemin).has_value());
}

TEST_F(FichiersSerie, TheMessageShowsThePathInWindows1252) {
    const struct {
        const char* nom;
        std::string fichier;
        Texte dansMessage;
    } cas[] = {
        {"accented name", "\xC3\xA9t\xC3\xA9.pdu", "\xE9t\xE9.pdu."},
        {"character the code page lacks", "\xE6\x97\xA5.pdu", "?.pdu."},
        {"name that is not UTF-8", "\xE9t\xE9.pdu", "?t?.pdu."},
        {"control character", "a\tb.pdu", "a?b.pdu."},
    };
    for (const auto& c : cas) {
        ListeMots liste;
        const auto erreur = liste.LoadFromFile(dossier_ / c.fichier);
        ASSERT_TRUE(erreur.has_value()) << c.nom;
        EXPECT_TRUE(erreur->starts_with("Impossible d'ouvrir le fichier " + dossier_.string() + "/")) << c.nom;
        EXPECT_TRUE(erreur->ends_with("/" + c.dansMessage)) << c.nom << ": " << *erreur;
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
    for (const auto& c : cas) EXPECT_EQ(NomSerie(c.fichier), c.nom) << c.fichier;
}

}  // namespace
}  // namespace pendu

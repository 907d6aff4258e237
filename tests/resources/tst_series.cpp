// The word series that lie beside the built game, read the way the game reads them: every series of
// the source folder is there, and every entry is playable with a French keyboard and short enough
// for the displayed-word field to show it whole.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "Commune.h"
#include "Cp1252.h"
#include "ListeMots.h"
#include "ReferenceSerie.h"

namespace fs = std::filesystem;

namespace {

fs::path Dossier(const char* variable, const char* parDefaut)
{
    const char* d = std::getenv(variable);
    return fs::path(d ? d : parDefaut);
}

// The built game's folder, where the player's copy of every shipped file lies.
fs::path DossierJeu() { return Dossier("PENDU_RUNTIME_DIR", PENDU_RUNTIME_DIR); }

std::vector<fs::path> SeriesDe(const fs::path& dossier)
{
    std::vector<fs::path> chemins;
    for (const auto& e : fs::directory_iterator(dossier))
        if (e.path().extension() == ".pdu")
            chemins.push_back(e.path());
    std::sort(chemins.begin(), chemins.end());
    return chemins;
}

// The series as the player receives them.
std::vector<fs::path> Series() { return SeriesDe(DossierJeu()); }

std::string Contenu(const fs::path& chemin)
{
    std::ifstream f(chemin, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// Capitals the letter box can produce from a French keyboard, plus blank, hyphen and apostrophe.
bool Jouable(unsigned char c)
{
    static const std::string accents = pendu::DepuisUnicode(U"ÀÂÄÇÉÈÊËÎÏÔÖÙÛÜ").value();
    return (c >= 'A' && c <= 'Z') || c == ' ' || c == '-' || c == '\'' ||
           accents.find(static_cast<char>(c)) != std::string::npos;
}

std::string Nom(const fs::path& chemin) { return chemin.filename().string(); }

}  // namespace

TEST(SeriesFiles, EverySeriesOfTheFolderLiesBesideTheBuiltGame)
{
    const fs::path source = Dossier("PENDU_SOURCE_DIR", PENDU_SOURCE_DIR) / "resources" / "series";
    std::set<std::string> dansLeDossier, aCoteDuJeu;
    for (const auto& s : SeriesDe(source)) {
        dansLeDossier.insert(Nom(s));
        const fs::path copie = DossierJeu() / s.filename();
        EXPECT_TRUE(fs::exists(copie) && Contenu(copie) == Contenu(s)) << Nom(s) << " is not beside the game as committed";
    }
    for (const auto& s : Series())
        aCoteDuJeu.insert(Nom(s));
    EXPECT_EQ(aCoteDuJeu, dansLeDossier);
}

TEST(SeriesFiles, TwelveSeriesShipWithFrenchNames)
{
    std::set<std::string> noms;
    for (const auto& s : Series())
        noms.insert(pendu::NomSerie(Nom(s)));
    const std::set<std::string> attendus = {
        "Animaux", "Corps humain", "Expressions", "France", "Fruits et légumes", "Maison",
        "Musique", "Métiers", "Pays du monde", "Sports", "Transports", "Vêtements"};
    EXPECT_EQ(noms, attendus) << "file names are UTF-8 on disk";
}

// The help page names every shipped series, as the picker shows it.
TEST(SeriesFiles, HelpPageNamesEverySeries)
{
    const std::string aide = Contenu(DossierJeu() / "GibettoDoc.htm");
    ASSERT_FALSE(aide.empty());
    for (const auto& s : Series()) {
        const std::string nom = pendu::NomSerie(Nom(s));
        EXPECT_NE(aide.find("<em>" + nom + "</em>"), std::string::npos) << nom;
    }
}

TEST(SeriesFiles, AreWindows1252WithCrLfLineEnds)
{
    for (const auto& s : Series()) {
        SCOPED_TRACE(Nom(s));
        const std::string octets = Contenu(s);
        ASSERT_FALSE(octets.empty());
        EXPECT_FALSE(pendu::SerieEnUtf8(octets));
        EXPECT_EQ(octets.find('\0'), std::string::npos);
        EXPECT_EQ(octets.substr(octets.size() - 2), "\r\n");
        for (std::size_t i = 0; i < octets.size(); ++i) {
            if (octets[i] == '\n') {
                EXPECT_TRUE(i > 0 && octets[i - 1] == '\r') << "lone LF at byte " << i;
            }
            if (octets[i] == '\r') {
                EXPECT_TRUE(i + 1 < octets.size() && octets[i + 1] == '\n') << "lone CR at byte " << i;
            }
        }
    }
}

TEST(SeriesFiles, EveryEntryIsPlayableDistinctAndFits)
{
    for (const auto& s : Series()) {
        SCOPED_TRACE(Nom(s));
        const auto entrees = pendu::DecouperSerie(Contenu(s));
        EXPECT_GE(entrees.size(), 150u);
        std::set<pendu::Texte> vus;
        for (const auto& entree : entrees) {
            // The word draw upper-cases and cleans blanks; the entry must come out unchanged in length.
            const pendu::Texte mot = pendu::NettoyerEspaces(pendu::Majuscules(entree));
            SCOPED_TRACE(entree);
            ASSERT_FALSE(mot.empty());
            EXPECT_EQ(mot.size(), entree.size()) << "stray blanks";
            EXPECT_TRUE(std::all_of(mot.begin(), mot.end(),
                                    [](char c) { return Jouable(static_cast<unsigned char>(c)); }));
            const bool expression = mot.find(' ') != pendu::Texte::npos;
            EXPECT_LE(mot.size(), expression ? 19u : 18u);
            EXPECT_TRUE(vus.insert(mot).second) << "duplicate once upper-cased";
        }
    }
}

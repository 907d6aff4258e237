// The word series shipped with the game, read the way the game reads them: every entry must be
// playable with a French keyboard and fit the displayed-word field.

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

fs::path Ressources()
{
    const char* source = std::getenv("PENDU_SOURCE_DIR");
    return fs::path(source ? source : PENDU_SOURCE_DIR) / "resources";
}

fs::path DossierSeries() { return Ressources() / "series"; }

std::vector<fs::path> Series()
{
    std::vector<fs::path> chemins;
    for (const auto& e : fs::directory_iterator(DossierSeries()))
        if (e.path().extension() == ".pdu")
            chemins.push_back(e.path());
    std::sort(chemins.begin(), chemins.end());
    return chemins;
}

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
    const std::string aide = Contenu(Ressources() / "help" / "GibettoDoc.htm");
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

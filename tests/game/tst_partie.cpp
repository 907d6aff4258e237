/*
 * Drives a hangman game object through the draw and the proposals, and checks its state, the
 * shared score record and the outcome of each proposal. Each test fills a word list with Remplir
 * and draws from it with TirerMot at a level. It then feeds character codes to Proposer and reads
 * back the masked field, the miss count and the Commune totals. The fixture binds one Partie to
 * one Commune, so score and level carry over between draws within a test. Semer fixes the draw
 * order, and the level table gives the allowed misses and the figure shapes shown at each miss.
 */
#include "Partie.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "ListeMots.h"
#include "SerieEnMemoire.h"

namespace pendu {
namespace {

using Issue = Proposition::Issue;
using Formes = std::vector<int>;
using Lignes = std::vector<Texte>;

class UnePartie : public ::testing::Test {
protected:
    // Starts a game on this single entry.
    void Commencer(const Texte& entree, std::int32_t niveau) {
        // A fresh list on each call, so the draw can only pick this one entry, whatever earlier
        // draws left behind.
        ListeMots liste;
        Remplir(liste, {entree});
        // An ASSERT inside a helper only returns from the helper, so the calling test keeps
        // running after a failed draw.
        ASSERT_EQ(partie.TirerMot(liste, niveau), Tirage::MotTire);
    }
    // Misses with characters that the word does not hold.
    void Rater(int fois) {
        // Walks codes upward from '0', skipping any found in MotATrouver, and each one must leave
        // the game EnCours, so callers ask for fewer misses than ErreursMax allows at the level.
        for (unsigned char c = '0'; fois > 0; ++c) {
            if (partie.MotATrouver.find(static_cast<char>(c)) != Texte::npos) continue;
            ASSERT_EQ(partie.Proposer(c).issue, Issue::EnCours);
            --fois;
        }
    }
    // Goes through unsigned char so that bytes above 127, such as the accented capitals or kPuce,
    // reach Proposer as codes 128 to 255 rather than as negative values.
    Proposition Proposer(char c) { return partie.Proposer(static_cast<unsigned char>(c)); }

    // Declared before partie, which takes it in its initializer, so it is built first.
    Commune commune;
    Partie partie{commune};
};

// The first game is left mid-way, with two misses and a hit, to show that the second draw resets
// it. The drawn text is trimmed, its inner runs of blanks are cut to one and it is upper-cased,
// leaving 14 characters, each shown as kPuce, with ValeurMot 28.
TEST_F(UnePartie, TheDrawCleansUpperCasesAndResetsTheRecord) {
    Commencer("ABC", 1);
    Rater(2);
    ASSERT_EQ(Proposer('A').issue, Issue::EnCours);

    Commencer("  pomme   de  t\xEArre ", 2);
    EXPECT_EQ(partie.MotATrouver, "POMME DE T\xCARRE");
    EXPECT_EQ(partie.LongueurMot, 14);
    EXPECT_EQ(partie.ValeurMot, 28);
    EXPECT_EQ(partie.MotAffiche, Texte(14, kPuce));
    EXPECT_EQ(partie.NbErreurs, 0);
    EXPECT_EQ(commune.Niveau, 2);
    EXPECT_TRUE(std::none_of(partie.LettresJouees.begin(), partie.LettresJouees.end(), [](bool b) { return b; }));
    EXPECT_TRUE(partie.EnCours());
}

// Out-of-range levels are clamped to 1 to 3: 0 and -7 become 1, and 4 becomes 3.
TEST_F(UnePartie, TheLevelIsBroughtIntoTheSlideBarRange) {
    for (auto [demande, niveau] : {std::pair{0, 1}, {1, 1}, {3, 3}, {4, 3}, {-7, 1}}) {
        Commencer("MOT", demande);
        EXPECT_EQ(commune.Niveau, niveau) << demande;
    }
}

// Over 50 seeds, only the two real words ever come out. Empty and blank-only entries, and entries
// holding a control character, never do. The list is consumed down to zero, and once it is empty
// no game is running.
TEST_F(UnePartie, EmptyAndUnplayableEntriesAreDroppedUntilTheSeriesRunsOut) {
    // "three lines, the second empty" and entries no key can type, in many draw orders.
    const Lignes entrees = {"pomme", "", "  ", "A\tB", "ok\x1A", "\x01", "poire"};
    for (std::uint32_t graine = 0; graine < 50; ++graine) {
        ListeMots liste;
        Remplir(liste, entrees);
        partie.Semer(graine);
        std::set<Texte> tires;
        while (partie.TirerMot(liste, 1) == Tirage::MotTire) tires.insert(partie.MotATrouver);
        EXPECT_EQ(tires, (std::set<Texte>{"POMME", "POIRE"})) << graine;
        EXPECT_EQ(liste.Nombre(), 0);
        EXPECT_FALSE(partie.EnCours());
    }
}

// A draw from an empty list reports SerieEpuisee and leaves the word, the miss count and the level
// in place. The game still stops running, so the next proposal is refused.
TEST_F(UnePartie, AnExhaustedSeriesKeepsTheRecord) {
    Commencer("abc", 3);
    Rater(1);
    ListeMots vide;
    EXPECT_EQ(partie.TirerMot(vide, 1), Tirage::SerieEpuisee);
    EXPECT_EQ(partie.MotATrouver, "ABC");
    EXPECT_EQ(partie.NbErreurs, 1);
    EXPECT_EQ(commune.Niveau, 3);
    EXPECT_FALSE(partie.EnCours());
    EXPECT_EQ(Proposer('A').issue, Issue::Refusee);

    // Blank entries never reach the draw: the series is exhausted as it is loaded.
    ListeMots blancs;
    // Both entries are dropped, so this list behaves like an empty one, and the field keeps the
    // three kPuce of the unfinished ABC.
    Remplir(blancs, {"   ", ""});
    EXPECT_EQ(partie.TirerMot(blancs, 1), Tirage::SerieEpuisee);
    EXPECT_EQ(partie.MotATrouver, "ABC");
    EXPECT_EQ(partie.MotAffiche, "\x95\x95\x95");
    EXPECT_EQ(partie.NbErreurs, 1);
    EXPECT_EQ(commune.Niveau, 3);
}

// Without replacement: each seed's full run, once sorted, is the four entries exactly once each.
// Uniform: over 4000 seeds, each letter comes first about 1000 times, within 150 either way.
TEST_F(UnePartie, TheDrawIsUniformAndWithoutReplacement) {
    const Lignes entrees = {"A", "B", "C", "D"};
    std::map<Texte, int> premiers;
    for (std::uint32_t graine = 0; graine < 4000; ++graine) {
        ListeMots liste;
        Remplir(liste, entrees);
        partie.Semer(graine);
        Lignes ordre;
        while (partie.TirerMot(liste, 1) == Tirage::MotTire) ordre.push_back(partie.MotATrouver);
        ++premiers[ordre.front()];
        std::sort(ordre.begin(), ordre.end());
        ASSERT_EQ(ordre, entrees) << graine;
    }
    for (const auto& [mot, n] : premiers) EXPECT_NEAR(n, 1000, 150) << mot;
    EXPECT_EQ(premiers.size(), 4u);
}

// The same seed must repeat the order, and seeds 42 and 43 must give different orders.
TEST_F(UnePartie, TheSameSeedGivesTheSameOrder) {
    const auto ordre = [&](std::uint32_t graine) {
        ListeMots liste;
        Remplir(liste, {"A", "B", "C", "D", "E", "F", "G", "H"});
        partie.Semer(graine);
        Texte r;
        while (partie.TirerMot(liste, 1) == Tirage::MotTire) r += partie.MotATrouver;
        return r;
    };
    EXPECT_EQ(ordre(42), ordre(42));
    EXPECT_NE(ordre(42), ordre(43));
}

// The words a seed draws from a series are part of the game: screenshots and end-to-end runs start
// from a fixed seed. Entries set aside as the file is read take no turn in the draw.
TEST_F(UnePartie, ASeedDrawsTheSameWordsFromTheSameSeries) {
    // Any change to the generator, to the seeding or to the entry filter alters these strings. The
    // seed 4000000000 covers values above the int32 range.
    const struct {
        std::uint32_t graine;
        const char* ordre;
    } cas[] = {{0, "EFGHCDBA"}, {1, "DHFGABCE"}, {42, "CGHAEFDB"}, {4000000000u, "HCFABEDG"}};
    for (const auto& c : cas) {
        ListeMots liste;
        Remplir(liste, {"a", "", "b", "c\t", "c", "d", "  ", "e", "f", "\x7F", "g", "h"});
        partie.Semer(c.graine);
        Texte ordre;
        while (partie.TirerMot(liste, 1) == Tirage::MotTire) ordre += partie.MotATrouver;
        EXPECT_EQ(ordre, c.ordre) << c.graine;
    }
}

// At each level the shapes 2 to 15 are split over the allowed misses: 14 misses at level 1, 10 at
// level 2 and 6 at level 3. Miss 0, the miss after the last one, level 0 and level 4 give no
// shapes.
TEST(TableDesNiveaux, ShapesAppearAtEachMiss) {
    const struct {
        std::int32_t niveau;
        std::vector<Formes> parErreur;
    } cas[] = {
        {1, {{2}, {3}, {4}, {5}, {6}, {7}, {8}, {9}, {10}, {11}, {12}, {13}, {14}, {15}}},
        {2, {{2}, {3}, {4}, {5}, {6}, {7}, {8, 9}, {10, 11}, {12, 13}, {14, 15}}},
        {3, {{2, 3, 4}, {5, 6}, {7}, {8, 9}, {10, 11}, {12, 13, 14, 15}}},
    };
    for (const auto& c : cas) {
        ASSERT_EQ(ErreursMax(c.niveau), static_cast<std::int32_t>(c.parErreur.size()));
        EXPECT_TRUE(FormesPourErreur(c.niveau, 0).empty());
        EXPECT_TRUE(FormesPourErreur(c.niveau, ErreursMax(c.niveau) + 1).empty());
        for (std::size_t n = 0; n < c.parErreur.size(); ++n) {
            const auto formes = FormesPourErreur(c.niveau, static_cast<std::int32_t>(n + 1));
            EXPECT_EQ(Formes(formes.begin(), formes.end()), c.parErreur[n]) << "level " << c.niveau << " miss " << n + 1;
        }
    }
    EXPECT_EQ(ErreursMax(0), 0);
    EXPECT_TRUE(FormesPourErreur(4, 1).empty());
}

// Runs the tests below once for each of the levels 1, 2 and 3, on the UnePartie fixture.
class ParNiveau : public UnePartie, public ::testing::WithParamInterface<std::int32_t> {};

TEST_P(ParNiveau, TheLastMissCompletesTheFigureAndLoses) {
    const std::int32_t niveau = GetParam();
    commune.Score = 100;
    Commencer("pomme", niveau);
    Formes montrees;
    Proposition p;
    // Proposes letters from 'A' upward, skipping the letters of POMME, until the game ends. Every
    // proposal is a miss, and the shapes gathered over the game must be all of 2 to 15, at any
    // level.
    for (unsigned char c = 'A'; partie.EnCours(); ++c) {
        if (Texte("POME").find(static_cast<char>(c)) != Texte::npos) continue;
        p = partie.Proposer(c);
        EXPECT_FALSE(p.touche);
        EXPECT_EQ(p.bips, 0);
        montrees.insert(montrees.end(), p.formes.begin(), p.formes.end());
    }
    EXPECT_EQ(p.issue, Issue::Perdue);
    EXPECT_EQ(partie.NbErreurs, ErreursMax(niveau));
    std::sort(montrees.begin(), montrees.end());
    EXPECT_EQ(montrees, (Formes{2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}));
    EXPECT_EQ(p.message, "Perdu ! C'\xE9tait : POMME");
    // A loss takes 5 points per level, so 100 becomes 95, 90 or 85. The games-played and
    // words-found counters stay at 0.
    EXPECT_EQ(commune.Score, 100 - 5 * niveau);
    EXPECT_EQ(commune.NbMotsJoues, 0) << "the dialog counts the game after the message";
    EXPECT_EQ(commune.NbMotsTrouves, 0);
    EXPECT_EQ(Proposer('P').issue, Issue::Refusee) << "no game is running any more";
}

// ErreursMax minus one misses leaves exactly one miss to spare, so the gain is (ValeurMot + 1) ×
// level.
TEST_P(ParNiveau, TheNarrowestWinGainsTheWordValuePlusOne) {
    const std::int32_t niveau = GetParam();
    Commencer("ab", niveau);
    Rater(ErreursMax(niveau) - 1);
    EXPECT_EQ(Proposer('A').issue, Issue::EnCours);
    const auto p = Proposer('B');
    EXPECT_EQ(p.issue, Issue::Gagnee);
    EXPECT_EQ(p.message, "BRAVO !");
    EXPECT_TRUE(p.formes.empty());
    EXPECT_EQ(commune.Score, (partie.ValeurMot + 1) * niveau);
    EXPECT_EQ(commune.NbMotsTrouves, 1);
    EXPECT_EQ(commune.NbMotsJoues, 0);
    EXPECT_FALSE(partie.EnCours());
}

INSTANTIATE_TEST_SUITE_P(Niveaux, ParNiveau, ::testing::Values(1, 2, 3));

// The totals match a gain of (ValeurMot + misses left) × level. MOTS at level 1, with 3 of 14
// misses used, gives (8 + 11) × 1 = 19. At level 3, with 2 of 6 used, it gives (8 + 4) × 3 = 36.
// Both fit a ValeurMot of 8 for four letters.
TEST_F(UnePartie, WinsScoreByLevelAndMisses) {
    Commencer("MOTS", 1);
    Rater(3);
    for (char c : {'M', 'O', 'T'}) ASSERT_EQ(Proposer(c).issue, Issue::EnCours);
    ASSERT_EQ(Proposer('S').issue, Issue::Gagnee);
    EXPECT_EQ(commune.Score, 19);

    Commencer("MOTS", 3);
    Rater(2);
    for (char c : {'S', 'T', 'O'}) ASSERT_EQ(Proposer(c).issue, Issue::EnCours);
    ASSERT_EQ(Proposer('M').issue, Issue::Gagnee);
    EXPECT_EQ(commune.Score, 19 + 36);
}

// Repeating a hit or a miss returns DejaEssayee with one beep. It leaves the miss count, the field
// and LettresJouees as they were.
TEST_F(UnePartie, ALetterProposedTwiceCostsNothing) {
    Commencer("POMME", 2);
    ASSERT_TRUE(Proposer('M').touche);
    ASSERT_FALSE(Proposer('Z').touche);
    const auto affiche = partie.MotAffiche;
    const auto jouees = partie.LettresJouees;
    for (char c : {'M', 'Z'}) {
        const auto p = Proposer(c);
        EXPECT_EQ(p.issue, Issue::DejaEssayee) << c;
        EXPECT_EQ(p.bips, 1);
        EXPECT_FALSE(p.touche);
        EXPECT_TRUE(p.formes.empty());
        EXPECT_EQ(partie.NbErreurs, 1);
        EXPECT_EQ(partie.MotAffiche, affiche);
        EXPECT_EQ(partie.LettresJouees, jouees);
    }
}

// Every A of ANANAS shows after one proposal. Winning with no misses at level 1 adds 26, which
// fits 12 + 14 misses left.
TEST_F(UnePartie, OneProposalRevealsEveryPosition) {
    Commencer("ananas", 1);
    const auto p = Proposer('A');
    EXPECT_TRUE(p.touche);
    EXPECT_EQ(p.bips, 0);
    EXPECT_EQ(partie.MotAffiche, "A\x95" "A\x95" "A\x95");
    EXPECT_EQ(Proposer('N').issue, Issue::EnCours);
    EXPECT_EQ(Proposer('S').issue, Issue::Gagnee);
    EXPECT_EQ(commune.Score, 12 + 14);
}

// The blank is guessed like any letter. In POMME DE TERRE it reveals both gaps, and in POMME it is
// a miss that shows shape 2.
TEST_F(UnePartie, TheBlankIsACharacterLikeAnyOther) {
    Commencer("pomme de terre", 1);
    EXPECT_EQ(partie.MotAffiche, Texte(14, kPuce));
    EXPECT_TRUE(Proposer(' ').touche);
    EXPECT_EQ(partie.MotAffiche, "\x95\x95\x95\x95\x95 \x95\x95 \x95\x95\x95\x95\x95");

    Commencer("pomme", 1);
    const auto p = Proposer(' ');
    EXPECT_FALSE(p.touche);
    EXPECT_EQ(partie.NbErreurs, 1);
    EXPECT_EQ(p.formes, Formes{2});
}

// Upper-casing turns the accented small letter into its accented capital, not into plain E, so 'E'
// misses and only that capital hits.
TEST_F(UnePartie, AnAccentedCapitalIsAnotherCharacter) {
    Commencer("\xE9t\xE9", 1);  // été
    EXPECT_EQ(partie.MotATrouver, "\xC9T\xC9");
    EXPECT_FALSE(Proposer('E').touche);
    EXPECT_EQ(partie.NbErreurs, 1);
    EXPECT_TRUE(Proposer('\xC9').touche);
    EXPECT_EQ(partie.MotAffiche, "\xC9\x95\xC9");
}

// The word holds kPuce itself. Proposing it is a hit with no miss, and it beeps once for each
// position holding it, here 2.
TEST_F(UnePartie, TheBulletInTheWordBeepsAtEachPositionAndIsAHit) {
    Commencer("\x95" "A\x95" "B", 3);
    const auto p = Proposer('\x95');
    EXPECT_TRUE(p.touche);
    EXPECT_EQ(p.bips, 2);
    EXPECT_EQ(p.issue, Issue::EnCours);
    EXPECT_EQ(partie.NbErreurs, 0);
    EXPECT_EQ(Proposer('A').issue, Issue::EnCours);
    EXPECT_EQ(Proposer('B').issue, Issue::Gagnee);

    // The game is won once the field shows the word, bullets of the word included.
    Commencer("A\x95", 3);
    EXPECT_EQ(Proposer('A').issue, Issue::Gagnee);
}

// Any proposal before the first draw is refused. Codes below the blank are refused too, with no
// beep and no change to the flags, the miss count or the field.
TEST_F(UnePartie, CharactersBelowBlankAndProposalsOutsideAGameAreRefused) {
    EXPECT_EQ(Proposer('A').issue, Issue::Refusee) << "before the first draw";
    Commencer("MOT", 1);
    const auto avant = partie.LettresJouees;
    for (unsigned char c : {0x00, 0x09, 0x0A, 0x1F}) {
        const auto p = partie.Proposer(c);
        EXPECT_EQ(p.issue, Issue::Refusee) << int(c);
        EXPECT_EQ(p.bips, 0);
    }
    EXPECT_EQ(partie.LettresJouees, avant);
    EXPECT_EQ(partie.NbErreurs, 0);
    EXPECT_EQ(partie.MotAffiche, Texte(3, kPuce));
    EXPECT_TRUE(partie.EnCours());
    // LettresJouees starts at the blank, so code 0xFF sits at index 0xFF − 32, its last slot.
    EXPECT_TRUE(Proposer('\xFF').issue == Issue::EnCours) << "the top code has its flag";
    EXPECT_TRUE(partie.LettresJouees[0xFF - 32]);
}

}  // namespace
}  // namespace pendu

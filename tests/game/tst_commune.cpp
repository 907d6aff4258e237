/*
 * Tests the shared game tally Commune: blank trimming, the starting state, score changes for won
 * and lost words, saturation at the int32 limits, and the panel texts. Each case sets the fields
 * directly and then calls the method under test.
 */
#include "Commune.h"

#include <gtest/gtest.h>

#include <climits>

namespace pendu {
namespace {

// Only the ASCII space is trimmed and folded; a tab and the Windows-1252 no-break space 0xA0 are
// kept as they are.
TEST(NettoyerEspaces, TrimsAndFoldsBlanksOnly) {
    const struct {
        const char* nom;
        std::string_view texte;
        Texte attendu;
    } cas[] = {
        {"runs at both ends and inside", "  POMME   DE  TERRE ", "POMME DE TERRE"},
        {"blanks only", "   ", ""},
        {"empty", "", ""},
        {"one blank", " ", ""},
        {"nothing to do", "POMME", "POMME"},
        {"single blank inside stays", "A B", "A B"},
        {"long inner run", "A      B", "A B"},
        {"leading tab stays", "\tA", "\tA"},
        {"tab then blanks then word", "\t  A", "\t A"},
        {"no-break space is not a blank", "\xA0" "A\xA0\xA0" "B", "\xA0" "A\xA0\xA0" "B"},
        {"blanks around a no-break space", " \xA0 ", "\xA0"},
    };
    for (const auto& c : cas) EXPECT_EQ(NettoyerEspaces(c.texte), c.attendu) << c.nom;
}

TEST(Commune, StartsEmptyAtLevelOne) {
    const Commune c;
    EXPECT_EQ(c.NbMotsJoues, 0);
    EXPECT_EQ(c.NbMotsTrouves, 0);
    EXPECT_EQ(c.Score, 0);
    EXPECT_EQ(c.Niveau, 1);
    EXPECT_EQ(kTexteJusteInitial, " Juste : ");
    EXPECT_EQ(kTexteScoreInitial, " Score : ");
}

// A win adds points × level and a loss subtracts it, floored at 0. For example 10 + 12·3 = 46, 20
// − 4·2 = 12, and 5 − 4·2 gives 0.
TEST(Commune, ScoresWinsAndLosses) {
    const struct {
        const char* nom;
        bool gagne;
        std::int32_t scoreAvant, points, niveau, scoreApres, trouvesApres;
    } cas[] = {
        {"4 letters won at level 1 after 3 misses", true, 0, 8 + 14 - 3, 1, 19, 1},
        {"4 letters won at level 3 after 2 misses", true, 10, 8 + 6 - 2, 3, 46, 1},
        {"4 letters lost at level 2", false, 20, 8 / 2, 2, 12, 0},
        {"a loss never takes the score below 0", false, 5, 8 / 2, 2, 0, 0},
        {"a loss of exactly the score leaves 0", false, 8, 4, 2, 0, 0},
    };
    for (const auto& t : cas) {
        Commune c;
        c.Score = t.scoreAvant;
        if (t.gagne) c.ScoreGagne(t.points, t.niveau);
        else c.ScorePerdu(t.points, t.niveau);
        EXPECT_EQ(c.Score, t.scoreApres) << t.nom;
        EXPECT_EQ(c.NbMotsTrouves, t.trouvesApres) << t.nom;
        EXPECT_EQ(c.NbMotsJoues, 0) << t.nom << ": only CompterMotJoue counts a game";
    }
}

// INT32_MAX × INT32_MAX must clamp rather than wrap, and the found and played counters also stop
// at INT32_MAX.
TEST(Commune, SaturatesInsteadOfOverflowing) {
    Commune c;
    c.ScoreGagne(INT32_MAX, INT32_MAX);
    EXPECT_EQ(c.Score, INT32_MAX);
    c.ScoreGagne(1, 1);
    EXPECT_EQ(c.Score, INT32_MAX);

    c.ScorePerdu(INT32_MIN, 3);  // a negative loss would add: still capped
    EXPECT_EQ(c.Score, INT32_MAX);
    c.ScorePerdu(INT32_MAX, INT32_MAX);
    EXPECT_EQ(c.Score, 0);
    c.ScorePerdu(INT32_MIN, INT32_MIN);  // the product is +2^62: clamped at 0
    EXPECT_EQ(c.Score, 0);

    // A negative gain applied to a score of 0 still leaves 0.
    c.ScoreGagne(-5, 3);  // the score never goes below 0, whatever the caller passes
    EXPECT_EQ(c.Score, 0);

    c.NbMotsTrouves = INT32_MAX;
    c.NbMotsJoues = INT32_MAX;
    c.ScoreGagne(1, 1);
    c.CompterMotJoue();
    EXPECT_EQ(c.NbMotsTrouves, INT32_MAX);
    EXPECT_EQ(c.NbMotsJoues, INT32_MAX);
}

// Score 19·1 + 12·3 − 4·2 = 47. Only CompterMotJoue raises the played count, so the panel reads
// 2/2 until the third call.
TEST(Commune, PanelTextsAfterTwoWinsAndOneLoss) {
    Commune c;
    c.ScoreGagne(19, 1);
    c.CompterMotJoue();
    c.ScoreGagne(12, 3);
    c.CompterMotJoue();
    c.ScorePerdu(4, 2);
    EXPECT_EQ(c.TexteJustes(), " Juste(s) : 2/2") << "the message is open: the game is not counted yet";
    c.CompterMotJoue();
    EXPECT_EQ(c.TexteJustes(), " Juste(s) : 2/3");
    EXPECT_EQ(c.TexteScore(), " Score : 47");
    // 47 − 1000·3 is negative, so the score stays at 0.
    c.ScorePerdu(1000, 3);
    EXPECT_EQ(c.TexteScore(), " Score : 0");
}

}  // namespace
}  // namespace pendu

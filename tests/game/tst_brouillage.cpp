// The caption scrambler: byte rotation, the key's use, the round trip, and the stored caption.
#include "Brouillage.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <ostream>
#include <random>
#include <string>

using namespace std::string_literals;

namespace {

struct Rotation {
    unsigned octet;
    std::int32_t pas;
    unsigned attendu;
};

void PrintTo(const Rotation& r, std::ostream* os) { *os << "octet " << r.octet << ", pas " << r.pas; }

class RotOctetTest : public ::testing::TestWithParam<Rotation> {};

TEST_P(RotOctetTest, PositiveRotatesRightNegativeLeftByTheAmountModulo8)
{
    const Rotation r = GetParam();
    EXPECT_EQ(RotOctet(static_cast<unsigned char>(r.octet), r.pas), r.attendu)
        << "octet " << r.octet << " pas " << r.pas;
}

INSTANTIATE_TEST_SUITE_P(Table, RotOctetTest,
                         ::testing::Values(Rotation{0x01, 1, 0x80}, Rotation{0x01, -1, 0x02},
                                           Rotation{0xB4, 3, 0x96}, Rotation{0xB4, -3, 0xA5},
                                           Rotation{0x12, 4, 0x21}, Rotation{0x81, 0, 0x81},
                                           Rotation{0x81, 8, 0x81}, Rotation{0x81, -16, 0x81},
                                           Rotation{0x01, 9, 0x80}, Rotation{0x01, -9, 0x02},
                                           Rotation{0x01, INT_MAX, 0x02},       // 7 right is 1 left
                                           Rotation{0x01, INT_MIN + 1, 0x80},   // 7 left is 1 right
                                           Rotation{0x5A, INT_MIN, 0x5A}));     // a multiple of 8

TEST(RotOctet, IsABijectionUndoneByTheOppositeAmountAndFixesOnly0And255)
{
    for (int pas = -20; pas <= 20; ++pas) {
        for (int b = 0; b < 256; ++b) {
            const unsigned char octet = static_cast<unsigned char>(b);
            const unsigned char tourne = RotOctet(octet, pas);
            EXPECT_EQ(RotOctet(tourne, -pas), octet) << b << " " << pas;
            EXPECT_EQ(tourne == 0, b == 0) << b << " " << pas;
            EXPECT_EQ(tourne == 255, b == 255) << b << " " << pas;
        }
    }
}

struct Vecteur {
    const char* nom;
    std::string texte;
    std::string cle;
    bool sens;
    std::string attendu;
};

void PrintTo(const Vecteur& v, std::ostream* os) { *os << v.nom; }

class BrouilleTexteTest : public ::testing::TestWithParam<Vecteur> {};

TEST_P(BrouilleTexteTest, GivesTheKnownResult)
{
    const Vecteur& v = GetParam();
    EXPECT_EQ(BrouilleTexte(v.texte, v.cle, v.sens), v.attendu);
}

INSTANTIATE_TEST_SUITE_P(
    Table, BrouilleTexteTest,
    ::testing::Values(
        Vecteur{"EmptyText", "", "abc", true, ""},
        Vecteur{"EmptyKeyUnscrambling", "abc", "", false, "\xC2\x98\x1B"},
        Vecteur{"EmptyKeyScrambling", "abc", "", true, "\xB0\x89\x6C"},
        // Empty key: position i turns by i mod 8, odd positions left and even right when unscrambling.
        Vecteur{"EmptyKeyEightPositions", std::string(8, '\x01'), "", false, "\x02\x40\x08\x10\x20\x04\x80\x01"},
        // Key "\x01": S = 1, every position turns by 2; the key repeats.
        Vecteur{"KeyRepeatsUnscrambling", "\x01\x01", "\x01", false, "\x04\x40"},
        Vecteur{"KeyRepeatsScrambling", "\x01\x01", "\x01", true, "\x40\x04"},
        // A key longer than the text: only its first character picks the amount, but S counts both.
        Vecteur{"LongKeyStillSumsEveryCharacter", "\x01", "\x01\x02", false, "\x10"},
        // k + S = 8: every position stays as it is.
        Vecteur{"MultipleOf8ChangesNothing", "Pendu", "\x04", true, "Pendu"}),
    [](const ::testing::TestParamInfo<Vecteur>& info) { return std::string(info.param.nom); });

TEST(DebrouilleTexte, TakesTheKeyFirstAndUnscrambles)
{
    EXPECT_EQ(DebrouilleTexte("", "\xB0\x89\x6C"), "abc");
    EXPECT_EQ(DebrouilleTexte("\x01", "\x40\x04"), "\x01\x01");
}

TEST(BrouilleTexte, RoundTripsEveryTextWithKeysOfLength0To5InBothDirections)
{
    std::mt19937 alea(20240613);
    std::uniform_int_distribution<int> octet(0, 255);
    std::uniform_int_distribution<int> longueur(0, 80);
    for (int essai = 0; essai < 600; ++essai) {
        std::string texte(static_cast<std::size_t>(longueur(alea)), '\0');
        for (char& c : texte)
            c = static_cast<char>(octet(alea));
        std::string cle(static_cast<std::size_t>(essai % 6), '\0');
        for (char& c : cle)
            c = static_cast<char>(octet(alea));

        const std::string brouille = BrouilleTexte(texte, cle, true);
        ASSERT_EQ(brouille.size(), texte.size());
        ASSERT_EQ(DebrouilleTexte(cle, brouille), texte) << "essai " << essai;
        ASSERT_EQ(BrouilleTexte(BrouilleTexte(texte, cle, false), cle, true), texte) << "essai " << essai;
    }
}

TEST(TitreDialogue, UnscramblesTheStoredLiteralIntoThe56CharacterCaption)
{
    const pendu::Texte titre = "Gibetto 1.2 : le jeu du pendu gratuit cr\xE9\xE9 par Brindavel";
    ASSERT_EQ(titre.size(), 56u);

    // The literal is an ordinary zero-terminated string: no zero byte before its end.
    EXPECT_EQ(std::strlen(kTitreBrouille), 56u);
    EXPECT_EQ(std::strlen(kCleTitre), 3u);
    EXPECT_EQ(TitreDialogue(), titre);
    EXPECT_EQ(BrouilleTexte(titre, kCleTitre, true), kTitreBrouille);

    // The key turns every position: no key character gives an amount that is a multiple of 8.
    unsigned somme = 0;
    for (const char* c = kCleTitre; *c != '\0'; ++c)
        somme += static_cast<unsigned char>(*c);
    for (const char* c = kCleTitre; *c != '\0'; ++c)
        EXPECT_NE((static_cast<unsigned char>(*c) + somme) % 8, 0u) << "key character " << c - kCleTitre;
}

}  // namespace

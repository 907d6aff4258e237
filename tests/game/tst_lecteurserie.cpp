#include "LecteurSerie.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "ListeMots.h"

namespace pendu {
namespace {

using Lignes = std::vector<Texte>;

// An entry of more than kLongueurMaxEntree bytes, as it is kept: leading blanks dropped, each run
// of blanks made one.
Texte Plie(std::string_view ligne) {
    Texte r;
    for (const char c : ligne) {
        if (c == ' ' && (r.empty() || r.back() == ' ')) continue;
        r.push_back(c);
    }
    return r;
}

// What the reader must keep: the file's lines cut whole, the playable ones, the longest folded.
Lignes Attendues(std::string_view contenu) {
    Lignes r;
    for (const auto& l : DecouperSerie(contenu)) {
        if (EntreeJouable(l)) r.push_back(l.size() > kLongueurMaxEntree ? Plie(l) : l);
    }
    return r;
}

Encodage EncodageDe(std::string_view contenu) {
    DetecteurEncodage d;
    d.Ajouter(contenu);
    return d.Terminer();
}

Lignes Lire(std::string_view contenu, const std::vector<std::size_t>& morceaux) {
    LecteurSerie lecteur(EncodageDe(contenu));
    std::size_t i = 0;
    for (std::size_t k = 0; i < contenu.size(); ++k) {
        const std::size_t n = std::min(morceaux[k % morceaux.size()], contenu.size() - i);
        if (!lecteur.Ajouter(contenu.substr(i, n))) break;
        i += n;
    }
    const PaquetEntrees paquet = lecteur.Terminer();
    Lignes r;
    for (std::size_t p = 0; p < paquet.Nombre(); ++p) r.emplace_back(paquet.Vue(p));
    return r;
}

// Wherever the pieces of a file end (inside a CR LF, a UTF-8 or UTF-16 character, a byte-order
// mark, a long line), the reader keeps what the rules keep from the whole file.
TEST(LecteurSerie, KeepsWhatTheRulesKeepWhateverThePieces) {
    std::mt19937 alea(5);
    const std::string_view debuts[] = {"", "\xEF\xBB\xBF", "\xFF\xFE", "\xFE\xFF"};
    // Characters of each encoding, mostly letters and blanks, with line ends, doubtful bytes and a
    // rare NUL; a run of blanks makes lines longer than kLongueurMaxEntree.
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
        ASSERT_EQ(Lire(contenu, {contenu.size() + 1}), attendu) << "essai " << essai << ", whole";
        ASSERT_EQ(Lire(contenu, {1}), attendu) << "essai " << essai << ", byte by byte";
        std::vector<std::size_t> morceaux;
        for (int i = 0; i < 8; ++i) morceaux.push_back(std::uniform_int_distribution<std::size_t>(1, 400)(alea));
        ASSERT_EQ(Lire(contenu, morceaux), attendu) << "essai " << essai << ", in pieces";
    }
}

// Lines far longer than the reader's pieces: folded and kept when they can be played, dropped
// whole when they cannot, and the next line read as usual.
TEST(LecteurSerie, ReadsLinesLongerThanItsPieces) {
    const std::size_t grand = 3 * LecteurSerie::kMorceau + 17;
    const std::string blancs(grand, ' ');
    static_assert(126 + 1 + 126 == kLongueurMaxMot);
    const std::string a126(126, 'a'), b126(126, 'b');
    // Named, not built in place: GCC 12 at -O3 takes "a" + std::string(n, ' ') for an overlapping copy.
    const std::string entre(kLongueurMaxEntree - 2, ' '), entrePlus(kLongueurMaxEntree - 1, ' ');
    const struct {
        const char* nom;
        std::string contenu;
        Lignes attendu;
    } cas[] = {
        {"blanks around a word", blancs + "pomme" + blancs + "de  terre" + blancs + "\nfin", {"pomme de terre ", "fin"}},
        {"letters that can never be played", std::string(grand, 'x') + "\r\nfin", {"fin"}},
        {"a DEL far in blanks", "a" + blancs + "\x7F\nfin", {"fin"}},
        // Two words and the blank between them: 20 characters once cleaned, then the longest word
        // kept, then one character more.
        {"twenty characters among blanks", blancs + "abcdefghij" + blancs + "klmnopqrs\nfin",
         {"abcdefghij klmnopqrs", "fin"}},
        {"the longest word among blanks", blancs + a126 + blancs + b126 + "\nfin", {a126 + " " + b126, "fin"}},
        {"one character more among blanks", blancs + a126 + blancs + b126 + "b\nfin", {"fin"}},
        {"the last line, with no line end", "debut\n" + blancs + "a  b", {"debut", "a b"}},
        {"kLongueurMaxEntree bytes stay as they are", "a" + entre + "b\n", {"a" + entre + "b"}},
        {"one more byte is folded", "a" + entrePlus + "b\n", {"a b"}},
    };
    for (const auto& c : cas) {
        EXPECT_EQ(Attendues(c.contenu), c.attendu) << c.nom << ": the rules themselves";
        for (const std::size_t morceau : {LecteurSerie::kMorceau, std::size_t{1000}, std::size_t{7}}) {
            EXPECT_EQ(Lire(c.contenu, {morceau}), c.attendu) << c.nom << ", pieces of " << morceau;
        }
    }
}

TEST(LecteurSerie, StopsAtTheFirstNul) {
    LecteurSerie lecteur(Encodage::Windows1252);
    EXPECT_TRUE(lecteur.Ajouter("un\ndeux"));
    EXPECT_FALSE(lecteur.Ajouter(std::string_view("\0trois\n", 7)));
    EXPECT_FALSE(lecteur.Ajouter("quatre\n"));
    const PaquetEntrees paquet = lecteur.Terminer();
    ASSERT_EQ(paquet.Nombre(), 2u);
    EXPECT_EQ(paquet.Vue(0), "un");
    EXPECT_EQ(paquet.Vue(1), "deux");
}

}  // namespace
}  // namespace pendu

#include "PaquetEntrees.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pendu {
namespace {

// Entries of every length class, over several blocks of 64, in order: the one-byte and the long
// length forms, empty entries, and entries added by both ways of adding.
TEST(PaquetEntrees, GivesBackEveryEntryInOrder) {
    std::vector<std::string> entrees;
    for (int i = 0; i < 300; ++i) {
        const std::size_t longueurs[] = {0, 1, 16, 17, 254, 255, 256, 70000};
        entrees.emplace_back(longueurs[i % 8], static_cast<char>('a' + i % 26));
        entrees.back() += std::to_string(i);
    }
    for (const bool reserve : {false, true}) {
        PaquetEntrees paquet;
        if (reserve) paquet.Reserver(1 << 20);
        for (const auto& e : entrees) paquet.Ajouter(e);
        ASSERT_EQ(paquet.Nombre(), entrees.size());
        for (std::size_t i = 0; i < entrees.size(); ++i) ASSERT_EQ(paquet.Vue(i), entrees[i]) << i << " reserve " << reserve;
    }

    // Short entries through Ajout, between entries added one by one.
    std::vector<std::string> attendu;
    PaquetEntrees paquet;
    const std::string source = std::string(40, 'x') + std::string(PaquetEntrees::kLisible, '\0');
    for (int serie = 0; serie < 3; ++serie) {
        paquet.Ajouter(std::string(300, 'L'));
        attendu.emplace_back(300, 'L');
        PaquetEntrees::Ajout ajouter(paquet, 100 * 41);
        for (std::size_t n = 0; n < 100; ++n) {
            ajouter(std::string_view(source).substr(0, n % 41));
            attendu.emplace_back(n % 41, 'x');
        }
    }
    ASSERT_EQ(paquet.Nombre(), attendu.size());
    for (std::size_t i = 0; i < attendu.size(); ++i) EXPECT_EQ(paquet.Vue(i), attendu[i]) << i;
}

}  // namespace
}  // namespace pendu

#include "CheminAffiche.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace pendu {

namespace {

// A path's name in UTF-8. Elsewhere than on Windows a name is bytes, UTF-8 by custom, and the
// conversion to the code page judges them.
template <typename Unite>
    requires(sizeof(Unite) == 1)
std::string_view EnUtf8(std::basic_string_view<Unite> nom) {
    return nom;
}

// On Windows a name is UTF-16 and may hold lone surrogates, which path::u8string() throws on: they
// become U+FFFD first, which the code page lacks.
template <typename Unite>
    requires(sizeof(Unite) == 2)
std::string EnUtf8(std::basic_string_view<Unite> nom) {
    std::basic_string<Unite> valide(nom);
    for (std::size_t i = 0; i < valide.size(); ++i) {
        const auto c = static_cast<char16_t>(valide[i]);
        const bool suiviDUnBas = i + 1 < valide.size() && (static_cast<char16_t>(valide[i + 1]) & 0xFC00) == 0xDC00;
        if ((c & 0xFC00) == 0xD800 && suiviDUnBas) {
            ++i;
        } else if ((c & 0xF800) == 0xD800) {
            valide[i] = static_cast<Unite>(0xFFFD);
        }
    }
    const std::u8string utf8 = std::filesystem::path(valide).u8string();
    return std::string(utf8.begin(), utf8.end());
}

}  // namespace

Texte CheminAffiche(const std::filesystem::path& chemin) {
    using Natif = std::basic_string_view<std::filesystem::path::value_type>;
    Texte texte = DepuisUtf8(EnUtf8(Natif(chemin.native())));
    std::replace_if(texte.begin(), texte.end(), [](char c) { return static_cast<unsigned char>(c) < kPremierCodeTapable; }, '?');
    return texte;
}

}  // namespace pendu

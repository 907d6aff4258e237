/*
 * Keeps the run's counters and score, and cleans the blanks of an entry. Each update widens the
 * field to 64 bits, applies the change and clamps the result back. Counters and score are clamped
 * into 0 ... INT32_MAX, while Saturer keeps the whole signed 32-bit range.
 */
#include "Commune.h"

#include <algorithm>
#include <limits>
#include <string>

namespace pendu {

namespace {
constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();

// A loss larger than the score stops at 0: with Score 5, points 3 and niveau 4, 5 - 12 = -7 is
// stored as 0.
std::int32_t ScoreBorne(std::int64_t valeur) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(valeur, 0, kMax));
}
}  // namespace

std::int32_t Saturer(std::int64_t valeur) {
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(valeur, std::numeric_limits<std::int32_t>::min(), kMax));
}

// |points * niveau| < 2^62, so the product and the sum with Score fit in 64 bits.
void Commune::ScoreGagne(std::int32_t points, std::int32_t niveau) {
    NbMotsTrouves = ScoreBorne(std::int64_t{NbMotsTrouves} + 1);
    Score = ScoreBorne(std::int64_t{Score} + std::int64_t{points} * niveau);
}

void Commune::ScorePerdu(std::int32_t points, std::int32_t niveau) {
    Score = ScoreBorne(std::int64_t{Score} - std::int64_t{points} * niveau);
}

void Commune::CompterMotJoue() { NbMotsJoues = ScoreBorne(std::int64_t{NbMotsJoues} + 1); }

Texte Commune::TexteJustes() const {
    return Texte(" Juste(s) : ") + std::to_string(NbMotsTrouves) + "/" + std::to_string(NbMotsJoues);
}

Texte Commune::TexteScore() const { return Texte(" Score : ") + std::to_string(Score); }

Texte NettoyerEspaces(std::string_view texte) {
    const auto debut = texte.find_first_not_of(' ');
    // An empty text, or one of blanks only, gives an empty text.
    if (debut == std::string_view::npos) return {};
    const auto fin = texte.find_last_not_of(' ');
    texte = texte.substr(debut, fin - debut + 1);
    if (texte.find("  ") == std::string_view::npos) return Texte(texte);  // most words, copied at once
    Texte r;
    r.reserve(texte.size());
    for (std::size_t i = 0; i < texte.size(); ++i) {
        // A blank is dropped when another follows it, so the last blank of each run is kept: "a
        // b" becomes "a b".
        if (texte[i] == ' ' && i + 1 < texte.size() && texte[i + 1] == ' ') continue;
        r.push_back(texte[i]);
    }
    return r;
}

}  // namespace pendu

// Finds the sounds in a recording of the sound server's output (raw signed 16-bit little-endian,
// 44.1 kHz stereo, as parec writes it): prints "sons=N" and one line per sound.
// Usage: ecoute ENREGISTREMENT.raw

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

constexpr int kFrequence = 44100;
constexpr int kCanaux = 2;
constexpr int kFenetre = kFrequence / 100;  // 10 ms
// A null output's silence is exact zeros; any theme sound is far above this level.
constexpr double kSeuilRms = 100.0;
// Quiet shorter than this inside a sound belongs to it.
constexpr int kFenetresDeSilence = 15;

}  // namespace

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: ecoute ENREGISTREMENT.raw\n");
        return 2;
    }
    std::ifstream entree(argv[1], std::ios::binary);
    if (!entree) {
        std::fprintf(stderr, "ecoute: impossible de lire %s\n", argv[1]);
        return 2;
    }
    const std::vector<unsigned char> octets{std::istreambuf_iterator<char>(entree), {}};
    const std::size_t echantillons = octets.size() / 2;
    const std::size_t trames = echantillons / kCanaux;

    struct Son {
        std::size_t debut, fin;
        int crete;
    };
    std::vector<Son> sons;
    std::size_t silence = kFenetresDeSilence;
    for (std::size_t f = 0; f * kFenetre < trames; ++f) {
        double somme = 0;
        int crete = 0;
        const std::size_t premier = f * kFenetre * kCanaux;
        const std::size_t dernier = std::min(echantillons, premier + std::size_t{kFenetre} * kCanaux);
        for (std::size_t i = premier; i < dernier; ++i) {
            const auto valeur = static_cast<std::int16_t>(octets[2 * i] | (octets[2 * i + 1] << 8));
            somme += double(valeur) * valeur;
            crete = std::max(crete, std::abs(int(valeur)));
        }
        const double rms = std::sqrt(somme / double(dernier - premier));
        if (rms < kSeuilRms) {
            ++silence;
            continue;
        }
        if (silence >= kFenetresDeSilence)
            sons.push_back({f, f, crete});
        sons.back().fin = f;
        sons.back().crete = std::max(sons.back().crete, crete);
        silence = 0;
    }
    std::printf("sons=%zu duree=%.2f\n", sons.size(), double(trames) / kFrequence);
    for (const Son& son : sons)
        std::printf("son a %.2f s, %zu ms, crete %d\n", son.debut / 100.0, (son.fin - son.debut + 1) * 10, son.crete);
    return 0;
}

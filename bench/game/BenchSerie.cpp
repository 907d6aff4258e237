// Loading a real series and drawing from it. The run ends with a check of the two goals: a 1 MiB
// series loads in under 20 ms, and a draw from the whole word list stays under 50 ms. Both are
// judged on CPU time, which other processes on a busy machine do not inflate; wall time is shown.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>

#include "ListeMots.h"
#include "Partie.h"

namespace {

using namespace pendu;

constexpr const char* kDictionnaire = "/usr/share/dict/french";
constexpr int kTailleRepli = 346205;

// The French word list in Windows-1252 with CR LF, as a series file would be, its first lines up to
// `plafond` bytes; a generated list of the same size when the word list is not installed.
class SerieTemporaire {
public:
    explicit SerieTemporaire(std::size_t plafond) {
        std::string contenu;
        std::ifstream dico(kDictionnaire, std::ios::binary);
        if (dico) {
            std::string ligne;
            while (std::getline(dico, ligne) && contenu.size() < plafond) contenu += DepuisUtf8(ligne) + "\r\n";
            m_origine = kDictionnaire;
        } else {
            std::mt19937 alea(1);
            std::uniform_int_distribution<int> longueur(3, 14), lettre(0, 25);
            for (int i = 0; i < kTailleRepli && contenu.size() < plafond; ++i) {
                for (int n = longueur(alea); n > 0; --n) contenu += static_cast<char>('a' + lettre(alea));
                contenu += "\r\n";
            }
            m_origine = "generated words";
        }
        m_chemin = std::filesystem::temp_directory_path() / ("pendu-bench-" + std::to_string(::getpid()) + "-" + std::to_string(plafond) + ".pdu");
        std::ofstream(m_chemin, std::ios::binary).write(contenu.data(), static_cast<std::streamsize>(contenu.size()));
        m_taille = contenu.size();
    }
    ~SerieTemporaire() { std::filesystem::remove(m_chemin); }
    const std::filesystem::path& Chemin() const { return m_chemin; }
    std::size_t Taille() const { return m_taille; }
    const std::string& Origine() const { return m_origine; }

private:
    std::filesystem::path m_chemin;
    std::size_t m_taille = 0;
    std::string m_origine;
};

const SerieTemporaire& Serie() {
    static const SerieTemporaire serie(SIZE_MAX);
    return serie;
}

const SerieTemporaire& Serie1Mio() {
    static const SerieTemporaire serie(std::size_t{1} << 20);
    return serie;
}

// The floor: the file read whole, with no decoding, cutting or indexing.
std::string LireSeulement(const std::filesystem::path& chemin) {
    const int fd = ::open(chemin.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st {};
    ::fstat(fd, &st);
    std::string contenu(static_cast<std::size_t>(st.st_size), '\0');
    std::size_t lu = 0;
    while (lu < contenu.size()) {
        const ssize_t r = ::read(fd, contenu.data() + lu, contenu.size() - lu);
        if (r <= 0) break;
        lu += static_cast<std::size_t>(r);
    }
    ::close(fd);
    contenu.resize(lu);
    return contenu;
}

void BM_LectureSeule(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(LireSeulement(Serie().Chemin()));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Serie().Taille()));
}
BENCHMARK(BM_LectureSeule)->Unit(benchmark::kMillisecond);

void BM_Chargement(benchmark::State& state) {
    ListeMots liste;
    for (auto _ : state) {
        if (liste.Charger(Serie().Chemin())) state.SkipWithError("the series cannot be read");
        benchmark::DoNotOptimize(liste.Nombre());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Serie().Taille()));
    state.counters["entries"] = liste.Nombre();
}
BENCHMARK(BM_Chargement)->Unit(benchmark::kMillisecond);

void BM_Chargement1Mio(benchmark::State& state) {
    ListeMots liste;
    for (auto _ : state) {
        if (liste.Charger(Serie1Mio().Chemin())) state.SkipWithError("the series cannot be read");
        benchmark::DoNotOptimize(liste.Nombre());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Serie1Mio().Taille()));
    state.counters["entries"] = liste.Nombre();
}
BENCHMARK(BM_Chargement1Mio)->Unit(benchmark::kMillisecond);

// One draw: random index, lookup, clean-up, removal and the record reset.
void BM_Tirage(benchmark::State& state) {
    ListeMots liste;
    if (liste.Charger(Serie().Chemin())) state.SkipWithError("the series cannot be read");
    Commune commune;
    Partie partie(commune);
    partie.Semer(12345);
    for (auto _ : state) {
        if (partie.TirerMot(liste, 2) == Tirage::SerieEpuisee) {
            state.PauseTiming();
            liste.Charger(Serie().Chemin());
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(partie.MotAffiche.data());
    }
}
BENCHMARK(BM_Tirage)->Unit(benchmark::kMicrosecond);

// Benchmark 1.8 replaced a run's error flag with a skip state.
template <typename R>
bool Echoue(const R& r) {
    if constexpr (requires { r.skipped; })
        return static_cast<int>(r.skipped) != 0;
    else
        return r.error_occurred;
}

// Prints as usual and keeps the best time of one iteration of each benchmark, in seconds.
class Releveur : public benchmark::ConsoleReporter {
public:
    Releveur() : ConsoleReporter(::isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}
    struct Temps {
        double cpu, reel;
    };
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& r : runs) {
            if (r.run_type != Run::RT_Iteration || Echoue(r) || r.iterations == 0) continue;
            const auto n = static_cast<double>(r.iterations);
            const Temps t{r.cpu_accumulated_time / n, r.real_accumulated_time / n};
            auto [it, nouveau] = temps.emplace(r.run_name.function_name, t);
            if (!nouveau && t.cpu < it->second.cpu) it->second = t;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, Temps> temps;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    std::printf("series: %s, %zu bytes, and its first %zu bytes\n", Serie().Origine().c_str(), Serie().Taille(),
                Serie1Mio().Taille());
    Releveur releveur;
    benchmark::RunSpecifiedBenchmarks(&releveur);
    benchmark::Shutdown();

    const auto& t = releveur.temps;
    int echecs = 0;
    if (t.count("BM_LectureSeule") && t.count("BM_Chargement")) {
        std::printf("load / plain read of the whole list: %.2f on CPU time, %.2f on wall time\n",
                    t.at("BM_Chargement").cpu / t.at("BM_LectureSeule").cpu, t.at("BM_Chargement").reel / t.at("BM_LectureSeule").reel);
    }
    if (t.count("BM_Chargement1Mio")) {
        const double ms = t.at("BM_Chargement1Mio").cpu * 1e3;
        const bool ok = ms < 20.0;
        std::printf("loading %zu bytes: %.3f ms CPU, %.3f ms wall (goal < 20 ms) %s\n", Serie1Mio().Taille(), ms,
                    t.at("BM_Chargement1Mio").reel * 1e3, ok ? "ok" : "FAILED");
        echecs += !ok;
    }
    if (t.count("BM_Tirage")) {
        const double ms = t.at("BM_Tirage").cpu * 1e3;
        const bool ok = ms < 50.0;
        std::printf("one draw: %.3f ms CPU, %.3f ms wall (goal < 50 ms) %s\n", ms, t.at("BM_Tirage").reel * 1e3,
                    ok ? "ok" : "FAILED");
        echecs += !ok;
    }
    return echecs == 0 ? EXIT_SUCCESS : EXIT_FAILURE;
}

// The series files that once froze the game, played through the game rules: choosing the file (load
// and first draw), each proposal, each later draw. Each file runs in a process of its own so that its
// peak memory is its own. Prints the worst time per action, on the clock and in CPU time, and checks
// the CPU time, which other processes on a busy machine do not inflate, against the goals: choosing
// under 1 s, a proposal or a draw under 50 ms; and memory within 4 times the file's size.

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>

#include "Commune.h"
#include "Partie.h"
#include "Pathologiques.h"

namespace {

using pathologiques::Pire;

constexpr double kChoixMax = 1000, kActionMax = 50, kMemoireFois = 4;

// Plays up to 20 games from the file; returns whether every goal was met.
bool Jouer(const pathologiques::Cas& cas) {
    const pathologiques::Dossier dossier;
    const std::string contenu = cas.contenu();
    const auto chemin = dossier.Ecrire("serie.pdu", contenu);
    const double taille = static_cast<double>(contenu.size()) / (1 << 20);
    const double avant = pathologiques::PicMemoireMio();

    pendu::ListeMots liste;
    pendu::Commune commune;
    pendu::Partie partie(commune);
    partie.Semer(7);
    Pire choix, chargement, proposition, tirage, lecture;
    std::optional<pendu::Texte> erreur;
    pendu::Tirage issue = choix.Mesurer([&] {
        erreur = chargement.Mesurer([&] { return liste.Charger(chemin); });
        return erreur ? pendu::Tirage::SerieEpuisee : partie.TirerMot(liste, 1);
    });
    const int entrees = liste.Nombre() + (issue == pendu::Tirage::MotTire);

    int propositions = 0, parties = 0;
    while (issue == pendu::Tirage::MotTire && parties < 20) {
        ++parties;
        // Every letter of the word, then misses: the game always ends.
        for (int c = 'A'; partie.EnCours() && c <= 255; ++c) {
            proposition.Mesurer([&] { return partie.Proposer(static_cast<unsigned char>(c)); });
            ++propositions;
        }
        commune.CompterMotJoue();
        issue = tirage.Mesurer([&] { return partie.TirerMot(liste, 1); });
    }
    const double memoire = pathologiques::PicMemoireMio() - avant;
    // For scale, after the peak above: the file read whole into fresh memory, which the loader,
    // reading a piece at a time, does not do.
    lecture.Mesurer([&] {
        std::ifstream f(chemin, std::ios::binary);
        auto octets = std::make_unique_for_overwrite<char[]>(contenu.size());
        f.read(octets.get(), static_cast<std::streamsize>(contenu.size()));
        return octets[contenu.size() / 2];
    });
    const bool ok = !erreur && choix.cpu < kChoixMax && proposition.cpu < kActionMax && tirage.cpu < kActionMax &&
                    memoire <= kMemoireFois * taille;
    std::printf("%s (%.1f MiB, %d playable entries)\n"
                "  choose %.1f ms CPU, %.1f ms wall (load %.1f CPU, %.1f wall); worst proposal %.3f ms CPU, %.3f wall "
                "(%d); worst later draw %.3f ms CPU, %.3f wall (%d games); memory +%.1f MiB: %s\n"
                "  (a plain read of the file into fresh memory: %.1f ms CPU, %.1f wall)\n",
                cas.nom, taille, entrees, choix.cpu, choix.mur, chargement.cpu, chargement.mur, proposition.cpu,
                proposition.mur, propositions, tirage.cpu, tirage.mur, parties, memoire, ok ? "ok" : "FAILED",
                lecture.cpu, lecture.mur);
    return ok;
}

}  // namespace

int main() {
    std::printf("goals: choose < %.0f ms, proposal and draw < %.0f ms, memory <= %.0f x the file\n", kChoixMax,
                kActionMax, kMemoireFois);
    std::fflush(stdout);
    int echecs = 0;
    for (const auto& cas : pathologiques::Tous()) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            const bool ok = Jouer(cas);
            std::fflush(stdout);
            std::_Exit(ok ? EXIT_SUCCESS : EXIT_FAILURE);
        }
        int statut = 0;
        ::waitpid(pid, &statut, 0);
        echecs += !(WIFEXITED(statut) && WEXITSTATUS(statut) == EXIT_SUCCESS);
    }
    return echecs == 0 ? EXIT_SUCCESS : EXIT_FAILURE;
}

#include "SourceSerie.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "DansUnEnfant.h"
#include "ListeMots.h"

namespace {

namespace fs = std::filesystem;

// What choosing gives, as the game chooses a series: the message, or "" when it loads, or "froze"
// when it has not returned within `secondes` (a choice that blocks never returns). It runs in a
// child process, so that a frozen one can be left behind.
std::string Choisir(const std::function<std::string()>& choix, unsigned secondes = 5) {
    const auto fin = enfant::DansUnEnfant([&] {
        ::alarm(secondes);
        return choix();
    });
    if (!fin) return "no child";
    if (WIFSIGNALED(fin->statut) && WTERMSIG(fin->statut) == SIGALRM) return "froze";
    return WIFEXITED(fin->statut) && WEXITSTATUS(fin->statut) == 0 ? fin->texte : "child failed";
}

std::string Charger(const fs::path& chemin) {
    pendu::ListeMots liste;
    return liste.Charger(chemin, pendu::OuvrirSerie).value_or("");
}

class OuvreurDeSerie : public ::testing::Test {
protected:
    void SetUp() override {
        char modele[] = "/tmp/pendu-fichier-XXXXXX";
        ASSERT_NE(::mkdtemp(modele), nullptr);
        m_dossier = modele;
    }
    void TearDown() override { fs::remove_all(m_dossier); }
    fs::path m_dossier;
};

// Whatever stands at the path, the choice answers at once: only a regular file is read.
TEST_F(OuvreurDeSerie, OnlyARegularFileIsReadAndNothingElseIsWaitedOn) {
    const fs::path fifo = m_dossier / "tube.pdu";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_symlink(fifo, m_dossier / "lien.pdu");
    fs::create_directory(m_dossier / "dossier.pdu");
    std::ofstream(m_dossier / "mots.pdu") << "pomme\n";
    const struct {
        const char* nom;
        fs::path chemin;
        bool lu;
    } cas[] = {
        {"a regular file", m_dossier / "mots.pdu", true},
        {"a FIFO", fifo, false},
        {"a link to a FIFO", m_dossier / "lien.pdu", false},
        {"/dev/zero", "/dev/zero", false},
        {"a folder", m_dossier / "dossier.pdu", false},
        {"/proc/self/mem", "/proc/self/mem", false},
        {"a missing file", m_dossier / "absent.pdu", false},
    };
    for (const auto& c : cas) {
        const std::string attendu = c.lu ? "" : "Impossible d'ouvrir le fichier " + c.chemin.string() + ".";
        EXPECT_EQ(Choisir([&] { return Charger(c.chemin); }), attendu) << c.nom;
    }
}

// A FIFO put in the file's place between any check of the path and the opening: the file is swapped
// for a FIFO and back as fast as can be while it is chosen again and again. Each choice gives the
// file's entries or the message, and none waits.
TEST_F(OuvreurDeSerie, AFifoSwappedInWhileTheFileIsChosenIsNeverWaitedOn) {
    const fs::path piege = m_dossier / "Piege.pdu";
    const fs::path fichier = m_dossier / "fichier";
    const fs::path tube = m_dossier / "tube";
    const std::string message = "Impossible d'ouvrir le fichier " + piege.string() + ".";
    const std::string resultat = Choisir([&] {
        std::atomic<bool> fin = false;
        std::thread echangeur([&] {
            std::error_code erreur;
            while (!fin) {
                std::ofstream(fichier) << "loup\n";
                fs::rename(fichier, piege, erreur);
                ::mkfifo(tube.c_str(), 0600);
                fs::rename(tube, piege, erreur);
            }
        });
        std::string r = "ok";
        int fifos = 0;
        for (int essai = 0; essai < 2000 && r == "ok"; ++essai) {
            const std::string m = Charger(piege);
            fifos += m == message;
            if (!m.empty() && m != message) r = "unexpected: " + m;
        }
        fin = true;
        echangeur.join();
        return r == "ok" && fifos == 0 ? "no FIFO was ever met" : r;
    }, 30);
    EXPECT_EQ(resultat, "ok");
}

}  // namespace

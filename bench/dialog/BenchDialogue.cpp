// The series files that once froze the game, played through the game dialog (offscreen, message
// boxes answered at once): choosing the file in the picker, then each proposal until the game ends.
// Prints the worst time per action and checks it in CPU time against the goals: choosing under
// 1 s, a proposal under 50 ms.

#include <QApplication>
#include <QLineEdit>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "FileListBox.h"
#include "Partie.h"
#include "Pathologiques.h"
#include "Plateforme.h"
#include "Upend.h"

namespace {

class Bureau final : public Plateforme {
public:
    Reponse MessageBox(QWidget*, TypeMessage, const QString&) override { return Reponse::Ok; }
    void Beep() override {}
    void Ouvrir(const QUrl&) override {}
};

using pathologiques::Pire;

constexpr double kChoixMax = 1000, kActionMax = 50;

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::printf("goals: choose < %.0f ms, proposal < %.0f ms (CPU time)\n", kChoixMax, kActionMax);
    int echecs = 0;
    for (const auto& cas : pathologiques::Tous()) {
        const pathologiques::Dossier dossier;
        dossier.Ecrire("serie.pdu", cas.contenu());
        Bureau bureau;
        TPendForm dialogue(bureau);
        dialogue.setDossierProgramme(QString::fromStdString(dossier.Chemin().string()));
        dialogue.setGraine(7);
        dialogue.show();
        QCoreApplication::processEvents();
        auto* fichiers = dialogue.findChild<TFileListBox*>(QStringLiteral("FileListBox1"));
        auto* lettre = dialogue.findChild<QLineEdit*>(QStringLiteral("edtLettre"));
        fichiers->setCurrentRow(0);

        Pire choix, proposition;
        // What the player waits for includes the repaint.
        choix.Mesurer([&] {
            dialogue.FileListBox1Click();
            QCoreApplication::processEvents();
        });
        int propositions = 0;
        for (int c = 'A'; dialogue.PartieEnCours().EnCours() && c <= 255; ++c) {
            proposition.Mesurer([&] {
                lettre->setText(QString(QChar(c)));
                dialogue.BConfClick();
                QCoreApplication::processEvents();
            });
            ++propositions;
        }
        const bool ok = choix.cpu < kChoixMax && proposition.cpu < kActionMax;
        echecs += !ok;
        std::printf("%s\n  choose %.1f ms CPU, %.1f wall; worst proposal %.3f ms CPU, %.3f wall (%d): %s\n", cas.nom,
                    choix.cpu, choix.mur, proposition.cpu, proposition.mur, propositions, ok ? "ok" : "FAILED");
        std::fflush(stdout);
    }
    return echecs == 0 ? EXIT_SUCCESS : EXIT_FAILURE;
}

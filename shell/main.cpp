// Entry: the application's title and identity, the background window (whose guard turns a second
// instance away), then the game dialog, hidden until the background is first shown; a series named on
// the command line is played there instead of waiting in the picker.

#include "Affichage.h"
#include "LigneDeCommande.h"
#include "ModaleGnome.h"
#include "OnlyOne.h"
#include "Traductions.h"
#include "UFond.h"
#include "Upend.h"
#include "Version.h"

#include <QApplication>
#include <QDir>
#include <QIcon>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

int main(int argc, char* argv[])
{
    const Demarrage demarrage = PreparerAffichage(
        [](const char* nom) {
            const char* valeur = std::getenv(nom);
            return std::string(valeur != nullptr ? valeur : "");
        },
        SondesDuSysteme());
    if (demarrage.message) {
        std::fputs(demarrage.message->c_str(), stderr);
        return 1;
    }
    // Given as arguments, so that no program the game starts inherits the choice.
    std::vector<char*> arguments(argv, argv + argc);
    std::string option = "-platform";
    std::string plateforme = demarrage.plateforme;
    if (!plateforme.empty()) {
        arguments.insert(arguments.begin() + 1, {option.data(), plateforme.data()});
        argc = static_cast<int>(arguments.size());
    }
    arguments.push_back(nullptr);
    // Qt's X11 platform takes it out of the environment: the running game may need it.
    TOnlyOne::setIdDeDemarrage(qgetenv("DESKTOP_STARTUP_ID"));
    QApplication app(argc, arguments.data());
    // Read by Qt's X11 platform by now; elsewhere, no program the game starts must take it as its own.
    qunsetenv("DESKTOP_STARTUP_ID");
    // The guard keys on the title: it is set before any window exists.
    QApplication::setApplicationDisplayName(QStringLiteral("Jeu du pendu"));
    QApplication::setOrganizationName(QStringLiteral("Brindavel"));
    QApplication::setOrganizationDomain(QStringLiteral("brindavel.fr"));
    QApplication::setApplicationName(QStringLiteral("Gibetto"));
    QApplication::setApplicationVersion(QStringLiteral(PENDU_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral("fr.brindavel.JeuDuPendu"));
    InstallerTraductionsFrancaises(app);
    const std::optional<QString> serie = SerieDeLaLigneDeCommande(QCoreApplication::arguments(), QDir::currentPath());

    if (serie)
        TOnlyOne::setSerieAPasser(*serie);  // for the running game, should there be one
    TFondForm FondForm;
    if (FondForm.OnlyOne1->AutreInstance())
        return 0;  // the running instance has been called to the front, and given the series
    // The guard has its key. Qt would add the display name to every window's title on the desktop
    // ("Confirmation — Jeu du pendu"); the windows carry the game's title themselves.
    QApplication::setApplicationDisplayName(QString());
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/shell/icon32.png")));

    TPendForm PendForm(&FondForm);
    new ModaleGnome(PendForm);
    FondForm.setPendForm(&PendForm);
    if (serie)
        PendForm.OuvrirSerie(*serie);  // played once the dialog shows, instead of the picker
    // Another start's series: a path only, opened like any other series.
    QObject::connect(FondForm.OnlyOne1, &TOnlyOne::seriesRequested, &PendForm, &TPendForm::OuvrirSerie);
    FondForm.MontrerAgrandie();
    return app.exec();
}

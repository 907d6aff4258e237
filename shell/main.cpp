// Entry: the application's title and identity, the background window (whose guard turns a second
// instance away), then the game dialog, hidden until the background is first shown.

#include "OnlyOne.h"
#include "Traductions.h"
#include "UFond.h"
#include "Upend.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // The guard keys on the title: it is set before any window exists.
    QApplication::setApplicationDisplayName(QStringLiteral("Jeu du pendu"));
    QApplication::setOrganizationName(QStringLiteral("Brindavel"));
    QApplication::setOrganizationDomain(QStringLiteral("brindavel.fr"));
    QApplication::setApplicationName(QStringLiteral("Gibetto"));
    QApplication::setApplicationVersion(QStringLiteral("1.2.0.0"));
    QGuiApplication::setDesktopFileName(QStringLiteral("fr.brindavel.JeuDuPendu"));
    InstallerTraductionsFrancaises(app);

    TFondForm FondForm;
    if (FondForm.OnlyOne1->AutreInstance())
        return 0;  // the running instance has been called to the front
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/shell/icon32.png")));

    TPendForm PendForm(&FondForm);
    FondForm.setPendForm(&PendForm);
    FondForm.MontrerAgrandie();
    return app.exec();
}

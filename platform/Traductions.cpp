#include "Traductions.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

void InstallerTraductionsFrancaises(QCoreApplication& app)
{
    const QString dossier = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // The game speaks French whatever the desktop's language. qtbase holds every text of the
    // widgets; the qt_fr catalogue only pulls it in along with modules we do not use.
    for (const auto* catalogue : {"qtbase_fr", "qt_fr"}) {
        auto* traducteur = new QTranslator(&app);
        if (traducteur->load(QLatin1String(catalogue), dossier) && QCoreApplication::installTranslator(traducteur))
            return;
        delete traducteur;
    }
}

/*
 * Walks the arguments after the program's name, skipping empty ones and options until "--", turns
 * a local "file:" address into its path, and returns the first remaining argument made absolute
 * against dossierCourant.
 */
#include "LigneDeCommande.h"

#include <QDir>
#include <QUrl>

std::optional<QString> SerieDeLaLigneDeCommande(const QStringList& arguments, const QString& dossierCourant)
{
    bool options = true;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        QString argument = arguments.at(i);
        if (options && argument == QLatin1String("--")) {
            options = false;
            continue;
        }
        if (argument.isEmpty() || (options && argument.startsWith(u'-')))
            continue;
        if (argument.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)) {
            const QUrl adresse(argument);
            // A "file:" address that is invalid, not local or has no path is skipped, and the next
            // argument is tried.
            if (!adresse.isValid() || !adresse.isLocalFile() || adresse.toLocalFile().isEmpty())
                continue;
            argument = adresse.toLocalFile();
        }
        // No cleaning: "a/../b" must stay what the system makes of it, through a link too.
        return QDir::isAbsolutePath(argument) ? argument : QDir(dossierCourant).filePath(argument);
    }
    return std::nullopt;
}

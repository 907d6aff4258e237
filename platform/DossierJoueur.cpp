#include "DossierJoueur.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

QString DossierSeriesJoueur()
{
    const QString donnees = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (donnees.isEmpty())
        return {};
    return donnees + QStringLiteral("/jeu-du-pendu/series");
}

bool CreerDossierSeries(const QString& dossier)
{
    if (dossier.isEmpty())
        return false;
    const QFileInfo info(dossier);
    if (info.exists())
        return info.isDir();
    const QString parent = info.absolutePath();
    if (!QDir().mkpath(parent))
        return false;
    return QDir().mkdir(info.absoluteFilePath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

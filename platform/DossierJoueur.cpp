/*
 * Works out the player's series folder and creates it on demand. On Unix it uses the environment
 * and the account database; elsewhere it uses Qt's data location. DossierSeriesSelon takes its two
 * readers as parameters, so its rules run the same whatever supplies the values.
 */
#include "DossierJoueur.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#ifdef Q_OS_UNIX
#include <pwd.h>
#include <unistd.h>
#endif

namespace {
const QString kSousDossier = QStringLiteral("/jeu-du-pendu/series");

bool Absolu(const QString& chemin)
{
    // Only a leading slash counts, so an empty or unset variable is never absolute and falls
    // through to the next rule.
    return chemin.startsWith(u'/');
}

// A home that was never made, or the root that system accounts get, is no place for the player's files.
bool MaisonUtilisable(const QString& maison)
{
    // cleanPath folds spellings such as "//" or "/." to "/", so those count as the root too.
    return Absolu(maison) && QDir::cleanPath(maison) != QLatin1String("/") && QFileInfo(maison).isDir();
}
}  // namespace

QString DossierSeriesSelon(const LireVariable& lire, const std::function<QString()>& maisonDuCompte)
{
    // A relative path would put the folder wherever the game was started from.
    const QString donnees = lire("XDG_DATA_HOME");
    if (Absolu(donnees))
        return donnees + kSousDossier;
    // $HOME wins when absolute; the account database is asked only when it is unset or relative.
    QString maison = lire("HOME");
    if (!Absolu(maison))
        maison = maisonDuCompte();
    if (!MaisonUtilisable(maison))
        return {};
    return maison + QStringLiteral("/.local/share") + kSousDossier;
}

#ifdef Q_OS_UNIX
QString DossierSeriesJoueur()
{
    return DossierSeriesSelon([](const char* nom) { return qEnvironmentVariable(nom); },
                              [] {
                                  const passwd* compte = ::getpwuid(::geteuid());
                                  return compte && compte->pw_dir ? QFile::decodeName(compte->pw_dir) : QString();
                              });
}
#else
QString DossierSeriesJoueur()
{
    const QString donnees = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return donnees.isEmpty() ? QString() : donnees + kSousDossier;
}
#endif

bool CreerDossierSeries(const QString& dossier)
{
    if (dossier.isEmpty())
        return false;
    const QFileInfo info(dossier);
    // An existing path is left as it is: true only if it is a folder, so a plain file there gives
    // false.
    if (info.exists())
        return info.isDir();
    const QString parent = info.absolutePath();
    // Missing parents get default permissions; only the series folder itself is made owner-only.
    if (!QDir().mkpath(parent))
        return false;
    return QDir().mkdir(info.absoluteFilePath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

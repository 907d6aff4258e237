// The guard's system side where Qt alone serves (Windows): a lock file in the per-user data folder
// and a named pipe open to this user only.

#include "Marqueur.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>

struct Marqueur::Etat {
    std::unique_ptr<QLockFile> verrou;
    QLocalServer serveur;
};

Marqueur::Marqueur(QObject* parent) : QObject(parent), m_etat(std::make_unique<Etat>())
{
}

Marqueur::~Marqueur() = default;

QString Marqueur::Utilisateur()
{
    return qEnvironmentVariable("USERNAME");
}

QStringList Marqueur::Dossiers(QString* raison)
{
    const QString dossier = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    if (dossier.isEmpty()) {
        *raison = QStringLiteral("pas de dossier de données de l'utilisateur");
        return {};
    }
    if (!QDir().mkpath(dossier)) {
        *raison = QStringLiteral("« %1 » ne peut être créé").arg(dossier);
        return {};
    }
    return {dossier};
}

QString Marqueur::Adresse(const QString&, const QString& nomDeSession)
{
    return nomDeSession;
}

Marqueur::Prise Marqueur::Prendre(const QString& chemin, QString* raison)
{
    auto verrou = std::make_unique<QLockFile>(chemin);
    verrou->setStaleLockTime(0);
    if (verrou->tryLock(0)) {
        m_etat->verrou = std::move(verrou);
        return Prise::Prise;
    }
    if (verrou->error() == QLockFile::LockFailedError)
        return Prise::Occupee;
    *raison = verrou->error() == QLockFile::PermissionError ? QStringLiteral("accès refusé") : QStringLiteral("erreur inconnue");
    return Prise::Impossible;
}

bool Marqueur::Ecouter(const QString& adresse, QString* raison)
{
    m_etat->serveur.setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(adresse);
    if (!m_etat->serveur.listen(adresse)) {
        *raison = m_etat->serveur.errorString();
        return false;
    }
    connect(&m_etat->serveur, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* appelant = m_etat->serveur.nextPendingConnection()) {
            appelant->setParent(this);
            emit callerConnected(appelant);
        }
    });
    return true;
}

// QLocalServer takes the callers itself, a few dozen at most; the guard hangs up on the oldest.
void Marqueur::setPlace(std::function<bool()>)
{
}

void Marqueur::Reprendre()
{
}

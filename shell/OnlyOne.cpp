#include "OnlyOne.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>
#include <QWidget>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#else
#include <QLockFile>
#endif

QString AtomName;

namespace {

constexpr int LongueurTitreRetenue = 20;
constexpr int LongueurAffichageMax = 32;
const QByteArray DemandePremierPlan = QByteArrayLiteral("AuPremierPlan\n");

// The running instance may still be starting: it takes the lock before it listens.
constexpr int EssaisDeConnexion = 20;
constexpr int PauseEntreEssaisMs = 50;
constexpr int AttenteEcritureMs = 500;

QString CaracteresSurs(const QString& texte)
{
    QString sur;
    sur.reserve(texte.size());
    for (QChar c : texte) {
        const bool permis = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')
                            || c == u'.' || c == u'-' || c == u'_';
        sur.append(permis ? c : QChar(u'_'));
    }
    return sur;
}

QString Utilisateur()
{
#ifdef Q_OS_UNIX
    return QString::number(::geteuid());
#else
    return CaracteresSurs(qEnvironmentVariable("USERNAME"));
#endif
}

// The desktop session: Wayland's socket name, else the X display.
QString Affichage()
{
    QString affichage = qEnvironmentVariable("WAYLAND_DISPLAY");
    if (affichage.isEmpty())
        affichage = qEnvironmentVariable("DISPLAY");
    if (affichage.isEmpty())
        return QStringLiteral("sans-affichage");
    const QString sur = CaracteresSurs(affichage);
    if (sur.size() <= LongueurAffichageMax)
        return sur;
    // A long socket path: a digest keeps the name short and still distinct.
    return QString::fromLatin1(
        QCryptographicHash::hash(affichage.toUtf8(), QCryptographicHash::Sha1).toHex().left(16));
}

// Linux: no socket file to go stale after a crash; such sockets have no permissions, hence the
// user id in the name.
QLocalServer::SocketOptions OptionsDuServeur()
{
#ifdef Q_OS_LINUX
    return QLocalServer::AbstractNamespaceOption;
#else
    return QLocalServer::UserAccessOption;
#endif
}

QLocalSocket::SocketOptions OptionsDuClient()
{
#ifdef Q_OS_LINUX
    return QLocalSocket::AbstractNamespaceOption;
#else
    return QLocalSocket::NoOptions;
#endif
}

}  // namespace

struct TOnlyOne::Verrou {
#ifdef Q_OS_UNIX
    int fd = -1;
    ~Verrou()
    {
        if (fd >= 0)
            ::close(fd);
    }
#else
    explicit Verrou(const QString& chemin) : fichier(chemin) {}
    QLockFile fichier;
#endif
};

TOnlyOne::TOnlyOne(QObject* owner) : QObject(owner)
{
    CheckOnlyOne();
}

TOnlyOne::~TOnlyOne()
{
    delete serveur_;
    serveur_ = nullptr;
    verrou_.reset();
}

bool TOnlyOne::AutreInstance() const
{
    return autreInstance_;
}

QString TOnlyOne::NomDeSession()
{
    return CaracteresSurs(AtomName) + QStringLiteral("-u") + Utilisateur() + QStringLiteral("-") + Affichage();
}

QString TOnlyOne::CheminDuVerrou()
{
    QString dossier = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dossier.isEmpty())
        dossier = QDir::tempPath();
    return dossier + QLatin1Char('/') + NomDeSession() + QStringLiteral(".lock");
}

void TOnlyOne::CheckOnlyOne()
{
    const QString titre = QGuiApplication::applicationDisplayName();
    AtomName = QStringLiteral("OnlyOne") + titre.left(LongueurTitreRetenue);

    if (PrendreLeVerrou()) {
        Ecouter();
        return;
    }
    autreInstance_ = true;
    PrevenirLaPremiere();
    // Ends the event loop as soon as it runs, should the caller start one anyway.
    QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
}

// False only when another live instance holds the lock. When the lock cannot be taken at all
// (no writable folder, a foreign file in the way), this instance runs without a marker.
bool TOnlyOne::PrendreLeVerrou()
{
    const QString chemin = CheminDuVerrou();
#ifdef Q_OS_UNIX
    auto verrou = std::make_unique<Verrou>();
    const QByteArray cheminLocal = QFile::encodeName(chemin);
    verrou->fd = ::open(cheminLocal.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (verrou->fd < 0)
        return true;
    struct stat etat {};
    // In a shared temporary folder another user could have left a file under our name.
    if (::fstat(verrou->fd, &etat) != 0 || etat.st_uid != ::geteuid() || !S_ISREG(etat.st_mode))
        return true;
    int resultat;
    do {
        resultat = ::flock(verrou->fd, LOCK_EX | LOCK_NB);
    } while (resultat != 0 && errno == EINTR);
    if (resultat == 0) {
        verrou_ = std::move(verrou);
        return true;
    }
    return errno != EWOULDBLOCK;
#else
    auto verrou = std::make_unique<Verrou>(chemin);
    verrou->fichier.setStaleLockTime(0);
    if (verrou->fichier.tryLock(0)) {
        verrou_ = std::move(verrou);
        return true;
    }
    return verrou->fichier.error() != QLockFile::LockFailedError;
#endif
}

void TOnlyOne::Ecouter()
{
    serveur_ = new QLocalServer(this);
    serveur_->setSocketOptions(OptionsDuServeur());
    const QString nom = NomDeSession();
#ifndef Q_OS_LINUX
    // We hold the lock, so a socket file of that name can only be left over from a crash.
    QLocalServer::removeServer(nom);
#endif
    if (!serveur_->listen(nom))
        return;  // no way to be called to the front; the guard itself still works
    connect(serveur_, &QLocalServer::newConnection, this, &TOnlyOne::LireDemande);
}

void TOnlyOne::LireDemande()
{
    while (QLocalSocket* client = serveur_->nextPendingConnection()) {
        connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
        auto lire = [this, client] {
            if (!client->canReadLine())
                return;
            if (client->readLine(DemandePremierPlan.size() + 1) == DemandePremierPlan)
                AmenerAuPremierPlan();
            client->disconnectFromServer();
        };
        connect(client, &QLocalSocket::readyRead, this, lire);
        if (client->bytesAvailable() > 0)
            lire();
    }
}

void TOnlyOne::PrevenirLaPremiere() const
{
    QLocalSocket socket;
    socket.setSocketOptions(OptionsDuClient());
    for (int essai = 0; essai < EssaisDeConnexion; ++essai) {
        socket.connectToServer(NomDeSession());
        if (socket.waitForConnected(AttenteEcritureMs)) {
            socket.write(DemandePremierPlan);
            socket.waitForBytesWritten(AttenteEcritureMs);
            socket.disconnectFromServer();
            return;
        }
        socket.abort();
        QThread::msleep(PauseEntreEssaisMs);
    }
}

void TOnlyOne::AmenerAuPremierPlan()
{
    auto* proprietaire = qobject_cast<QWidget*>(parent());
    if (proprietaire) {
        QWidget* fenetre = proprietaire->window();
        if (fenetre->isMinimized())
            fenetre->setWindowState(fenetre->windowState() & ~Qt::WindowMinimized);
        fenetre->show();
        fenetre->raise();
        fenetre->activateWindow();
    }
    // Without a window manager, raising the background would hide the modal dialog and any box it
    // has open: raise each modal window after the one it belongs to.
    if (QWidget* modal = QApplication::activeModalWidget()) {
        QList<QWidget*> pile;
        for (QWidget* fenetre = modal; fenetre;) {
            if (fenetre->isModal() && fenetre->isVisible())
                pile.prepend(fenetre);
            fenetre = fenetre->parentWidget() ? fenetre->parentWidget()->window() : nullptr;
        }
        for (QWidget* fenetre : pile)
            fenetre->raise();
        modal->activateWindow();
    }
    emit PremierPlanDemande();
}

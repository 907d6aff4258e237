#include "OnlyOne.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QLocalSocket>
#include <QSocketNotifier>
#include <QStringList>
#include <QThread>
#include <QTimer>
#include <QWidget>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#else
#include <QLocalServer>
#include <QLockFile>
#include <QStandardPaths>
#endif

QString AtomName;

namespace {

constexpr int kLongueurTitreRetenue = 20;
constexpr int kLongueurAffichageMax = 32;
const QByteArray kDemandePremierPlan = QByteArrayLiteral("AuPremierPlan\n");

// The running instance may still be starting: it takes the lock before it listens.
constexpr int kEssaisDeConnexion = 20;
constexpr int kPauseEntreEssaisMs = 50;
constexpr int kAttenteEcritureMs = 500;

// What a caller may cost the running game: a request is one short line sent at once, and a few
// callers at a time are plenty for one player.
constexpr qint64 kDemandeMax = 32;
constexpr int kInactiviteMaxMs = 1000;
constexpr int kConnexionsMax = 8;
// Out of descriptors: wait before accepting again rather than spin on the waiting caller.
constexpr int kPauseApresEchecMs = 100;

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

// One X server has several spellings (":0", ":0.0", "unix:0", "unix:0.0"): keep the host only when
// it is remote, and drop the screen.
QString AffichageX(const QString& affichage)
{
    const qsizetype deuxPoints = affichage.lastIndexOf(u':');
    if (deuxPoints < 0)
        return affichage;
    QString hote = affichage.left(deuxPoints);
    if (hote == QLatin1String("unix"))
        hote.clear();
    QString numero = affichage.mid(deuxPoints + 1);
    const qsizetype point = numero.indexOf(u'.');
    if (point >= 0)
        numero.truncate(point);
    return hote + QLatin1Char(':') + numero;
}

// The desktop session: the X display, else Wayland's socket name (an X display is there whenever a
// game could reach the desktop through it, whichever platform it runs on).
QString Affichage()
{
    QString affichage = qEnvironmentVariable("DISPLAY");
    if (!affichage.isEmpty())
        affichage = AffichageX(affichage);
    else
        affichage = qEnvironmentVariable("WAYLAND_DISPLAY");
    if (affichage.isEmpty())
        return QStringLiteral("sans-affichage");
    const QString sur = CaracteresSurs(affichage);
    if (sur.size() <= kLongueurAffichageMax)
        return sur;
    // A long socket path: a digest keeps the name short and still distinct.
    return QString::fromLatin1(
        QCryptographicHash::hash(affichage.toUtf8(), QCryptographicHash::Sha1).toHex().left(16));
}

#ifdef Q_OS_UNIX

// Under the cache folder when the runtime folder cannot serve.
const QString kNomDuDossierPrive = QStringLiteral("jeu-du-pendu-instance");

// A real folder (not a link) of this user that no one else can write into or even enter: nobody
// else can put a file, a link or a socket there.
bool EstPrive(const QString& dossier, QString* pourquoi)
{
    struct stat etat {};
    if (!dossier.startsWith(u'/')) {
        *pourquoi = QStringLiteral("n'est pas un chemin absolu");
        return false;
    }
    if (::lstat(QFile::encodeName(dossier).constData(), &etat) != 0) {
        *pourquoi = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    if (!S_ISDIR(etat.st_mode))
        *pourquoi = QStringLiteral("n'est pas un dossier");
    else if (etat.st_uid != ::geteuid())
        *pourquoi = QStringLiteral("appartient à l'utilisateur %1").arg(etat.st_uid);
    else if ((etat.st_mode & 0777) != 0700)
        *pourquoi = QStringLiteral("a le mode %1 au lieu de 700").arg(etat.st_mode & 0777, 3, 8, QLatin1Char('0'));
    else
        return true;
    return false;
}

QString CheminDeLaMaison()
{
    const QString maison = qEnvironmentVariable("HOME");
    if (maison.startsWith(u'/'))
        return maison;
    const passwd* compte = ::getpwuid(::geteuid());
    return compte && compte->pw_dir ? QFile::decodeName(compte->pw_dir) : QString();
}

// The runtime folder when it is the player's alone, else a folder of the player's that we make
// private; never a name in a folder others share. Says why on failure.
QString ChoisirLeDossier(QString* raison)
{
    QStringList pourquoi;
    QString motif;
    const QString execution = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!execution.isEmpty()) {
        if (EstPrive(execution, &motif))
            return execution;
        pourquoi << QStringLiteral("XDG_RUNTIME_DIR « %1 » %2").arg(execution, motif);
    }
    QStringList bases;
    const QString cache = qEnvironmentVariable("XDG_CACHE_HOME");
    if (cache.startsWith(u'/'))
        bases << cache;
    const QString maison = CheminDeLaMaison();
    if (!maison.isEmpty())
        bases << maison + QStringLiteral("/.cache");
    for (const QString& base : bases) {
        const QString dossier = base + QLatin1Char('/') + kNomDuDossierPrive;
        ::mkdir(QFile::encodeName(base).constData(), 0700);
        ::mkdir(QFile::encodeName(dossier).constData(), 0700);
        if (EstPrive(dossier, &motif))
            return dossier;
        pourquoi << QStringLiteral("« %1 » %2").arg(dossier, motif);
    }
    if (bases.isEmpty())
        pourquoi << QStringLiteral("ni XDG_CACHE_HOME ni dossier personnel");
    *raison = pourquoi.join(QStringLiteral(" ; "));
    return {};
}

// Only the player's own programs may call the game to the front.
bool DuMemeUtilisateur(int descripteur)
{
#ifdef SO_PEERCRED
    ucred pair {};
    socklen_t taille = sizeof pair;
    return ::getsockopt(descripteur, SOL_SOCKET, SO_PEERCRED, &pair, &taille) == 0 && taille == sizeof pair
           && pair.uid == ::geteuid();
#else
    uid_t uid = 0;
    gid_t gid = 0;
    return ::getpeereid(descripteur, &uid, &gid) == 0 && uid == ::geteuid();
#endif
}

#endif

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

// The listening socket. On Unix it is ours rather than QLocalServer's, which closes itself for good
// when an accept fails (out of descriptors).
struct TOnlyOne::Ecoute {
#ifdef Q_OS_UNIX
    int fd = -1;
    QByteArray chemin;
    std::unique_ptr<QSocketNotifier> notificateur;
    ~Ecoute()
    {
        notificateur.reset();
        if (fd >= 0) {
            ::close(fd);
            ::unlink(chemin.constData());
        }
    }
#else
    QLocalServer serveur;
#endif
};

TOnlyOne::TOnlyOne(QObject* owner) : QObject(owner)
{
    CheckOnlyOne();
}

TOnlyOne::~TOnlyOne()
{
    m_ecoute.reset();
    m_verrou.reset();
}

bool TOnlyOne::AutreInstance() const
{
    return m_autreInstance;
}

QString TOnlyOne::NomDeSession()
{
    return CaracteresSurs(AtomName) + QStringLiteral("-u") + Utilisateur() + QStringLiteral("-") + Affichage();
}

QString TOnlyOne::DossierDuMarqueur()
{
#ifdef Q_OS_UNIX
    QString raison;
    return ChoisirLeDossier(&raison);
#else
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
#endif
}

QString TOnlyOne::CheminDuVerrou()
{
    const QString dossier = DossierDuMarqueur();
    return dossier.isEmpty() ? QString() : dossier + QLatin1Char('/') + NomDeSession() + QStringLiteral(".lock");
}

QString TOnlyOne::CheminDuSocket()
{
#ifdef Q_OS_UNIX
    const QString dossier = DossierDuMarqueur();
    return dossier.isEmpty() ? QString() : dossier + QLatin1Char('/') + NomDeSession() + QStringLiteral(".socket");
#else
    return NomDeSession();  // a named pipe, open to this user only
#endif
}

void TOnlyOne::CheckOnlyOne()
{
    const QString titre = QGuiApplication::applicationDisplayName();
    AtomName = QStringLiteral("OnlyOne") + titre.left(kLongueurTitreRetenue);

#ifdef Q_OS_UNIX
    QString raison;
    const QString dossier = ChoisirLeDossier(&raison);
    if (dossier.isEmpty()) {
        // A guard that others could defeat is worse than none: the game runs unguarded.
        qWarning("Jeu du pendu : pas de dossier privé pour le marqueur d'instance unique (%s) ; "
                 "le jeu tourne sans lui.",
                 qUtf8Printable(raison));
        return;
    }
#else
    const QString dossier = DossierDuMarqueur();
#endif
    if (PrendreLeVerrou(dossier)) {
        if (m_verrou)
            Ecouter();
        return;
    }
    m_autreInstance = true;
    PrevenirLaPremiere();
    // Ends the event loop as soon as it runs, should the caller start one anyway.
    QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
}

// False only when another live instance holds the lock. When the lock cannot be taken at all
// (a foreign file in the way), this instance runs without a marker.
bool TOnlyOne::PrendreLeVerrou(const QString& dossier)
{
    const QString chemin = dossier + QLatin1Char('/') + NomDeSession() + QStringLiteral(".lock");
#ifdef Q_OS_UNIX
    auto verrou = std::make_unique<Verrou>();
    const QByteArray cheminLocal = QFile::encodeName(chemin);
    verrou->fd = ::open(cheminLocal.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (verrou->fd < 0)
        return true;
    struct stat etat {};
    if (::fstat(verrou->fd, &etat) != 0 || etat.st_uid != ::geteuid() || !S_ISREG(etat.st_mode))
        return true;
    int resultat;
    do {
        resultat = ::flock(verrou->fd, LOCK_EX | LOCK_NB);
    } while (resultat != 0 && errno == EINTR);
    if (resultat == 0) {
        m_verrou = std::move(verrou);
        return true;
    }
    return errno != EWOULDBLOCK;
#else
    auto verrou = std::make_unique<Verrou>(chemin);
    verrou->fichier.setStaleLockTime(0);
    if (verrou->fichier.tryLock(0)) {
        m_verrou = std::move(verrou);
        return true;
    }
    return verrou->fichier.error() != QLockFile::LockFailedError;
#endif
}

void TOnlyOne::Ecouter()
{
    auto ecoute = std::make_unique<Ecoute>();
#ifdef Q_OS_UNIX
    ecoute->chemin = QFile::encodeName(CheminDuSocket());
    sockaddr_un adresse {};
    adresse.sun_family = AF_UNIX;
    if (ecoute->chemin.isEmpty() || static_cast<size_t>(ecoute->chemin.size()) >= sizeof adresse.sun_path) {
        qWarning("Jeu du pendu : chemin trop long pour le socket d'instance unique (%s).",
                 ecoute->chemin.constData());
        return;  // no way to be called to the front; the guard itself still works
    }
    std::memcpy(adresse.sun_path, ecoute->chemin.constData(), static_cast<size_t>(ecoute->chemin.size()));
    // We hold the lock, so a socket file of that name can only be left over from a killed instance.
    ::unlink(ecoute->chemin.constData());
    ecoute->fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (ecoute->fd < 0 || ::bind(ecoute->fd, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse) != 0
        || ::listen(ecoute->fd, kConnexionsMax) != 0)
        return;
    ecoute->notificateur = std::make_unique<QSocketNotifier>(ecoute->fd, QSocketNotifier::Read);
    connect(ecoute->notificateur.get(), &QSocketNotifier::activated, this, &TOnlyOne::Accepter);
#else
    ecoute->serveur.setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(CheminDuSocket());
    if (!ecoute->serveur.listen(CheminDuSocket()))
        return;
    connect(&ecoute->serveur, &QLocalServer::newConnection, this, &TOnlyOne::Accepter);
#endif
    m_ecoute = std::move(ecoute);
}

void TOnlyOne::Accepter()
{
#ifdef Q_OS_UNIX
    for (;;) {
        const int fd = ::accept4(m_ecoute->fd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            if (errno != EAGAIN && errno != EWOULDBLOCK) {
                // Out of descriptors or memory: the caller stays queued until we can take it.
                m_ecoute->notificateur->setEnabled(false);
                QTimer::singleShot(kPauseApresEchecMs, this, [this] {
                    if (m_ecoute)
                        m_ecoute->notificateur->setEnabled(true);
                });
            }
            return;
        }
        if (!DuMemeUtilisateur(fd) || m_connexions >= kConnexionsMax) {
            ::close(fd);
            continue;
        }
        auto* client = new QLocalSocket(this);
        if (!client->setSocketDescriptor(fd)) {
            ::close(fd);
            delete client;
            continue;
        }
        LireDemande(client);
    }
#else
    while (QLocalSocket* client = m_ecoute->serveur.nextPendingConnection()) {
        if (m_connexions >= kConnexionsMax) {
            client->abort();
            client->deleteLater();
            continue;
        }
        LireDemande(client);
    }
#endif
}

// One line, read within a second and within a few dozen bytes; then the caller is hung up on.
void TOnlyOne::LireDemande(QLocalSocket* client)
{
    ++m_connexions;
    connect(client, &QObject::destroyed, this, [this] { --m_connexions; });
    client->setReadBufferSize(kDemandeMax);
    auto raccrocher = [client] {
        client->abort();
        client->deleteLater();
    };
    connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
    QTimer::singleShot(kInactiviteMaxMs, client, raccrocher);
    auto recu = std::make_shared<QByteArray>();
    auto lire = [this, client, recu, raccrocher] {
        recu->append(client->read(kDemandeMax - recu->size()));
        const qsizetype fin = recu->indexOf('\n');
        if (fin < 0 && recu->size() < kDemandeMax)
            return;
        raccrocher();
        if (recu->left(fin + 1) == kDemandePremierPlan)
            AmenerAuPremierPlan();
    };
    connect(client, &QLocalSocket::readyRead, this, lire);
    if (client->bytesAvailable() > 0)
        lire();
}

void TOnlyOne::PrevenirLaPremiere() const
{
    QLocalSocket socket;
    for (int essai = 0; essai < kEssaisDeConnexion; ++essai) {
        socket.connectToServer(CheminDuSocket());
        if (socket.waitForConnected(kAttenteEcritureMs)) {
            socket.write(kDemandePremierPlan);
            socket.waitForBytesWritten(kAttenteEcritureMs);
            socket.disconnectFromServer();
            return;
        }
        socket.abort();
        QThread::msleep(kPauseEntreEssaisMs);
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

// The guard's system side on Unix: a private folder, a lock file held with flock (the kernel drops
// it with the process), and a socket file of our own in that folder whose callers are checked by
// user id. QLocalServer is not used: it closes itself for good when an accept fails (out of
// descriptors).

#include "Marqueur.h"

#include <QCryptographicHash>
#include <QFile>
#include <QLocalSocket>
#include <QSocketNotifier>
#include <QStringList>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Under the cache folder when the runtime folder cannot serve.
const QString kNomDuDossierPrive = QStringLiteral("jeu-du-pendu-instance");

// Callers waiting to be accepted: room for a real start beside a program that keeps connecting.
constexpr int kFileDAttente = 64;
// Taken from the queue at each turn of the event loop, so that a caller who keeps the queue full
// never keeps the game from its windows, and every refused caller is let go of before the next.
constexpr int kAcceptesParTour = 8;
constexpr int kPauseEntreToursMs = 10;
// Out of descriptors: wait before accepting again rather than spin on the waiting caller.
constexpr int kPauseApresEchecMs = 100;

QString Erreur()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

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
        *pourquoi = Erreur();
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

// Only the player's own programs may call the game to the front.
bool DuMemeUtilisateur(int descripteur)
{
    ucred pair {};
    socklen_t taille = sizeof pair;
    return ::getsockopt(descripteur, SOL_SOCKET, SO_PEERCRED, &pair, &taille) == 0 && taille == sizeof pair
           && pair.uid == ::geteuid();
}

}  // namespace

struct Marqueur::Etat {
    int verrou = -1;
    int ecoute = -1;
    QByteArray adresse;
    std::unique_ptr<QSocketNotifier> notificateur;
    std::function<bool()> place;

    ~Etat()
    {
        notificateur.reset();
        if (ecoute >= 0) {
            ::close(ecoute);
            ::unlink(adresse.constData());
        }
        if (verrou >= 0)
            ::close(verrou);
    }
};

Marqueur::Marqueur(QObject* parent) : QObject(parent), m_etat(std::make_unique<Etat>())
{
}

Marqueur::~Marqueur() = default;

QString Marqueur::Utilisateur()
{
    return QString::number(::geteuid());
}

// The runtime folder when it is the player's alone, and a folder of the player's that we make
// private under the cache folder; never a name in a folder others share.
QStringList Marqueur::Dossiers(QString* raison)
{
    QStringList dossiers;
    QStringList pourquoi;
    QString motif;
    const QString execution = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!execution.isEmpty()) {
        if (EstPrive(execution, &motif))
            dossiers << execution;
        else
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
        if (EstPrive(dossier, &motif)) {
            dossiers << dossier;
            return dossiers;
        }
        pourquoi << QStringLiteral("« %1 » %2").arg(dossier, motif);
    }
    if (bases.isEmpty())
        pourquoi << QStringLiteral("ni XDG_CACHE_HOME ni dossier personnel");
    *raison = pourquoi.join(QStringLiteral(" ; "));
    return dossiers;
}

QString Marqueur::Adresse(const QString& dossier, const QString& nomDeSession)
{
    const QString adresse = dossier + QLatin1Char('/') + nomDeSession + QStringLiteral(".socket");
    if (static_cast<size_t>(QFile::encodeName(adresse).size()) < sizeof sockaddr_un::sun_path)
        return adresse;
    // A deep home folder: a digest of the name keeps the address within what a socket's holds.
    return dossier + QLatin1Char('/')
           + QString::fromLatin1(QCryptographicHash::hash(nomDeSession.toUtf8(), QCryptographicHash::Sha1).toHex().left(24))
           + QStringLiteral(".socket");
}

Marqueur::Prise Marqueur::Prendre(const QString& chemin, QString* raison)
{
    // Never through a link: in a private folder one can only be left by the player's own programs.
    const int fd = ::open(QFile::encodeName(chemin).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        *raison = Erreur();
        return Prise::Impossible;
    }
    struct stat etat {};
    if (::fstat(fd, &etat) != 0 || etat.st_uid != ::geteuid() || !S_ISREG(etat.st_mode)) {
        ::close(fd);
        *raison = QStringLiteral("n'est pas un fichier ordinaire du joueur");
        return Prise::Impossible;
    }
    int resultat;
    do {
        resultat = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (resultat != 0 && errno == EINTR);
    if (resultat == 0) {
        m_etat->verrou = fd;
        return Prise::Prise;
    }
    const int erreur = errno;
    ::close(fd);
    if (erreur == EWOULDBLOCK)
        return Prise::Occupee;
    errno = erreur;
    *raison = Erreur();
    return Prise::Impossible;
}

bool Marqueur::Ecouter(const QString& adresse, QString* raison)
{
    const QByteArray chemin = QFile::encodeName(adresse);
    sockaddr_un nom {};
    nom.sun_family = AF_UNIX;
    if (chemin.isEmpty() || static_cast<size_t>(chemin.size()) >= sizeof nom.sun_path) {
        *raison = QStringLiteral("chemin trop long");
        return false;
    }
    std::memcpy(nom.sun_path, chemin.constData(), static_cast<size_t>(chemin.size()));
    // We hold the lock, so a socket file of that name can only be left over from a killed instance.
    ::unlink(chemin.constData());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&nom), sizeof nom) != 0 || ::listen(fd, kFileDAttente) != 0) {
        *raison = Erreur();
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    m_etat->ecoute = fd;
    m_etat->adresse = chemin;
    m_etat->notificateur = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    connect(m_etat->notificateur.get(), &QSocketNotifier::activated, this, [this] {
        for (int tour = 0; tour < kAcceptesParTour; ++tour) {
            // Room is made for a caller who is there, the first one being the one announced.
            pollfd attente{m_etat->ecoute, POLLIN, 0};
            if (tour > 0 && ::poll(&attente, 1, 0) <= 0)
                return;
            if (m_etat->place && !m_etat->place()) {
                m_etat->notificateur->setEnabled(false);
                return;
            }
            const int client = ::accept4(m_etat->ecoute, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
            if (client < 0) {
                if (errno == EINTR || errno == ECONNABORTED)
                    continue;
                if (errno != EAGAIN && errno != EWOULDBLOCK) {
                    // Out of descriptors or memory: the caller stays queued until we can take it.
                    m_etat->notificateur->setEnabled(false);
                    QTimer::singleShot(kPauseApresEchecMs, this, [this] { m_etat->notificateur->setEnabled(true); });
                }
                return;
            }
            if (!DuMemeUtilisateur(client)) {
                ::close(client);
                continue;
            }
            auto* appelant = new QLocalSocket(this);
            if (!appelant->setSocketDescriptor(client)) {
                ::close(client);
                delete appelant;
                continue;
            }
            emit callerConnected(appelant);
        }
        // As many as a turn takes: more may come only after a pause, however fast they are sent,
        // so that the windows never wait on the socket.
        m_etat->notificateur->setEnabled(false);
        QTimer::singleShot(kPauseEntreToursMs, this, [this] { m_etat->notificateur->setEnabled(true); });
    });
    return true;
}

void Marqueur::setPlace(std::function<bool()> place)
{
    m_etat->place = std::move(place);
}

void Marqueur::Reprendre()
{
    if (m_etat->notificateur)
        m_etat->notificateur->setEnabled(true);
}

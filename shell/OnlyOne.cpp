#include "OnlyOne.h"

#include "Marqueur.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>

QString AtomName;

namespace {

constexpr int kLongueurTitreRetenue = 20;
constexpr int kLongueurAffichageMax = 32;
// The request is this word alone on its line, or followed by a blank and the launcher's
// activation token.
constexpr char kDemandePremierPlan[] = "AuPremierPlan";
constexpr qsizetype kLongueurDemande = sizeof kDemandePremierPlan - 1;
// Compositors' tokens are a few dozen characters; X11 startup ids a few more.
constexpr qsizetype kJetonMax = 255;
// A start with a word series: this word, a blank, the path percent-encoded, then as above.
constexpr char kDemandeSerie[] = "OuvrirSerie";
constexpr qsizetype kLongueurDemandeSerie = sizeof kDemandeSerie - 1;
constexpr qsizetype kCheminEncodeMax = 3 * TOnlyOne::kCheminMax;

QString SerieAPasser;

// The running instance may still be starting: it takes the lock before it listens.
constexpr int kEssaisDeConnexion = 20;
constexpr int kPauseEntreEssaisMs = 50;
constexpr int kAttenteEcritureMs = 500;

// What a caller may cost the running game: a request is one line sent at once, of some 12 kB at most
// (a series path, percent-encoded, is the longest), and a few callers at a time are plenty for one
// player.
constexpr qint64 kDemandeMax = kLongueurDemandeSerie + 1 + kCheminEncodeMax + 1 + kJetonMax + 1;
constexpr int kInactiviteMaxMs = 1000;
constexpr int kConnexionsMax = 8;

// Printable ASCII without blanks: what every launcher's token is made of, and nothing that could
// end or split a line or an environment variable.
bool JetonValide(const QByteArray& jeton)
{
    return !jeton.isEmpty() && jeton.size() <= kJetonMax
           && std::all_of(jeton.begin(), jeton.end(), [](char c) { return c > ' ' && c < 0x7f; });
}

// What the launcher gave this start to be let in front: Wayland's token, else X11's startup id.
QByteArray JetonDuLanceur()
{
    for (const char* nom : {"XDG_ACTIVATION_TOKEN", "DESKTOP_STARTUP_ID"}) {
        const QByteArray jeton = qgetenv(nom);
        if (JetonValide(jeton))
            return jeton;
    }
    return {};
}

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

// One X server has several spellings (":0", ":0.0", ":00", "unix:0", "unix/:0"): keep the host only
// when it is remote, read the display number as a number, and drop the screen.
QString AffichageX(const QString& affichage)
{
    const qsizetype deuxPoints = affichage.lastIndexOf(u':');
    if (deuxPoints < 0)
        return affichage;
    QString hote = affichage.left(deuxPoints);
    if (hote == QLatin1String("unix") || hote == QLatin1String("unix/"))
        hote.clear();
    QString numero = affichage.mid(deuxPoints + 1);
    const qsizetype point = numero.indexOf(u'.');
    if (point >= 0)
        numero.truncate(point);
    bool entier = false;
    const uint valeur = numero.toUInt(&entier);
    if (entier)
        numero = QString::number(valeur);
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

}  // namespace

TOnlyOne::TOnlyOne(QObject* owner) : QObject(owner)
{
    CheckOnlyOne();
}

TOnlyOne::~TOnlyOne()
{
    // Callers first: their sockets belong to the marker.
    m_marqueur.reset();
}

bool TOnlyOne::AutreInstance() const
{
    return m_autreInstance;
}

QString TOnlyOne::NomDeSession()
{
    return CaracteresSurs(AtomName) + QStringLiteral("-u") + CaracteresSurs(Marqueur::Utilisateur())
           + QStringLiteral("-") + Affichage();
}

QString TOnlyOne::DossierDuMarqueur()
{
    QString raison;
    return Marqueur::Dossier(&raison);
}

QString TOnlyOne::CheminDuVerrou()
{
    const QString dossier = DossierDuMarqueur();
    return dossier.isEmpty() ? QString() : dossier + QLatin1Char('/') + NomDeSession() + QStringLiteral(".lock");
}

QString TOnlyOne::CheminDuSocket()
{
    const QString dossier = DossierDuMarqueur();
    return dossier.isEmpty() ? QString() : Marqueur::Adresse(dossier, NomDeSession());
}

void TOnlyOne::CheckOnlyOne()
{
    const QString titre = QGuiApplication::applicationDisplayName();
    AtomName = QStringLiteral("OnlyOne") + titre.left(kLongueurTitreRetenue);

    QString raison;
    const QString dossier = Marqueur::Dossier(&raison);
    if (dossier.isEmpty()) {
        // A guard that others could defeat is worse than none: the game runs unguarded.
        qWarning("Jeu du pendu : pas de dossier privé pour le marqueur d'instance unique (%s) ; "
                 "le jeu tourne sans lui.",
                 qUtf8Printable(raison));
        return;
    }
    auto marqueur = std::make_unique<Marqueur>();
    switch (marqueur->Prendre(dossier + QLatin1Char('/') + NomDeSession() + QStringLiteral(".lock"), &raison)) {
    case Marqueur::Prise::Prise:
        m_marqueur = std::move(marqueur);
        if (m_marqueur->Ecouter(Marqueur::Adresse(dossier, NomDeSession())))
            connect(m_marqueur.get(), &Marqueur::callerConnected, this, &TOnlyOne::LireDemande);
        return;
    case Marqueur::Prise::Impossible:
        // Said as for a missing folder: without a marker a second game can start beside this one.
        qWarning("Jeu du pendu : impossible de créer le marqueur d'instance unique « %s » (%s) ; "
                 "le jeu tourne sans lui.",
                 qUtf8Printable(dossier + QLatin1Char('/') + NomDeSession() + QStringLiteral(".lock")),
                 qUtf8Printable(raison));
        return;
    case Marqueur::Prise::Occupee:
        break;
    }
    m_autreInstance = true;
    PrevenirLaPremiere();
    // Ends the event loop as soon as it runs, should the caller start one anyway.
    QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
}

// One line, read within a second and within a few dozen bytes; then the caller is hung up on.
void TOnlyOne::LireDemande(QLocalSocket* client)
{
    if (m_connexions >= kConnexionsMax) {
        client->abort();
        client->deleteLater();
        return;
    }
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
        if (fin < 0)
            return;
        const QByteArray ligne = recu->left(fin + 1);
        if (const std::optional<QByteArray> jeton = JetonDeLaDemande(ligne)) {
            AmenerAuPremierPlan(*jeton);
        } else if (const std::optional<DemandeSerie> serie = SerieDeLaDemande(ligne)) {
            AmenerAuPremierPlan(serie->jeton);
            emit seriesRequested(serie->chemin);
        }
    };
    connect(client, &QLocalSocket::readyRead, this, lire);
    if (client->bytesAvailable() > 0)
        lire();
}

std::optional<QByteArray> TOnlyOne::JetonDeLaDemande(const QByteArray& ligne)
{
    if (!ligne.startsWith(kDemandePremierPlan) || !ligne.endsWith('\n'))
        return std::nullopt;
    const QByteArray reste = ligne.mid(kLongueurDemande).chopped(1);
    if (reste.isEmpty())
        return QByteArray();
    if (!reste.startsWith(' ') || !JetonValide(reste.mid(1)))
        return std::nullopt;
    return reste.mid(1);
}

std::optional<TOnlyOne::DemandeSerie> TOnlyOne::SerieDeLaDemande(const QByteArray& ligne)
{
    if (!ligne.startsWith(QByteArray(kDemandeSerie) + ' ') || !ligne.endsWith('\n'))
        return std::nullopt;
    const QList<QByteArray> champs = ligne.mid(kLongueurDemandeSerie + 1).chopped(1).split(' ');
    if (champs.size() > 2 || champs.front().isEmpty() || champs.front().size() > kCheminEncodeMax)
        return std::nullopt;
    // Only what the percent-encoding writes: no blank, no control character, nothing else to decode.
    const QByteArray& encode = champs.front();
    const bool propre = std::all_of(encode.begin(), encode.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '%' || c == '-'
               || c == '.' || c == '_' || c == '~';
    });
    if (!propre)
        return std::nullopt;
    const QByteArray octets = QByteArray::fromPercentEncoding(encode);
    if (octets.isEmpty() || octets.size() > kCheminMax || octets.contains('\0'))
        return std::nullopt;
    const QString chemin = QFile::decodeName(octets);
    if (!QDir::isAbsolutePath(chemin))
        return std::nullopt;
    DemandeSerie demande{chemin, {}};
    if (champs.size() == 2) {
        if (!JetonValide(champs.back()))
            return std::nullopt;
        demande.jeton = champs.back();
    }
    return demande;
}

QByteArray TOnlyOne::DemandeDeSerie(const QString& chemin, const QByteArray& jeton)
{
    const QByteArray octets = QFile::encodeName(chemin);
    if (octets.isEmpty() || octets.size() > kCheminMax || octets.contains('\0') || !QDir::isAbsolutePath(chemin))
        return {};
    QByteArray demande = QByteArray(kDemandeSerie) + ' ' + octets.toPercentEncoding();
    if (!jeton.isEmpty())
        demande += ' ' + jeton;
    return demande + '\n';
}

void TOnlyOne::setSerieAPasser(const QString& chemin)
{
    SerieAPasser = chemin;
}

void TOnlyOne::PrevenirLaPremiere() const
{
    const QByteArray jeton = JetonDuLanceur();
    QByteArray demande = SerieAPasser.isEmpty() ? QByteArray() : DemandeDeSerie(SerieAPasser, jeton);
    if (!SerieAPasser.isEmpty() && demande.isEmpty())
        qWarning("Jeu du pendu : chemin trop long pour être passé au jeu en cours : %s", qUtf8Printable(SerieAPasser));
    if (demande.isEmpty()) {
        demande = kDemandePremierPlan;
        if (!jeton.isEmpty())
            demande += ' ' + jeton;
        demande += '\n';
    }
    QLocalSocket socket;
    for (int essai = 0; essai < kEssaisDeConnexion; ++essai) {
        socket.connectToServer(CheminDuSocket());
        if (socket.waitForConnected(kAttenteEcritureMs)) {
            socket.write(demande);
            socket.waitForBytesWritten(kAttenteEcritureMs);
            socket.disconnectFromServer();
            return;
        }
        socket.abort();
        QThread::msleep(kPauseEntreEssaisMs);
    }
}

void TOnlyOne::AmenerAuPremierPlan(const QByteArray& jeton)
{
    auto* proprietaire = qobject_cast<QWidget*>(parent());
    QWidget* fond = proprietaire ? proprietaire->window() : nullptr;
    if (fond && fond->isMinimized())
        fond->setWindowState(fond->windowState() & ~Qt::WindowMinimized);
    if (fond)
        fond->show();
    // Each modal window in the order it was opened: the dialog, then any box it has open.
    QList<QWidget*> modales;
    QWidget* modal = QApplication::activeModalWidget();
    for (QWidget* fenetre = modal; fenetre;) {
        if (fenetre->isModal() && fenetre->isVisible())
            modales.prepend(fenetre);
        fenetre = fenetre->parentWidget() ? fenetre->parentWidget()->window() : nullptr;
    }

    // Focus first, for the one window the player can use: a window manager that sees a game in the
    // background ask to raise or activate its windows turns it down and marks them as demanding
    // attention, and the background, blocked by the modal window, would keep the mark for good.
    QWidget* cible = modal ? modal : fond;
    // A Wayland compositor un-minimises only the window it activates, with those that belong to it,
    // and the game cannot tell that it was minimised: the launcher's token goes to the background,
    // which passes the focus on to the window the player can use (TFondForm).
    if (fond && !jeton.isEmpty() && QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        cible = fond;
    if (cible) {
        // Qt's Wayland plugin hands the compositor this token with the activation request, and
        // takes it out of the environment when it does.
        if (!jeton.isEmpty())
            qputenv("XDG_ACTIVATION_TOKEN", jeton);
        cible->activateWindow();
        qunsetenv("XDG_ACTIVATION_TOKEN");
    }
    // Without a window manager nothing else restacks: the background, then each modal window above
    // the one it belongs to, or raising the background would hide the dialog. Only once the game has
    // the focus: Qt sends the activation of a window it un-minimises when the window is mapped again,
    // and a window manager turns down a raise that comes before it and marks the window for good.
    QList<QPointer<QWidget>> pile{fond};
    for (QWidget* fenetre : modales)
        pile.append(fenetre);
    auto empiler = [pile] {
        for (const QPointer<QWidget>& fenetre : pile)
            if (fenetre)
                fenetre->raise();
    };
    if (QGuiApplication::focusWindow() != nullptr)
        empiler();
    else
        connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, empiler, Qt::SingleShotConnection);
    emit broughtToFront();
}

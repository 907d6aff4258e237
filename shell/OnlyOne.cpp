#include "OnlyOne.h"

#include "Affichage.h"
#include "DemarrageX11.h"
#include "Guichet.h"
#include "HeureX11.h"
#include "Marqueur.h"
#include "PasseFocus.h"
#include "PorteWayland.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QPointer>
#include <QSysInfo>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>

QString AtomName;

namespace {

constexpr int kLongueurTitreRetenue = 20;
constexpr int kLongueurAffichageMax = 32;
// Keeps the socket's path within what a Unix socket's address holds.
constexpr int kLongueurMachineMax = 16;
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
QByteArray IdDeDemarrage;

// The running instance may still be starting: it takes the lock before it listens.
constexpr int kEssaisDeConnexion = 20;
constexpr int kPauseEntreEssaisMs = 50;
constexpr int kAttenteEcritureMs = 500;
// Longer than Qt's wait for a frame from the compositor, after which it counts a window as hidden.
constexpr int kAttenteImageMs = 300;

// A request is one line sent at once, of some 12 kB at most (a series path, percent-encoded, is the
// longest).
constexpr qint64 kDemandeMax = kLongueurDemandeSerie + 1 + kCheminEncodeMax + 1 + kJetonMax + 1;

// Printable ASCII without blanks: what every launcher's token is made of, and nothing that could
// end or split a line or an environment variable.
bool JetonValide(const QByteArray& jeton)
{
    return !jeton.isEmpty() && jeton.size() <= kJetonMax
           && std::all_of(jeton.begin(), jeton.end(), [](char c) { return c > ' ' && c < 0x7f; });
}

bool SurX11()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

// What the launcher gave this start to be let in front: Wayland's token, or X11's start-up id, the
// one of the platform this start runs on first (the running game runs on the same).
QByteArray JetonDuLanceur()
{
    const QByteArray wayland = qgetenv("XDG_ACTIVATION_TOKEN");
    const QByteArray x11 = IdDeDemarrage.isNull() ? qgetenv("DESKTOP_STARTUP_ID") : IdDeDemarrage;
    for (const QByteArray& jeton : SurX11() ? QList{x11, wayland} : QList{wayland, x11})
        if (JetonValide(jeton))
            return jeton;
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

// The desktop session: the X display, else the path of Wayland's socket (an X display is there
// whenever a game could reach the desktop through it, whichever platform it runs on). One display
// has one name however it is spelled: its host only when it is another machine, its number, no
// screen; Wayland's socket by its absolute path.
QString Affichage()
{
    QString affichage;
    const std::string x11 = qEnvironmentVariable("DISPLAY").toStdString();
    if (const std::optional<AffichageX> lu = LireAffichageX(x11, QSysInfo::machineHostName().toStdString()))
        affichage = QString::fromStdString(lu->hote) + QLatin1Char(':') + QString::number(lu->numero);
    else if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        affichage = QFile::decodeName(QByteArray::fromStdString(SocketWayland(
            qgetenv("WAYLAND_DISPLAY").toStdString(), qgetenv("XDG_RUNTIME_DIR").toStdString())));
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
    // Callers first: their sockets belong to the markers.
    m_marqueurs.clear();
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

QString TOnlyOne::NomDansLeDossier(const QString& dossier)
{
    if (dossier == qEnvironmentVariable("XDG_RUNTIME_DIR"))
        return NomDeSession();
    // A folder under the home may be the same on every machine of a network: this machine's
    // displays are not the others'.
    QString machine = CaracteresSurs(QSysInfo::machineHostName());
    if (machine.size() > kLongueurMachineMax)
        machine = QString::fromLatin1(QCryptographicHash::hash(machine.toUtf8(), QCryptographicHash::Sha1).toHex().left(kLongueurMachineMax));
    return NomDeSession() + QStringLiteral("-h") + machine;
}

QString TOnlyOne::DossierDuMarqueur()
{
    QString raison;
    return Marqueur::Dossiers(&raison).value(0);
}

QString TOnlyOne::CheminDuVerrou()
{
    const QString dossier = DossierDuMarqueur();
    return dossier.isEmpty() ? QString() : dossier + QLatin1Char('/') + NomDansLeDossier(dossier) + QStringLiteral(".lock");
}

QString TOnlyOne::CheminDuSocket()
{
    const QString dossier = DossierDuMarqueur();
    return dossier.isEmpty() ? QString() : Marqueur::Adresse(dossier, NomDansLeDossier(dossier));
}

// A marker in each private folder the game may be given, the runtime folder and the cache folder,
// so that a start that sees only one of them still finds the running game.
void TOnlyOne::CheckOnlyOne()
{
    const QString titre = QGuiApplication::applicationDisplayName();
    AtomName = QStringLiteral("OnlyOne") + titre.left(kLongueurTitreRetenue);

    QString raison;
    const QStringList dossiers = Marqueur::Dossiers(&raison);
    if (dossiers.isEmpty()) {
        // A guard that others could defeat is worse than none: the game runs unguarded.
        qWarning("Jeu du pendu : pas de dossier privé pour le marqueur d'instance unique (%s) ; "
                 "le jeu tourne sans lui.",
                 qUtf8Printable(raison));
        return;
    }
    QStringList impossibles;
    QStringList adresses;
    for (const QString& dossier : dossiers) {
        const QString verrou = dossier + QLatin1Char('/') + NomDansLeDossier(dossier) + QStringLiteral(".lock");
        const QString adresse = Marqueur::Adresse(dossier, NomDansLeDossier(dossier));
        auto marqueur = std::make_unique<Marqueur>();
        switch (marqueur->Prendre(verrou, &raison)) {
        case Marqueur::Prise::Prise:
            m_marqueurs.push_back(std::move(marqueur));
            adresses << adresse;
            continue;
        case Marqueur::Prise::Impossible:
            impossibles << QStringLiteral("« %1 » (%2)").arg(verrou, raison);
            continue;
        case Marqueur::Prise::Occupee:
            break;
        }
        // Those taken in the places before go: the running game holds this one. It listens beside
        // it, or beside another of its markers should that socket be unusable.
        m_marqueurs.clear();
        m_autreInstance = true;
        QStringList appels{adresse};
        for (const QString& autre : dossiers)
            appels.append(Marqueur::Adresse(autre, NomDansLeDossier(autre)));
        appels.removeDuplicates();
        PrevenirLaPremiere(verrou, appels);
        // Ends the event loop as soon as it runs, should the caller start one anyway.
        QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
        return;
    }
    if (m_marqueurs.empty()) {
        // Said as for a missing folder: without a marker a second game can start beside this one.
        qWarning("Jeu du pendu : impossible de créer le marqueur d'instance unique %s ; le jeu tourne sans lui : "
                 "rendez ce dossier accessible en écriture pour qu'un second lancement ramène ce jeu.",
                 qUtf8Printable(impossibles.join(QStringLiteral(", "))));
        return;
    }
    if (!impossibles.isEmpty() && adresses.size() == 1)
        qWarning("Jeu du pendu : impossible de créer le marqueur d'instance unique %s ; le jeu le prend dans « %s » "
                 "à la place : rendez le premier dossier accessible en écriture.",
                 qUtf8Printable(impossibles.join(QStringLiteral(", "))), qUtf8Printable(QFileInfo(adresses.first()).path()));
    QStringList sourdes;
    QStringList ecoutees;
    for (std::size_t i = 0; i < m_marqueurs.size(); ++i) {
        Marqueur* marqueur = m_marqueurs[i].get();
        const QString& adresse = adresses[static_cast<qsizetype>(i)];
        QString pourquoi;
        if (!marqueur->Ecouter(adresse, &pourquoi)) {
            sourdes << QStringLiteral("« %1 » (%2)").arg(adresse, pourquoi);
            continue;
        }
        ecoutees << adresse;
        auto* guichet = new Guichet(kDemandeMax, marqueur);
        marqueur->setPlace([guichet] { return guichet->FairePlace(); });
        connect(guichet, &Guichet::roomMade, marqueur, &Marqueur::Reprendre);
        connect(marqueur, &Marqueur::callerConnected, guichet, &Guichet::Accueillir);
        connect(guichet, &Guichet::lineReceived, this, &TOnlyOne::TraiterDemande);
    }
    if (!sourdes.isEmpty())
        qWarning("Jeu du pendu : le jeu ne peut pas attendre les lancements suivants sur %s ; %s : "
                 "supprimez ce qui occupe ce nom.",
                 qUtf8Printable(sourdes.join(QStringLiteral(", "))),
                 ecoutees.isEmpty() ? "un second lancement ne le ramènera pas au premier plan"
                                    : "un second lancement le ramènera par son autre dossier");
}

void TOnlyOne::TraiterDemande(const QByteArray& ligne)
{
    if (const std::optional<QByteArray> jeton = JetonDeLaDemande(ligne)) {
        AmenerAuPremierPlan(*jeton);
    } else if (const std::optional<DemandeSerie> serie = SerieDeLaDemande(ligne)) {
        AmenerAuPremierPlan(serie->jeton);
        emit seriesRequested(serie->chemin);
    }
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

void TOnlyOne::setIdDeDemarrage(const QByteArray& id)
{
    IdDeDemarrage = id;
}

void TOnlyOne::PrevenirLaPremiere(const QString& verrou, const QStringList& adresses) const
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
        for (const QString& adresse : adresses) {
            socket.connectToServer(adresse);
            if (socket.waitForConnected(kAttenteEcritureMs)) {
                socket.write(demande);
                socket.waitForBytesWritten(kAttenteEcritureMs);
                socket.disconnectFromServer();
                return;
            }
            socket.abort();
        }
        QThread::msleep(kPauseEntreEssaisMs);
    }
    qWarning("Jeu du pendu : le marqueur « %s » est tenu, mais aucun jeu ne répond sur « %s » ; si aucun jeu "
             "n'est ouvert, fermez le programme qui tient ce fichier (fuser -v « %s » le nomme).",
             qUtf8Printable(verrou), qUtf8Printable(adresses.join(QStringLiteral(" », « "))), qUtf8Printable(verrou));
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
    // On Wayland too: a compositor that marks the window a token names instead of focusing it (sway's
    // default) lifts the mark only when that window gets the focus, and the player reaching the game
    // gives it to the window the player last used, never to the background.
    QWidget* cible = modal ? modal : fond;
    // The launcher shows this start as under way until told otherwise: nothing else will tell it.
    if (fond && SurX11())
        FinirDemarrageX11(*fond, jeton);
    if (cible) {
        RafraichirHeureX11(*cible, SurX11() ? HeureDuLanceur(jeton) : std::nullopt);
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
    if (modal && fond && !jeton.isEmpty() && PorteWayland::Active())
        RamenerLeFond(*fond, *modal);
    emit broughtToFront();
}

// KWin un-minimises with a dialog only the windows it knows the dialog blocks, which it cannot tell on
// Wayland: the background of a game minimised as a whole stays hidden. Once the dialog has the focus,
// a background that draws no more is activated in the dialog's name, and hands the focus back to it.
// Not before, nor when the background shows: a compositor that marks the windows it is asked to
// activate (sway) would leave the mark on the background for good.
void TOnlyOne::RamenerLeFond(QWidget& fond, QWidget& modal)
{
    auto verifier = [fond = QPointer<QWidget>(&fond), modal = QPointer<QWidget>(&modal), this] {
        if (!fond || !modal || modal->windowHandle() == nullptr
            || QGuiApplication::focusWindow() != modal->windowHandle())
            return;
        // A hidden window's frame never comes: Qt then counts it as unexposed.
        fond->update();
        QTimer::singleShot(kAttenteImageMs, this, [fond, modal] {
            if (fond && modal && fond->windowHandle() != nullptr && modal->windowHandle() != nullptr
                && !fond->windowHandle()->isExposed()
                && QGuiApplication::focusWindow() == modal->windowHandle())
                PasseFocus::Passer(*modal->windowHandle(), *fond->windowHandle());
        });
    };
    if (QGuiApplication::focusWindow() == modal.windowHandle())
        verifier();
    else
        connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, verifier, Qt::SingleShotConnection);
}

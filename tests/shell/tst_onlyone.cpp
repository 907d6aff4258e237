// The single-instance guard: its marker name, one instance per session, a marker that dies with
// its process, one winner among simultaneous starts, the call to the front, and other local users
// who try to reach, stall or defeat it.

#include "Guichet.h"
#include "OnlyOne.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>

#include <csignal>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

// Exercises TOnlyOne, which lets only one game per title, user and display session run, and calls
// that game to the front when another start is made. Before each test, init picks a fresh title
// and points XDG_RUNTIME_DIR and XDG_CACHE_HOME at private temporary folders. Afterwards, cleanup
// kills leftover processes, restores the environment and deletes that test's lock file. Other
// starts are GARDE_AIDE helpers driven through Aide with a line exchange (pret, go, then premiere
// or autre). Another local user is played by the ASSAILLANT program, run as uid 65534 when the
// probe in initTestCase shows that this is possible. The parsing functions are checked directly
// with data tables.
class TestOnlyOne : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void leNomDuMarqueurRetientVingtCaracteresDuTitre_data();
    void leNomDuMarqueurRetientVingtCaracteresDuTitre();
    void leNomDeSessionNeGardeQueDesCaracteresSurs_data();
    void leNomDeSessionNeGardeQueDesCaracteresSurs();
    void uneSecondeGardeDuMemeProcessusEstRefuseeJusquALaFinDeLaPremiere();
    void unTitreDifferentEstUneAutreApplication();
    void uneInstanceTueeNeLaissePasDeMarqueur();
    void uneInstanceLanceeApresCoupEstRefuseeEtSeTermineSeule();
    void desDemarragesSimultanesNeLaissentQuUnGagnant();
    void uneSecondeInstanceRameneLaPremiereAuPremierPlan_data();
    void uneSecondeInstanceRameneLaPremiereAuPremierPlan();
    void lesFenetresModalesRestentDevantLeFond();
    void unProgrammeLanceParLeJeuNeGardePasLeMarqueur();
    void unLienSymboliqueALaPlaceDuVerrouNEstPasSuivi();
    void lesNomsDUnMemeAffichageNeFontQuUneGarde_data();
    void lesNomsDUnMemeAffichageNeFontQuUneGarde();
    void unAutreUtilisateurNAmeneJamaisLeJeuAuPremierPlan_data();
    void unAutreUtilisateurNAmeneJamaisLeJeuAuPremierPlan();
    void uneLigneSansFinNeFaitPasGrossirLeJeu();
    void milleConnexionsInactivesNeFermentPasLeServeur();
    void unAccepteManqueNeLaissePasLeJeuSansServeur();
    void unAutreUtilisateurNePrendPasLeNomAvantLeJeu();
    void unDossierDExecutionDouteuxNeMenePasAUnDossierPartage_data();
    void unDossierDExecutionDouteuxNeMenePasAUnDossierPartage();
    void sansDossierPriveLeJeuTourneEtDitPourquoi();
    void unMarqueurImpossibleEstSignaleUneFois_data();
    void uneDemandeNEstLueQueBienFormee_data();
    void uneDemandeNEstLueQueBienFormee();
    void uneSecondeInstanceTransmetLeJetonDuLanceur_data();
    void uneSecondeInstanceTransmetLeJetonDuLanceur();
    void uneDemandeAvecJetonAppelleLeJeuSansLaisserLeJeton();
    void uneDemandeDeSerieNEstLueQueBienFormee_data();
    void uneDemandeDeSerieNEstLueQueBienFormee();
    void uneSecondeInstanceTransmetSaSerie_data();
    void uneSecondeInstanceTransmetSaSerie();
    void unMarqueurImpossibleEstSignaleUneFois();
    void unJeuAvecOuSansDossierDExecution_data();
    void unJeuAvecOuSansDossierDExecution();
    void desConnexionsTenuesSansUnMotNeRetiennentPasUneSecondeInstance();
    void unSocketImpossibleEstSignaleEtLeJeuResteJoignable();
    void unVerrouTenuParUnAutreProgrammeEstSignale();
    void cleanup();

private:
    // A second start of the same title is told the game runs, and the game is called to the front.
    void uneSecondeInstanceAppelleLeJeu(QSignalSpy& appel) const;

    // A title of our own per test, so that parallel test runs never meet.
    QString m_titre;
    // Process ids of detached programs started by a test; cleanup sends each one SIGKILL.
    std::vector<qint64> m_aTuer;
    // The player's runtime and cache folders for these tests, private as on a desktop.
    std::unique_ptr<QTemporaryDir> m_execution;
    std::unique_ptr<QTemporaryDir> m_cache;
    // HOME as found at start, put back by init and cleanup because some tests point it at an
    // impossible path.
    QByteArray m_maison;
    // Why attacks from a second local user cannot be tried here; empty when they can.
    QString m_sansSecondUtilisateur;
};

namespace {

// Owns one helper process. lancer starts it with the title, and a series when given, then waits
// for its "pret" line. partir writes "go". reponse reads one trimmed line of answer.
struct Aide {
    std::unique_ptr<QProcess> processus = std::make_unique<QProcess>();

    // Declaring the move constructor removes the implicit default one, which std::vector<Aide>(n)
    // needs.
    Aide() = default;
    // The user-written destructor suppresses the implicit move. After a move, processus is null in
    // the source, which is why the destructor tests it first.
    Aide(Aide&&) = default;
    ~Aide()
    {
        // The helper is left alone if it was moved from or has already ended.
        if (!processus || processus->state() == QProcess::NotRunning)
            return;
        processus->closeWriteChannel();  // a first instance ends when its input closes
        // The helper is given five seconds to end by itself before it is killed; the second wait
        // reaps it after a kill.
        if (!processus->waitForFinished(5000))
            processus->kill();
        processus->waitForFinished(5000);
    }

    void lancer(const QString& titre, const QProcessEnvironment& environnement = QProcessEnvironment::systemEnvironment(),
                const QString& serie = QString())
    {
        processus->setProcessEnvironment(environnement);
        processus->start(QStringLiteral(GARDE_AIDE), serie.isEmpty() ? QStringList{titre} : QStringList{titre, serie});
        QVERIFY(processus->waitForStarted());
        // If "pret" does not arrive within ten seconds, the checks fail here instead of hanging
        // the test.
        QVERIFY(processus->waitForReadyRead(10000));
        QCOMPARE(processus->readLine().trimmed(), QByteArray("pret"));
    }
    void partir() { processus->write("go\n"); }
    QByteArray reponse()
    {
        // The wait happens only if no complete line is already buffered. If it times out, readLine
        // yields an empty array, and the caller's comparison fails.
        if (!processus->canReadLine())
            processus->waitForReadyRead(10000);
        return processus->readLine().trimmed();
    }
    // Ended by itself, with exit code 0, within the given time.
    bool termineSeul(int ms)
    {
        // An already finished helper skips the wait, and its exit status is read directly. A crash
        // or a nonzero code gives false.
        if (processus->state() != QProcess::NotRunning && !processus->waitForFinished(ms))
            return false;
        return processus->exitStatus() == QProcess::NormalExit && processus->exitCode() == 0;
    }
};

constexpr int kPersonne = 65534;  // nobody

// The hostile user's program, run to its end with the event loop turning (the guard under test
// lives in this process); its output lines.
QStringList Assaillir(const QStringList& arguments, int* code = nullptr)
{
    // fin.wait turns the event loop, which lets the guard in this process accept and answer the
    // other program's connections.
    QProcess assaillant;
    QSignalSpy fin(&assaillant, &QProcess::finished);
    assaillant.start(QStringLiteral(ASSAILLANT), arguments);
    // A program that does not start, or runs past sixty seconds, is killed and reported as the
    // single line "sans fin". That line matches none of the answers the callers look for.
    if (!assaillant.waitForStarted() || !fin.wait(60000)) {
        assaillant.kill();
        assaillant.waitForFinished();
        return {QStringLiteral("sans fin")};
    }
    if (code)
        *code = assaillant.exitCode();
    return QString::fromLocal8Bit(assaillant.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

QStringList EnAutreUtilisateur(const QStringList& arguments)
{
    // Puts --uid 65534 in front, so the program runs as that user; the subcommand follows at index
    // 2.
    return QStringList{QStringLiteral("--uid"), QString::number(kPersonne)} + arguments;
}

// A real folder of ours that no one else can enter or write into.
bool DossierPrive(const QString& dossier)
{
    // lstat is used and not stat, so a symbolic link to a private folder is not a directory here
    // and gives false.
    struct stat etat {};
    // No group or other bits are allowed: 0700 passes, while 0770 or 01777 fails.
    return ::lstat(QFile::encodeName(dossier).constData(), &etat) == 0 && S_ISDIR(etat.st_mode)
           && etat.st_uid == ::geteuid() && (etat.st_mode & 077) == 0;
}

qint64 MemoireResidenteKo()
{
    // Returns -1 when /proc cannot be read or has no VmRSS line.
    QFile etat(QStringLiteral("/proc/self/status"));
    if (!etat.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& ligne : etat.readAll().split('\n'))
        if (ligne.startsWith("VmRSS:"))
            return ligne.mid(6).trimmed().split(' ').first().toLongLong();
    return -1;
}

// Lowers this process's descriptor limit for the life of the object.
struct LimiteDeDescripteurs {
    // The limits in force before, restored by the destructor.
    rlimit avant {};
    explicit LimiteDeDescripteurs(rlim_t limite)
    {
        ::getrlimit(RLIMIT_NOFILE, &avant);
        rlimit nouvelle = avant;
        // The new limit can only lower the soft limit. A request of 1024 against a soft limit of
        // 4096 gives 1024, and against 512 leaves 512.
        nouvelle.rlim_cur = std::min(limite, avant.rlim_cur);
        ::setrlimit(RLIMIT_NOFILE, &nouvelle);
    }
    ~LimiteDeDescripteurs() { ::setrlimit(RLIMIT_NOFILE, &avant); }
};

}  // namespace

// Shared by several tests: starts a second helper with this test's title, expects "autre", and
// then waits up to five seconds for the spied broughtToFront.
void TestOnlyOne::uneSecondeInstanceAppelleLeJeu(QSignalSpy& appel) const
{
    Aide seconde;
    seconde.lancer(m_titre);
    seconde.partir();
    QCOMPARE(seconde.reponse(), QByteArray("autre"));
    QVERIFY(appel.wait(5000));
}

void TestOnlyOne::initTestCase()
{
    // A session of our own: the tests never meet a game running on the user's desktop.
    qputenv("WAYLAND_DISPLAY", QByteArray());
    // A display name that holds the pid and matches no real server, so the session name that the
    // guards derive is unique to this run.
    qputenv("DISPLAY", "test-onlyone-" + QByteArray::number(::getpid()));
    m_execution = std::make_unique<QTemporaryDir>();
    m_cache = std::make_unique<QTemporaryDir>();
    QVERIFY(m_execution->isValid() && m_cache->isValid());
    // Read once before any test changes HOME, so init and cleanup can put it back.
    m_maison = qgetenv("HOME");

    // Starting at -1 means a probe that never ends, whose code Assaillir leaves unset, also counts
    // as no second user.
    int code = -1;
    const QStringList sonde = Assaillir(EnAutreUtilisateur({QStringLiteral("sonder")}), &code);
    if (code != 0)
        m_sansSecondUtilisateur = QStringLiteral("no second local user here (the tests run as root in CI): ")
                                 + sonde.join(u' ');
}

void TestOnlyOne::init()
{
    // Numbered per test within this run, e.g. "Garde 4242 3", so each test's lock and socket names
    // differ from every other's.
    static int numero = 0;
    m_titre = QStringLiteral("Garde %1 %2").arg(::getpid()).arg(++numero);
    QGuiApplication::setApplicationDisplayName(m_titre);
    // Set again before every test because several tests unset or redirect it.
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_execution->path()));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(m_cache->path()));
    qputenv("HOME", m_maison);
    // The guard turns down runtime folders that other users can enter, so every test after this
    // relies on the folder still being 0700.
    QVERIFY(DossierPrive(m_execution->path()));
}

void TestOnlyOne::cleanup()
{
    // Runs even when the test failed partway, since a failed QVERIFY only returns from the test
    // slot.
    for (qint64 pid : m_aTuer)
        ::kill(static_cast<pid_t>(pid), SIGKILL);
    m_aTuer.clear();
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_execution->path()));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(m_cache->path()));
    qputenv("HOME", m_maison);
    qputenv("WAYLAND_DISPLAY", QByteArray());
    qputenv("DISPLAY", "test-onlyone-" + QByteArray::number(::getpid()));
    // AtomName is set back to this test's marker name so that CheminDuVerrou names this test's
    // lock file, which is then removed.
    AtomName = QStringLiteral("OnlyOne") + m_titre;
    QFile::remove(TOnlyOne::CheminDuVerrou());
}

void TestOnlyOne::leNomDuMarqueurRetientVingtCaracteresDuTitre_data()
{
    QTest::addColumn<QString>("titre");
    QTest::addColumn<QString>("marqueur");
    // The marker is "OnlyOne" followed by at most the first twenty characters of the title.
    QTest::newRow("titre du jeu, entier, sans separateur") << "Jeu du pendu" << "OnlyOneJeu du pendu";
    QTest::newRow("exactement vingt") << "ABCDEFGHIJKLMNOPQRST" << "OnlyOneABCDEFGHIJKLMNOPQRST";
    // "Jeu du pendu de Brindavel" has 25 characters and is cut to the 20 of "Jeu du pendu de
    // Brin".
    QTest::newRow("au-dela de vingt, coupe") << "Jeu du pendu de Brindavel" << "OnlyOneJeu du pendu de Brin";
    QTest::newRow("titre vide") << "" << "OnlyOne";
}

void TestOnlyOne::leNomDuMarqueurRetientVingtCaracteresDuTitre()
{
    QFETCH(QString, titre);
    QFETCH(QString, marqueur);
    // The guard reads the title current at the moment it runs.
    QGuiApplication::setApplicationDisplayName(titre);
    // The guard lives only inside the lambda, so it is destroyed before the comparisons. AtomName
    // keeps the name it set.
    const QString nom = [] {
        TOnlyOne garde(nullptr);
        return AtomName;
    }();
    // This title is not m_titre, so cleanup would not find this lock file; it is removed here
    // before any check can return.
    QFile::remove(TOnlyOne::CheminDuVerrou());
    QCOMPARE(nom, marqueur);
    // The seven characters of "OnlyOne" plus twenty characters of the title give 27.
    QVERIFY(nom.size() <= 27);
}

void TestOnlyOne::leNomDeSessionNeGardeQueDesCaracteresSurs_data()
{
    QTest::addColumn<QByteArray>("wayland");
    QTest::addColumn<QByteArray>("x11");
    QTest::addColumn<QString>("session");
    const QByteArray machine = QSysInfo::machineHostName().toUtf8();
    // A local display loses its host, and ":" becomes "_", so ":99" gives "_99".
    QTest::newRow("X") << QByteArray() << QByteArray(":99") << "_99";
    QTest::newRow("X distant, sans son ecran") << QByteArray() << QByteArray("hote:10.0") << "hote_10";
    // One display, one key, however it is spelled.
    QTest::newRow(":54") << QByteArray() << QByteArray(":54") << "_54";
    QTest::newRow(":054, zero en tete") << QByteArray() << QByteArray(":054") << "_54";
    QTest::newRow("unix/:54, socket local explicite") << QByteArray() << QByteArray("unix/:54") << "_54";
    QTest::newRow("unix:054") << QByteArray() << QByteArray("unix:054") << "_54";
    QTest::newRow(":0054.0, zeros et ecran") << QByteArray() << QByteArray(":0054.0") << "_54";
    QTest::newRow(":54.1, autre ecran") << QByteArray() << QByteArray(":54.1") << "_54";
    QTest::newRow(":00") << QByteArray() << QByteArray(":00") << "_0";
    QTest::newRow("hote:010, distant") << QByteArray() << QByteArray("hote:010") << "hote_10";
    QTest::newRow("localhost:54") << QByteArray() << QByteArray("localhost:54") << "_54";
    QTest::newRow("127.0.0.1:54") << QByteArray() << QByteArray("127.0.0.1:54") << "_54";
    QTest::newRow("tcp/localhost:54") << QByteArray() << QByteArray("tcp/localhost:54") << "_54";
    QTest::newRow("unix/unix:54") << QByteArray() << QByteArray("unix/unix:54") << "_54";
    QTest::newRow("nom de cette machine:54") << QByteArray() << machine + ":54.0" << "_54";
    // Never kept as text: libxcb would reach display 54 through it.
    QTest::newRow("numero au-dela d'un int") << QByteArray() << QByteArray(":4294967350") << "sans-affichage";
    QTest::newRow("numero qui n'en est pas un") << QByteArray() << QByteArray(":abc.0") << "sans-affichage";
    QTest::newRow("X l'emporte sur Wayland") << QByteArray("wayland-1") << QByteArray(":0") << "_0";
    // The trailing blank makes the X name malformed, so the Wayland socket is used instead.
    QTest::newRow("X malforme: Wayland") << QByteArray("wayland-1") << QByteArray(":0 ") << "_run_user_7_wayland-1";
    QTest::newRow("Wayland sans X") << QByteArray("wayland-1") << QByteArray() << "_run_user_7_wayland-1";
    // Bare Wayland names are resolved under the runtime folder set below, so "./wayland-1" becomes
    // "/run/user/7/wayland-1", whose "/" characters become "_".
    QTest::newRow("Wayland, ./") << QByteArray("./wayland-1") << QByteArray() << "_run_user_7_wayland-1";
    QTest::newRow("Wayland, chemin absolu") << QByteArray("/run/user/7//wayland-1") << QByteArray() << "_run_user_7_wayland-1";
    // Blanks become underscores as well: "w 0" ends in "w_0".
    QTest::newRow("chemin de socket") << QByteArray("/run/user/1000/w 0") << QByteArray() << "_run_user_1000_w_0";
    QTest::newRow("sans affichage") << QByteArray() << QByteArray() << "sans-affichage";
}

void TestOnlyOne::leNomDeSessionNeGardeQueDesCaracteresSurs()
{
    QFETCH(QByteArray, wayland);
    QFETCH(QByteArray, x11);
    QFETCH(QString, session);
    // Saved and put back before the checks, because a failed QCOMPARE returns at once.
    const QByteArray waylandAvant = qgetenv("WAYLAND_DISPLAY");
    const QByteArray x11Avant = qgetenv("DISPLAY");
    qputenv("WAYLAND_DISPLAY", wayland);
    qputenv("DISPLAY", x11);
    qputenv("XDG_RUNTIME_DIR", "/run/user/7");
    // A fixed marker makes the expected name predictable; its blanks come out as underscores in
    // "OnlyOneJeu_du_pendu".
    AtomName = QStringLiteral("OnlyOneJeu du pendu");
    const QString nom = TOnlyOne::NomDeSession();
    qputenv("WAYLAND_DISPLAY", waylandAvant);
    qputenv("DISPLAY", x11Avant);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_execution->path()));

    QCOMPARE(nom, QStringLiteral("OnlyOneJeu_du_pendu-u%1-%2").arg(::geteuid()).arg(session));
    // Whatever the display variables hold, only letters, digits, dot, underscore and hyphen reach
    // the name.
    QVERIFY(QRegularExpression(QStringLiteral("^[A-Za-z0-9._-]+$")).match(nom).hasMatch());
}

void TestOnlyOne::uneSecondeGardeDuMemeProcessusEstRefuseeJusquALaFinDeLaPremiere()
{
    auto premiere = std::make_unique<TOnlyOne>(nullptr);
    // The first guard takes the marker; the second guard, in the same process, must still be
    // refused.
    QVERIFY(!premiere->AutreInstance());
    {
        TOnlyOne seconde(nullptr);
        QVERIFY(seconde.AutreInstance());
    }
    // The second one's end leaves the first one's marker in place.
    QVERIFY(TOnlyOne(nullptr).AutreInstance());
    // Destroying the first guard frees the marker, so a fresh guard is no longer refused.
    premiere.reset();
    QVERIFY(!TOnlyOne(nullptr).AutreInstance());
}

void TestOnlyOne::unTitreDifferentEstUneAutreApplication()
{
    TOnlyOne premiere(nullptr);
    // The marker follows the title, so this guard looks for a different application and is not
    // refused.
    QGuiApplication::setApplicationDisplayName(m_titre + QStringLiteral(" bis"));
    // The result is captured in a variable, so that the " bis" lock file can be removed before any
    // check returns; cleanup would not find it.
    bool autreRefusee = true;
    {
        TOnlyOne autre(nullptr);
        autreRefusee = autre.AutreInstance();
    }
    QFile::remove(TOnlyOne::CheminDuVerrou());
    QVERIFY(!premiere.AutreInstance());
    QVERIFY(!autreRefusee);
}

void TestOnlyOne::uneInstanceTueeNeLaissePasDeMarqueur()
{
    Aide tuee;
    tuee.lancer(m_titre);
    tuee.partir();
    QCOMPARE(tuee.reponse(), QByteArray("premiere"));
    QVERIFY(TOnlyOne(nullptr).AutreInstance());

    ::kill(static_cast<pid_t>(tuee.processus->processId()), SIGKILL);
    QVERIFY(tuee.processus->waitForFinished(10000));
    QVERIFY(QFile::exists(TOnlyOne::CheminDuVerrou()));  // the file stays; the lock died with its owner
    TOnlyOne suivante(nullptr);
    QVERIFY(!suivante.AutreInstance());
    // The killed one's socket file is in the way of nothing: the next start reaches the new game.
    QSignalSpy appel(&suivante, &TOnlyOne::broughtToFront);
    uneSecondeInstanceAppelleLeJeu(appel);
}

void TestOnlyOne::uneInstanceLanceeApresCoupEstRefuseeEtSeTermineSeule()
{
    TOnlyOne premiere(nullptr);
    // Two rounds, each helper ending by itself before the next starts.
    for (int essai = 0; essai < 2; ++essai) {  // the third start is turned away like the second
        Aide seconde;
        seconde.lancer(m_titre);
        seconde.partir();
        QCOMPARE(seconde.reponse(), QByteArray("autre"));
        QVERIFY(seconde.termineSeul(3000));
    }
    QVERIFY(!premiere.AutreInstance());
}

void TestOnlyOne::desDemarragesSimultanesNeLaissentQuUnGagnant()
{
    constexpr int nombre = 8;
    // All eight helpers are started and ready before any is sent "go", so their attempts on the
    // marker come as close together as possible.
    std::vector<Aide> aides(nombre);
    for (Aide& aide : aides)
        aide.lancer(m_titre);
    for (Aide& aide : aides)
        aide.partir();
    int premieres = 0;
    int autres = 0;
    for (Aide& aide : aides) {
        const QByteArray reponse = aide.reponse();
        // Exactly one must win. Every other helper must answer "autre" and then end by itself with
        // code 0.
        premieres += reponse == "premiere";
        if (reponse == "autre") {
            ++autres;
            QVERIFY(aide.termineSeul(3000));
        }
    }
    QCOMPARE(premieres, 1);
    QCOMPARE(autres, nombre - 1);
}

void TestOnlyOne::uneSecondeInstanceRameneLaPremiereAuPremierPlan_data()
{
    QTest::addColumn<bool>("reduite");
    QTest::newRow("reduite: restauree") << true;
    QTest::newRow("visible: levee") << false;
}

void TestOnlyOne::uneSecondeInstanceRameneLaPremiereAuPremierPlan()
{
    QFETCH(bool, reduite);
    QWidget fenetre;
    auto* garde = new TOnlyOne(&fenetre);
    QVERIFY(!garde->AutreInstance());
    // The window is maximised first, so the test can check that restoring it brings back that
    // state and not just a normal one.
    fenetre.setWindowState(Qt::WindowMaximized);
    fenetre.show();
    if (reduite)
        fenetre.setWindowState(fenetre.windowState() | Qt::WindowMinimized);
    QCOMPARE(fenetre.isMinimized(), reduite);
    QSignalSpy appel(garde, &TOnlyOne::broughtToFront);

    Aide seconde;
    seconde.lancer(m_titre);
    seconde.partir();
    QCOMPARE(seconde.reponse(), QByteArray("autre"));
    QVERIFY(appel.wait(5000));
    QCOMPARE(appel.count(), 1);
    QVERIFY(!fenetre.isMinimized());
    QVERIFY(fenetre.isVisible());
    // Restored to the state it had before it was minimised.
    QVERIFY(fenetre.windowState().testFlag(Qt::WindowMaximized));
    QVERIFY(seconde.termineSeul(3000));
}

void TestOnlyOne::lesFenetresModalesRestentDevantLeFond()
{
    // The game dialog, modal over the background, with a message box of its own open: without a
    // window manager only raising order keeps each one above the one it belongs to.
    QWidget fond;
    auto* garde = new TOnlyOne(&fond);
    QVERIFY(!garde->AutreInstance());
    QDialog dialogue(&fond);
    QDialog boite(&dialogue);
    dialogue.setWindowModality(Qt::ApplicationModal);
    boite.setWindowModality(Qt::ApplicationModal);
    fond.show();
    dialogue.show();
    boite.show();
    QCOMPARE(QApplication::activeModalWidget(), &boite);

    QStringList leves;
    // Records, by object name, each window that receives a ZOrderChange, i.e. each raise.
    struct Releve : QObject {
        QStringList* leves = nullptr;
        bool eventFilter(QObject* objet, QEvent* evenement) override
        {
            if (evenement->type() == QEvent::ZOrderChange)
                leves->append(objet->objectName());
            // Returning false lets every event go on to its window unchanged.
            return false;
        }
    } releve;
    releve.leves = &leves;
    fond.setObjectName(QStringLiteral("fond"));
    dialogue.setObjectName(QStringLiteral("dialogue"));
    boite.setObjectName(QStringLiteral("boite"));
    // The filter goes in only after all three windows are shown, so only the raises caused by the
    // call to the front are recorded.
    for (QWidget* fenetre : {&fond, static_cast<QWidget*>(&dialogue), static_cast<QWidget*>(&boite)})
        fenetre->installEventFilter(&releve);
    QSignalSpy appel(garde, &TOnlyOne::broughtToFront);

    Aide seconde;
    seconde.lancer(m_titre);
    seconde.partir();
    QCOMPARE(seconde.reponse(), QByteArray("autre"));
    QVERIFY(appel.wait(5000));
    // After the background's last raise, the dialog and then its box go above it.
    const qsizetype dernierFond = leves.lastIndexOf(QStringLiteral("fond"));
    QVERIFY2(dernierFond >= 0, qPrintable(leves.join(u' ')));
    QCOMPARE(leves.mid(dernierFond), (QStringList{"fond", "dialogue", "boite"}));
    QVERIFY(seconde.termineSeul(3000));
}

void TestOnlyOne::unProgrammeLanceParLeJeuNeGardePasLeMarqueur()
{
    // Opening the help page starts another program: it must not inherit the lock.
    auto premiere = std::make_unique<TOnlyOne>(nullptr);
    qint64 pid = 0;
    // Started while the guard holds its lock. If sleep inherited the lock's descriptor, the lock
    // would outlive premiere.reset() and the fresh guard below would be refused.
    QVERIFY(QProcess::startDetached(QStringLiteral("sleep"), {QStringLiteral("30")}, QString(), &pid));
    // Recorded so that cleanup kills it; it would otherwise run for 30 seconds after the test.
    m_aTuer.push_back(pid);
    premiere.reset();
    QVERIFY(!TOnlyOne(nullptr).AutreInstance());
}

void TestOnlyOne::unLienSymboliqueALaPlaceDuVerrouNEstPasSuivi()
{
    // Sets AtomName as a guard's constructor would, so the lock path is known before any guard
    // exists.
    AtomName = QStringLiteral("OnlyOne") + m_titre.left(20);
    const QString verrou = TOnlyOne::CheminDuVerrou();
    QTemporaryDir dossier;
    QVERIFY(dossier.isValid());
    const QString cible = dossier.filePath(QStringLiteral("cible"));
    QFile::remove(verrou);
    // The link points at a file that does not exist; the guard must neither follow it nor create
    // that file.
    QVERIFY(QFile::link(cible, verrou));

    {
        TOnlyOne garde(nullptr);
        QVERIFY(!garde.AutreInstance());  // runs, without a marker
    }
    // Read before the link is removed, and checked only after, so a failure leaves no link behind.
    const bool cibleCreee = QFile::exists(cible);
    QFile::remove(verrou);
    QVERIFY(!cibleCreee);
}

void TestOnlyOne::lesNomsDUnMemeAffichageNeFontQuUneGarde_data()
{
    // When this column is set, the first game sees only that Wayland name and an empty DISPLAY;
    // otherwise it sees DISPLAY ":232".
    QTest::addColumn<QString>("premierWayland");  // the first game on Wayland alone when given
    QTest::addColumn<QString>("x11");
    QTest::addColumn<QString>("wayland");
    QTest::addColumn<bool>("memeSession");
    const QString machine = QSysInfo::machineHostName();
    QTest::newRow("localhost:232") << "" << "localhost:232" << "" << true;
    QTest::newRow("127.0.0.1:232") << "" << "127.0.0.1:232" << "" << true;
    QTest::newRow("tcp/localhost:232") << "" << "tcp/localhost:232" << "" << true;
    QTest::newRow("unix/unix:232") << "" << "unix/unix:232" << "" << true;
    QTest::newRow("nom de cette machine:232") << "" << machine + ":232" << "" << true;
    // 4294967528 is 2^32 + 232, so it would equal 232 only if it were cut to 32 bits.
    QTest::newRow(":4294967528, pas un autre nom de :232") << "" << ":4294967528" << "" << false;
    QTest::newRow("Wayland: nom nu, chemin absolu") << "w-garde" << "" << "$RUN/w-garde" << true;
    QTest::newRow("Wayland: nom nu, ./nom") << "w-garde" << "" << "./w-garde" << true;
    QTest::newRow("Wayland: nom nu, //") << "w-garde" << "" << "$RUN//w-garde" << true;
    QTest::newRow("Wayland: un autre socket") << "w-garde" << "" << "w-autre" << false;
    QTest::newRow(":232") << "" << ":232" << "" << true;
    QTest::newRow(":232.0") << "" << ":232.0" << "" << true;
    QTest::newRow("unix:232") << "" << "unix:232" << "" << true;
    QTest::newRow("unix:232.0") << "" << "unix:232.0" << "" << true;
    QTest::newRow(":232.1, autre ecran du meme serveur") << "" << ":232.1" << "" << true;
    QTest::newRow(":0232") << "" << ":0232" << "" << true;
    QTest::newRow("unix/:232") << "" << "unix/:232" << "" << true;
    QTest::newRow("unix:0232") << "" << "unix:0232" << "" << true;
    QTest::newRow(":00232.0") << "" << ":00232.0" << "" << true;
    QTest::newRow(":232 sous Wayland") << "" << ":232" << "wayland-5" << true;
    QTest::newRow(":233, un autre serveur") << "" << ":233" << "" << false;
    QTest::newRow("hote:232, un serveur distant") << "" << "hote:232" << "" << false;
}

void TestOnlyOne::lesNomsDUnMemeAffichageNeFontQuUneGarde()
{
    QFETCH(QString, premierWayland);
    QFETCH(QString, x11);
    QFETCH(QString, wayland);
    QFETCH(bool, memeSession);
    // The first game runs in this process; the second start is a helper given the row's variables.
    qputenv("DISPLAY", premierWayland.isEmpty() ? ":232" : "");
    qputenv("WAYLAND_DISPLAY", premierWayland.toUtf8());
    TOnlyOne premiere(nullptr);
    QVERIFY(!premiere.AutreInstance());

    QProcessEnvironment environnement = QProcessEnvironment::systemEnvironment();
    environnement.insert(QStringLiteral("DISPLAY"), x11);
    // "$RUN" is replaced by this run's runtime folder, so the absolute forms name the same socket
    // as the bare "w-garde".
    environnement.insert(QStringLiteral("WAYLAND_DISPLAY"), wayland.replace(QStringLiteral("$RUN"), m_execution->path()));
    Aide seconde;
    seconde.lancer(m_titre, environnement);
    seconde.partir();
    // Names of one display must meet the first game's marker; those of any other display must
    // start a game of their own.
    QCOMPARE(seconde.reponse(), memeSession ? QByteArray("autre") : QByteArray("premiere"));
}

void TestOnlyOne::unAutreUtilisateurNAmeneJamaisLeJeuAuPremierPlan_data()
{
    QTest::addColumn<bool>("traverser");
    QTest::addColumn<QString>("ligne");  // empty: the call to the front
    // A request for a series, written as the game's own protocol would carry it, with the path
    // percent-encoded.
    const QString serie = QStringLiteral("OuvrirSerie %2Fetc%2Fshadow");
    QTest::newRow("arrete au dossier du joueur") << false << QString();
    // As if the folder let him in: the game itself must hang up on him.
    QTest::newRow("admis dans le dossier, raccroche par le jeu") << true << QString();
    // Nor does he hand the game a file to read.
    QTest::newRow("une serie, arrete au dossier") << false << serie;
    QTest::newRow("une serie, raccroche par le jeu") << true << serie;
}

void TestOnlyOne::unAutreUtilisateurNAmeneJamaisLeJeuAuPremierPlan()
{
    QFETCH(bool, traverser);
    QFETCH(QString, ligne);
    // Needs a second local user, which initTestCase found or not.
    if (!m_sansSecondUtilisateur.isEmpty())
        QSKIP(qPrintable(m_sansSecondUtilisateur));
    TOnlyOne garde(nullptr);
    QVERIFY(!garde.AutreInstance());
    QSignalSpy appel(&garde, &TOnlyOne::broughtToFront);
    QSignalSpy series(&garde, &TOnlyOne::seriesRequested);

    QStringList arguments = EnAutreUtilisateur({QStringLiteral("appeler"), TOnlyOne::CheminDuSocket()});
    if (!ligne.isEmpty())
        arguments << ligne;
    if (traverser)
        arguments.insert(2, QStringLiteral("--traverser"));
    const QStringList sortie = Assaillir(arguments);
    QVERIFY2(!sortie.isEmpty(), "the attacker said nothing");
    // When the folder lets the other user through, the game itself must hang up on it.
    if (traverser)  // reached the game, which hung up, perhaps before the request went out
        QVERIFY2(sortie.first().startsWith(QStringLiteral("connecte")) && sortie.first().contains(QStringLiteral(" ferme ")),
                 qPrintable(sortie.join(u' ')));
    else
        QVERIFY2(sortie.first().startsWith(QStringLiteral("refuse")), qPrintable(sortie.join(u' ')));
    // Gives any late signal time to arrive before both counts are checked at zero.
    QTest::qWait(200);
    QCOMPARE(appel.count(), 0);
    QCOMPARE(series.count(), 0);
}

void TestOnlyOne::uneLigneSansFinNeFaitPasGrossirLeJeu()
{
    TOnlyOne garde(nullptr);
    QVERIFY(!garde.AutreInstance());
    QSignalSpy appel(&garde, &TOnlyOne::broughtToFront);
    const qint64 avantKo = MemoireResidenteKo();

    // The amount the other program offers to write, in megabytes, as one line with no end.
    constexpr int megaoctets = 256;
    const QStringList sortie =
        Assaillir({QStringLiteral("inonder"), TOnlyOne::CheminDuSocket(), QString::number(megaoctets)});
    const qint64 apresKo = MemoireResidenteKo();
    QVERIFY2(!sortie.isEmpty(), "the attacker said nothing");
    const QStringList mots = sortie.first().split(u' ');
    // Its first line reads "ecrit", then the number of bytes written, then "coupe" when the game
    // hung up.
    QCOMPARE(mots.value(0), QStringLiteral("ecrit"));
    // Hung up on after a few dozen bytes: only what the kernel's socket buffers hold got through.
    QCOMPARE(mots.value(2), QStringLiteral("coupe"));
    // Under 16 MiB written shows that the game stopped reading well before the 256 MB offered.
    QVERIFY2(mots.value(1).toLongLong() < 16LL * 1024 * 1024, qPrintable(sortie.first()));
    // VmRSS is in kB, so 32 * 1024 caps this process's growth at 32 MiB.
    QVERIFY2(apresKo - avantKo < 32 * 1024, qPrintable(QStringLiteral("%1 kB -> %2 kB").arg(avantKo).arg(apresKo)));
    QCOMPARE(appel.count(), 0);

    // After all that, a real second start still reaches the game.
    uneSecondeInstanceAppelleLeJeu(appel);
}

void TestOnlyOne::milleConnexionsInactivesNeFermentPasLeServeur()
{
    // What a desktop session gives a program.
    LimiteDeDescripteurs limite(1024);
    TOnlyOne garde(nullptr);
    QVERIFY(!garde.AutreInstance());
    QSignalSpy appel(&garde, &TOnlyOne::broughtToFront);

    const auto descripteursOuverts = [] {
        // Each entry of /proc/self/fd is one descriptor open in this process.
        return QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System).size();
    };
    const qsizetype avant = descripteursOuverts();
    // More connections than the 1024 descriptors allowed, so holding them all would leave the game
    // none.
    constexpr int nombre = 1100;
    QProcess assaillant;
    QSignalSpy fin(&assaillant, &QProcess::finished);
    assaillant.start(QStringLiteral(ASSAILLANT),
                     {QStringLiteral("inactives"), TOnlyOne::CheminDuSocket(), QString::number(nombre), "2000"});
    QVERIFY(assaillant.waitForStarted());
    // The program's first line comes once it has opened its connections, which is when the count
    // taken next is meaningful.
    QTRY_VERIFY_WITH_TIMEOUT(assaillant.canReadLine(), 30000);
    // While they are all held: the game keeps its descriptors for its own files.
    const qsizetype pendant = descripteursOuverts();
    QVERIFY(!fin.isEmpty() || fin.wait(30000));
    const QStringList sortie = QString::fromLocal8Bit(assaillant.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    // The first two words must read "ouvertes 1100": every connection was made.
    QCOMPARE(sortie.value(0).section(u' ', 0, 1), QStringLiteral("ouvertes %1").arg(nombre));
    // A few more are the attacker's pipes.
    QVERIFY2(pendant - avant <= Guichet::kEnAttenteMax + 8,
             qPrintable(QStringLiteral("%1 -> %2 descriptors").arg(avant).arg(pendant)));
    // Each one hung up on, at once past a few, the others after a second of silence.
    QCOMPARE(sortie.value(1), QStringLiteral("fermees %1").arg(nombre));

    uneSecondeInstanceAppelleLeJeu(appel);
}

void TestOnlyOne::unAccepteManqueNeLaissePasLeJeuSansServeur()
{
    TOnlyOne garde(nullptr);
    QVERIFY(!garde.AutreInstance());
    QSignalSpy appel(&garde, &TOnlyOne::broughtToFront);

    QProcess assaillant;
    QSignalSpy fin(&assaillant, &QProcess::finished);
    assaillant.start(QStringLiteral(ASSAILLANT), {QStringLiteral("--attendre"), QStringLiteral("300"),
                                                  QStringLiteral("inactives"), TOnlyOne::CheminDuSocket(),
                                                  QStringLiteral("1"), QStringLiteral("100")});
    QVERIFY(assaillant.waitForStarted());
    {
        // Out of descriptors: the next one this process opens would be refused.
        const int libre = ::dup(0);
        QVERIFY(libre >= 0);
        ::close(libre);
        // The block's end restores the limit, and the game must then accept its next caller.
        LimiteDeDescripteurs limite(static_cast<rlim_t>(libre));
        QTest::qWait(800);  // the caller comes and goes while nothing can be accepted
    }
    QVERIFY(!fin.isEmpty() || fin.wait(10000));

    uneSecondeInstanceAppelleLeJeu(appel);
}

void TestOnlyOne::unAutreUtilisateurNePrendPasLeNomAvantLeJeu()
{
    if (!m_sansSecondUtilisateur.isEmpty())
        QSKIP(qPrintable(m_sansSecondUtilisateur));
    // The other user must not be able to create a link at the lock path before the game.
    QCOMPARE(Assaillir(EnAutreUtilisateur({QStringLiteral("lien"), TOnlyOne::CheminDuVerrou()})).value(0).left(6),
             QStringLiteral("refuse"));

    QProcess occupant;
    QSignalSpy fin(&occupant, &QProcess::finished);
    occupant.start(QStringLiteral(ASSAILLANT),
                   EnAutreUtilisateur({QStringLiteral("occuper"), TOnlyOne::CheminDuSocket(), QStringLiteral("4000")}));
    QVERIFY(occupant.waitForStarted());
    QSignalSpy parle(&occupant, &QProcess::readyReadStandardOutput);
    QVERIFY(parle.wait(5000));
    // The occupant's first line tells whether it got the socket name; it must read "refuse".
    const QByteArray prise = occupant.readLine().trimmed();

    TOnlyOne garde(nullptr);
    QVERIFY(!garde.AutreInstance());
    QSignalSpy appel(&garde, &TOnlyOne::broughtToFront);
    Aide seconde;
    seconde.lancer(m_titre);
    seconde.partir();
    QCOMPARE(seconde.reponse(), QByteArray("autre"));
    // The outcome is only recorded here. The checks wait until the occupant has ended, so that it
    // is not left running.
    const bool appelee = appel.wait(5000);
    QVERIFY(!fin.isEmpty() || fin.wait(10000));
    const QByteArray appels = occupant.readAll().trimmed();
    QVERIFY2(prise.startsWith("refuse"), prise.constData());
    QVERIFY(appelee);
    QVERIFY2(appels.isEmpty() || appels == "appels 0", appels.constData());  // nobody was misled
}

void TestOnlyOne::unDossierDExecutionDouteuxNeMenePasAUnDossierPartage_data()
{
    QTest::addColumn<QString>("cas");
    for (const char* cas : {"a un autre utilisateur", "ouvert au groupe", "ouvert a tous", "lien vers un dossier prive",
                            "un fichier", "absent", "relatif", "non defini"})
        QTest::newRow(cas) << QString::fromLatin1(cas);
}

void TestOnlyOne::unDossierDExecutionDouteuxNeMenePasAUnDossierPartage()
{
    QFETCH(QString, cas);
    QTemporaryDir racine;
    QVERIFY(racine.isValid());
    // 0705 lets other users pass through this folder, so only the runtime folder's own state is
    // under test.
    QVERIFY(QFile::setPermissions(racine.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                     | QFile::ReadOther | QFile::ExeOther));
    const QString execution = racine.filePath(QStringLiteral("execution"));
    const QByteArray local = QFile::encodeName(execution);
    if (cas == "a un autre utilisateur") {
        // chown to another user needs root.
        if (::geteuid() != 0)
            QSKIP("only root can give a folder to another user");
        QVERIFY(::mkdir(local.constData(), 0700) == 0);
        QVERIFY(::chown(local.constData(), kPersonne, kPersonne) == 0);
    } else if (cas == "ouvert au groupe" || cas == "ouvert a tous") {
        QVERIFY(::mkdir(local.constData(), 0700) == 0);
        // 01777 is open to all with the sticky bit; 0770 is open to the group.
        QVERIFY(::chmod(local.constData(), cas == "ouvert a tous" ? 01777 : 0770) == 0);
    } else if (cas == "lien vers un dossier prive") {
        QVERIFY(QFile::link(m_execution->path(), execution));
    } else if (cas == "un fichier") {
        QFile fichier(execution);
        QVERIFY(fichier.open(QIODevice::WriteOnly));
    }
    if (cas == "relatif")
        qputenv("XDG_RUNTIME_DIR", "execution");
    else if (cas == "non defini")
        qunsetenv("XDG_RUNTIME_DIR");
    else
        qputenv("XDG_RUNTIME_DIR", local);

    const QString verrou = TOnlyOne::CheminDuVerrou();
    // Whatever the case, the folder the guard picks must be private, and it must not be the
    // questionable runtime folder.
    const QString dossier = QFileInfo(verrou).path();
    QVERIFY2(DossierPrive(dossier), qPrintable(verrou));
    QVERIFY2(!dossier.startsWith(execution), qPrintable(verrou));
    // Nor a name another user could take first in a folder everyone writes to, such as /tmp.
    struct stat parent {};
    QVERIFY(::stat(QFile::encodeName(QFileInfo(dossier).path()).constData(), &parent) == 0);
    QVERIFY2((parent.st_mode & 022) == 0, qPrintable(verrou));
    // The socket must go in the same private folder as the lock.
    QCOMPARE(QFileInfo(TOnlyOne::CheminDuSocket()).path(), dossier);

    if (m_sansSecondUtilisateur.isEmpty()) {
        // The other user cannot put anything where the marker and the socket go.
        const QString lien = Assaillir(EnAutreUtilisateur({QStringLiteral("lien"), verrou})).value(0);
        QVERIFY2(lien.startsWith(QStringLiteral("refuse")), qPrintable(lien));
        const QString prise =
            Assaillir(EnAutreUtilisateur({QStringLiteral("occuper"), TOnlyOne::CheminDuSocket(), "0"})).value(0);
        QVERIFY2(prise.startsWith(QStringLiteral("refuse")), qPrintable(prise));
    }
    TOnlyOne premiere(nullptr);
    QVERIFY(!premiere.AutreInstance());
    // The chosen folder still guards: a second guard is refused.
    QVERIFY(TOnlyOne(nullptr).AutreInstance());
}

void TestOnlyOne::sansDossierPriveLeJeuTourneEtDitPourquoi()
{
    QTemporaryDir racine;
    QVERIFY(racine.isValid());
    const QString fichier = racine.filePath(QStringLiteral("fichier"));
    QFile bouche(fichier);
    QVERIFY(bouche.open(QIODevice::WriteOnly));
    // Nothing can be made under a plain file, not even by root.
    qunsetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_CACHE_HOME", QFile::encodeName(fichier + QStringLiteral("/cache")));
    qputenv("HOME", QFile::encodeName(fichier + QStringLiteral("/maison")));

    const QRegularExpression pourquoi(QStringLiteral("pas de dossier privé.*%1/cache").arg(QRegularExpression::escape(fichier)));
    // Two warnings, one for each guard built below, each naming the impossible cache path.
    QTest::ignoreMessage(QtWarningMsg, pourquoi);
    QTest::ignoreMessage(QtWarningMsg, pourquoi);
    TOnlyOne premiere(nullptr);
    TOnlyOne seconde(nullptr);
    QVERIFY(!premiere.AutreInstance());
    QVERIFY(!seconde.AutreInstance());  // the game never refuses to start
    // An empty lock path marks a guard that runs without any marker.
    QVERIFY(TOnlyOne::CheminDuVerrou().isEmpty());
}

void TestOnlyOne::unMarqueurImpossibleEstSignaleUneFois_data()
{
    QTest::addColumn<QString>("cas");
    for (const char* cas : {"systeme de fichiers en lecture seule", "un dossier a sa place", "un lien a sa place",
                            "un tube a sa place"})
        QTest::newRow(cas) << QString::fromLatin1(cas);
}

void TestOnlyOne::unMarqueurImpossibleEstSignaleUneFois()
{
    QFETCH(QString, cas);
    // The private folder is there; only the marker cannot be made in it.
    QTemporaryDir execution;
    QVERIFY(execution.isValid());
    // 0700, so the folder itself is private and acceptable.
    QVERIFY(QFile::setPermissions(execution.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(execution.path()));
    // Sets AtomName as a guard's constructor would, so the lock path is known before any guard
    // exists.
    AtomName = QStringLiteral("OnlyOne") + m_titre.left(20);
    const QString verrou = TOnlyOne::CheminDuVerrou();
    QCOMPARE(QFileInfo(verrou).path(), execution.path());
    const QByteArray local = QFile::encodeName(verrou);

    QString programme = QStringLiteral(GARDE_AIDE);
    QStringList arguments{m_titre};
    if (cas == "systeme de fichiers en lecture seule") {
        // A read-only file system mounted over the folder, for the helper alone.
        const QString monter = QStringLiteral("mount -t tmpfs -o mode=0700 pendu \"$1\" && mount -o remount,ro \"$1\" "
                                              "&& exec \"$2\" \"$3\"");
        // A trial unshare shows whether private mounts are allowed here; if not, this case is
        // skipped.
        if (QProcess::execute(QStringLiteral("unshare"), {QStringLiteral("--mount"), QStringLiteral("true")}) != 0)
            QSKIP("no private mount here (unshare --mount refused)");
        arguments = QStringList{QStringLiteral("--mount"), QStringLiteral("sh"), QStringLiteral("-c"), monter,
                                QStringLiteral("sh"), execution.path(), programme, m_titre};
        programme = QStringLiteral("unshare");
    } else if (cas == "un dossier a sa place") {
        QVERIFY(::mkdir(local.constData(), 0700) == 0);
    } else if (cas == "un lien a sa place") {
        QVERIFY(QFile::link(execution.filePath(QStringLiteral("ailleurs")), verrou));
    } else if (cas == "un tube a sa place") {
        QVERIFY(::mkfifo(local.constData(), 0600) == 0);
    }

    QProcess aide;
    aide.start(programme, arguments);
    QVERIFY(aide.waitForStarted());
    QVERIFY(aide.waitForReadyRead(10000));
    QCOMPARE(aide.readLine().trimmed(), QByteArray("pret"));
    aide.write("go\n");
    QVERIFY(aide.waitForReadyRead(10000));
    QCOMPARE(aide.readLine().trimmed(), QByteArray("premiere"));  // the game still starts
    // Still guarded, by its marker in the cache folder.
    const bool garde = TOnlyOne(nullptr).AutreInstance();
    aide.closeWriteChannel();
    QVERIFY(aide.waitForFinished(10000));
    const QString erreurs = QString::fromUtf8(aide.readAllStandardError());
    const QRegularExpression avis(QStringLiteral("impossible de créer le marqueur d'instance unique « %1 »")
                                      .arg(QRegularExpression::escape(verrou)));
    // Exactly one message about the marker, naming its path, and none claiming that there is no
    // private folder.
    QVERIFY2(erreurs.count(avis) == 1, qPrintable(erreurs));
    QVERIFY2(!erreurs.contains(QStringLiteral("pas de dossier privé")), qPrintable(erreurs));
    QVERIFY(garde);
}

void TestOnlyOne::uneDemandeNEstLueQueBienFormee_data()
{
    QTest::addColumn<QByteArray>("ligne");
    QTest::addColumn<bool>("demande");
    QTest::addColumn<QByteArray>("jeton");
    const QByteArray long255(255, 'a');
    // A plain call: the bare word, then a line end, with no token.
    QTest::newRow("seule") << QByteArray("AuPremierPlan\n") << true << QByteArray();
    QTest::newRow("jeton de Wayland") << QByteArray("AuPremierPlan 1f0c-9a_x.y\n") << true << QByteArray("1f0c-9a_x.y");
    QTest::newRow("identifiant de X11") << QByteArray("AuPremierPlan xdotool-12-h_TIME4567\n") << true
                                        << QByteArray("xdotool-12-h_TIME4567");
    QTest::newRow("jeton entre accolades") << QByteArray("AuPremierPlan {a-b}\n") << true << QByteArray("{a-b}");
    // A token may be up to 255 bytes; one byte more rejects the whole line.
    QTest::newRow("jeton de 255") << "AuPremierPlan " + long255 + "\n" << true << long255;
    QTest::newRow("jeton de 256") << "AuPremierPlan " + long255 + "a\n" << false << QByteArray();
    QTest::newRow("blanc sans jeton") << QByteArray("AuPremierPlan \n") << false << QByteArray();
    QTest::newRow("deux blancs") << QByteArray("AuPremierPlan  a\n") << false << QByteArray();
    QTest::newRow("jeton coupe d'un blanc") << QByteArray("AuPremierPlan a b\n") << false << QByteArray();
    QTest::newRow("tabulation") << QByteArray("AuPremierPlan\ta\n") << false << QByteArray();
    QTest::newRow("caractere de controle") << QByteArray("AuPremierPlan a\x01" "b\n") << false << QByteArray();
    // The explicit length of 18 keeps the NUL byte and what follows it; the constructor without a
    // length would stop at the NUL.
    QTest::newRow("octet nul") << QByteArray("AuPremierPlan a\0b\n", 18) << false << QByteArray();
    QTest::newRow("retour chariot") << QByteArray("AuPremierPlan a\r\n") << false << QByteArray();
    QTest::newRow("octet hors ASCII") << QByteArray("AuPremierPlan \xc3\xa9\n") << false << QByteArray();
    QTest::newRow("DEL") << QByteArray("AuPremierPlan a\x7f\n") << false << QByteArray();
    // A line without its "\n" is not a request.
    QTest::newRow("sans fin de ligne") << QByteArray("AuPremierPlan") << false << QByteArray();
    QTest::newRow("mot colle") << QByteArray("AuPremierPlanX\n") << false << QByteArray();
    QTest::newRow("autre casse") << QByteArray("aupremierplan\n") << false << QByteArray();
    QTest::newRow("ligne vide") << QByteArray("\n") << false << QByteArray();
}

void TestOnlyOne::uneDemandeNEstLueQueBienFormee()
{
    QFETCH(QByteArray, ligne);
    QFETCH(bool, demande);
    QFETCH(QByteArray, jeton);
    const std::optional<QByteArray> lu = TOnlyOne::JetonDeLaDemande(ligne);
    QCOMPARE(lu.has_value(), demande);
    if (lu)
        QCOMPARE(*lu, jeton);
}

void TestOnlyOne::uneSecondeInstanceTransmetLeJetonDuLanceur_data()
{
    QTest::addColumn<QString>("wayland");
    QTest::addColumn<QString>("x11");
    QTest::addColumn<QByteArray>("ligne");
    QTest::newRow("sans jeton") << QString() << QString() << QByteArray("AuPremierPlan\n");
    QTest::newRow("jeton de Wayland") << "abc-123" << QString() << QByteArray("AuPremierPlan abc-123\n");
    QTest::newRow("Wayland avant X11") << "abc-123" << "x-1_TIME9" << QByteArray("AuPremierPlan abc-123\n");
    QTest::newRow("identifiant de X11") << QString() << "x-1_TIME9" << QByteArray("AuPremierPlan x-1_TIME9\n");
    QTest::newRow("jeton malforme: X11") << "a b" << "x-1_TIME9" << QByteArray("AuPremierPlan x-1_TIME9\n");
    // A token of 300 characters is too long to send, so the plain call goes out without one.
    QTest::newRow("jeton trop long: aucun") << QString(300, u'a') << QString() << QByteArray("AuPremierPlan\n");
}

void TestOnlyOne::uneSecondeInstanceTransmetLeJetonDuLanceur()
{
    QFETCH(QString, wayland);
    QFETCH(QString, x11);
    QFETCH(QByteArray, ligne);
    // This process holds the marker; its place on the socket is taken by a plain listener that
    // records what the second start sends.
    TOnlyOne garde(nullptr);
    QVERIFY(!garde.AutreInstance());
    QLocalServer ecoute;
    QLocalServer::removeServer(TOnlyOne::CheminDuSocket());
    QVERIFY(ecoute.listen(TOnlyOne::CheminDuSocket()));

    QProcessEnvironment environnement = QProcessEnvironment::systemEnvironment();
    environnement.remove(QStringLiteral("XDG_ACTIVATION_TOKEN"));
    environnement.remove(QStringLiteral("DESKTOP_STARTUP_ID"));
    if (!wayland.isNull())
        environnement.insert(QStringLiteral("XDG_ACTIVATION_TOKEN"), wayland);
    if (!x11.isNull())
        environnement.insert(QStringLiteral("DESKTOP_STARTUP_ID"), x11);
    Aide seconde;
    seconde.lancer(m_titre, environnement);
    seconde.partir();
    QVERIFY(seconde.processus->waitForBytesWritten(5000));
    QVERIFY(ecoute.waitForNewConnection(5000));
    QLocalSocket* appelant = ecoute.nextPendingConnection();
    QByteArray recu;
    // Reads until the line's end arrives or five seconds pass without data.
    while (!recu.endsWith('\n') && appelant->waitForReadyRead(5000))
        recu += appelant->readAll();
    QCOMPARE(recu, ligne);
    QCOMPARE(seconde.reponse(), QByteArray("autre"));
}

void TestOnlyOne::uneDemandeAvecJetonAppelleLeJeuSansLaisserLeJeton()
{
    QWidget fenetre;
    auto* garde = new TOnlyOne(&fenetre);
    QVERIFY(!garde->AutreInstance());
    fenetre.show();
    QSignalSpy appel(garde, &TOnlyOne::broughtToFront);
    // Sends one line, then waits for the game to hang up.
    const auto envoyer = [](const QByteArray& ligne) {
        QLocalSocket appelant;
        appelant.connectToServer(TOnlyOne::CheminDuSocket());
        QVERIFY(appelant.waitForConnected(2000));
        appelant.write(ligne);
        QVERIFY(appelant.waitForBytesWritten(2000));
        appelant.waitForDisconnected(2000);
    };
    // Longer than a token may be: hung up on without a call.
    envoyer("AuPremierPlan " + QByteArray(300, 'a') + "\n");
    envoyer("AuPremierPlan a\x01" "b\n");
    // Gives any call the two bad lines might have caused time to arrive.
    QTest::qWait(300);
    QCOMPARE(appel.count(), 0);
    envoyer("AuPremierPlan jeton-du-lanceur\n");
    QVERIFY(appel.wait(5000));
    QCOMPARE(appel.count(), 1);
    // Given to the activation request only: programs the game starts later never inherit it.
    QVERIFY(!qEnvironmentVariableIsSet("XDG_ACTIVATION_TOKEN"));
}

void TestOnlyOne::unJeuAvecOuSansDossierDExecution_data()
{
    QTest::addColumn<bool>("premierAvec");
    QTest::newRow("le premier avec XDG_RUNTIME_DIR, le second sans") << true;
    QTest::newRow("le premier sans XDG_RUNTIME_DIR, le second avec") << false;
}

void TestOnlyOne::unJeuAvecOuSansDossierDExecution()
{
    QFETCH(bool, premierAvec);
    // Only one of the two instances sees the runtime folder, yet they must still find each other.
    if (!premierAvec)
        qunsetenv("XDG_RUNTIME_DIR");
    TOnlyOne premiere(nullptr);
    QVERIFY(!premiere.AutreInstance());
    QSignalSpy appel(&premiere, &TOnlyOne::broughtToFront);

    QProcessEnvironment environnement = QProcessEnvironment::systemEnvironment();
    if (premierAvec)
        environnement.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    else
        environnement.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_execution->path());
    Aide seconde;
    seconde.lancer(m_titre, environnement);
    seconde.partir();
    QCOMPARE(seconde.reponse(), QByteArray("autre"));
    QVERIFY(appel.wait(5000));
}

void TestOnlyOne::desConnexionsTenuesSansUnMotNeRetiennentPasUneSecondeInstance()
{
    TOnlyOne garde(nullptr);
    QVERIFY(!garde.AutreInstance());
    QSignalSpy appel(&garde, &TOnlyOne::broughtToFront);
    // Sixteen callers who never write, each one back as soon as the game hangs up on it.
    QProcess assaillant;
    QSignalSpy fin(&assaillant, &QProcess::finished);
    assaillant.start(QStringLiteral(ASSAILLANT),
                     {QStringLiteral("tenir"), TOnlyOne::CheminDuSocket(), QStringLiteral("16"), QStringLiteral("8000")});
    QVERIFY(assaillant.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(assaillant.canReadLine(), 10000);
    // Lets the sixteen callers settle on the socket before the first second start.
    QTest::qWait(300);
    for (int essai = 0; essai < 3; ++essai) {
        uneSecondeInstanceAppelleLeJeu(appel);
        if (QTest::currentTestFailed())
            break;
        // Each round has to get through while those callers are still held.
        QTest::qWait(400);  // the next one meets callers that have waited as long as they may
    }
    QVERIFY(!fin.isEmpty() || fin.wait(15000));
    // Each of the three second starts must have called the game once.
    QCOMPARE(appel.count(), 3);
}

void TestOnlyOne::unSocketImpossibleEstSignaleEtLeJeuResteJoignable()
{
    AtomName = QStringLiteral("OnlyOne") + m_titre.left(20);
    const QString socket = TOnlyOne::CheminDuSocket();
    // A folder at the socket path leaves the game unable to listen there, which is expected as a
    // warning.
    QVERIFY(QDir().mkdir(socket));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("ne peut pas attendre .*« %1 »")
                                                              .arg(QRegularExpression::escape(socket))));
    TOnlyOne garde(nullptr);
    QVERIFY(!garde.AutreInstance());
    QSignalSpy appel(&garde, &TOnlyOne::broughtToFront);
    // It is called beside its other marker.
    uneSecondeInstanceAppelleLeJeu(appel);
    // Removed so that the folder does not outlast the test.
    QDir().rmdir(socket);
}

void TestOnlyOne::unVerrouTenuParUnAutreProgrammeEstSignale()
{
    AtomName = QStringLiteral("OnlyOne") + m_titre.left(20);
    const QByteArray verrou = QFile::encodeName(TOnlyOne::CheminDuVerrou());
    // O_CLOEXEC keeps the helper from inheriting this descriptor and, with it, the lock.
    const int fd = ::open(verrou.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    QVERIFY(fd >= 0);
    // Closing the descriptor at scope end releases the lock even when a check fails.
    const auto fermer = qScopeGuard([fd] { ::close(fd); });
    // The lock is held with no game behind it, so the helper finds it taken and no answer on the
    // socket.
    QVERIFY(::flock(fd, LOCK_EX | LOCK_NB) == 0);

    Aide seconde;
    seconde.lancer(m_titre);
    seconde.partir();
    QCOMPARE(seconde.reponse(), QByteArray("autre"));
    QVERIFY(seconde.termineSeul(10000));
    const QString erreurs = QString::fromUtf8(seconde.processus->readAllStandardError());
    // The helper reports the unanswered lock exactly once, naming its path.
    QVERIFY2(erreurs.count(QStringLiteral("aucun jeu ne répond")) == 1, qPrintable(erreurs));
    QVERIFY2(erreurs.contains(QStringLiteral("« %1 »").arg(QFile::decodeName(verrou))), qPrintable(erreurs));
}

void TestOnlyOne::uneDemandeDeSerieNEstLueQueBienFormee_data()
{
    QTest::addColumn<QByteArray>("ligne");
    QTest::addColumn<bool>("demande");
    QTest::addColumn<QString>("chemin");
    QTest::addColumn<QByteArray>("jeton");
    // "%2F" decodes to "/", so this path is exactly 4096 bytes once decoded: the longest one
    // accepted.
    const QByteArray long4096 = "%2F" + QByteArray(4095, 'a');
    QTest::newRow("chemin") << QByteArray("OuvrirSerie %2Ftmp%2FAnimaux.pdu\n") << true << "/tmp/Animaux.pdu" << QByteArray();
    QTest::newRow("chemin et jeton") << QByteArray("OuvrirSerie %2Ftmp%2Fa.pdu 1f0c-9a_x.y\n") << true << "/tmp/a.pdu"
                                     << QByteArray("1f0c-9a_x.y");
    QTest::newRow("blancs et accents") << QByteArray("OuvrirSerie %2Fh%2FFruits%20et%20l%C3%A9gumes.pdu\n") << true
                                       << "/h/Fruits et légumes.pdu" << QByteArray();
    // Any name the system allows, a line end included, travels encoded.
    QTest::newRow("fin de ligne encodée") << QByteArray("OuvrirSerie %2Fa%0Ab.pdu\n") << true << "/a\nb.pdu" << QByteArray();
    QTest::newRow("4096 octets") << "OuvrirSerie " + long4096 + "\n" << true << "/" + QString(4095, u'a') << QByteArray();
    QTest::newRow("4097 octets") << "OuvrirSerie " + long4096 + "a\n" << false << QString() << QByteArray();
    QTest::newRow("chemin relatif") << QByteArray("OuvrirSerie Animaux.pdu\n") << false << QString() << QByteArray();
    QTest::newRow("octet nul encodé") << QByteArray("OuvrirSerie %2Fa%00b\n") << false << QString() << QByteArray();
    QTest::newRow("blanc non encodé") << QByteArray("OuvrirSerie /a b c\n") << false << QString() << QByteArray();
    // The "/" must travel encoded; a bare one rejects the line.
    QTest::newRow("barre non encodée") << QByteArray("OuvrirSerie /a.pdu\n") << false << QString() << QByteArray();
    QTest::newRow("sans chemin") << QByteArray("OuvrirSerie \n") << false << QString() << QByteArray();
    QTest::newRow("sans blanc") << QByteArray("OuvrirSerie\n") << false << QString() << QByteArray();
    QTest::newRow("jeton invalide") << QByteArray("OuvrirSerie %2Fa.pdu a\x01" "b\n") << false << QString() << QByteArray();
    QTest::newRow("jeton vide") << QByteArray("OuvrirSerie %2Fa.pdu \n") << false << QString() << QByteArray();
    QTest::newRow("trois champs") << QByteArray("OuvrirSerie %2Fa.pdu j k\n") << false << QString() << QByteArray();
    QTest::newRow("sans fin de ligne") << QByteArray("OuvrirSerie %2Fa.pdu") << false << QString() << QByteArray();
    QTest::newRow("retour chariot") << QByteArray("OuvrirSerie %2Fa.pdu\r\n") << false << QString() << QByteArray();
    QTest::newRow("mot colle") << QByteArray("OuvrirSerieX %2Fa.pdu\n") << false << QString() << QByteArray();
}

void TestOnlyOne::uneDemandeDeSerieNEstLueQueBienFormee()
{
    QFETCH(QByteArray, ligne);
    QFETCH(bool, demande);
    QFETCH(QString, chemin);
    QFETCH(QByteArray, jeton);
    const std::optional<TOnlyOne::DemandeSerie> lue = TOnlyOne::SerieDeLaDemande(ligne);
    QCOMPARE(lue.has_value(), demande);
    // A series request is never also read as the plain call to the front.
    QVERIFY(!TOnlyOne::JetonDeLaDemande(ligne));  // never taken for the plain call
    if (!lue)
        return;
    QCOMPARE(lue->chemin, chemin);
    QCOMPARE(lue->jeton, jeton);
    // What a second start writes for that series is read back as the same.
    const std::optional<TOnlyOne::DemandeSerie> relue = TOnlyOne::SerieDeLaDemande(TOnlyOne::DemandeDeSerie(chemin, jeton));
    QVERIFY(relue);
    QCOMPARE(relue->chemin, chemin);
    QCOMPARE(relue->jeton, jeton);
}

void TestOnlyOne::uneSecondeInstanceTransmetSaSerie_data()
{
    QTest::addColumn<QString>("serie");
    QTest::addColumn<bool>("transmise");
    QTest::newRow("chemin absolu") << "/tmp/mots/Fruits et légumes.pdu" << true;
    // Too long to be sent: the second start still calls the game to the front.
    QTest::newRow("chemin trop long") << "/" + QString(5000, u'a') << false;
}

void TestOnlyOne::uneSecondeInstanceTransmetSaSerie()
{
    QFETCH(QString, serie);
    QFETCH(bool, transmise);
    QWidget fenetre;
    auto* garde = new TOnlyOne(&fenetre);
    QVERIFY(!garde->AutreInstance());
    fenetre.show();
    QSignalSpy appel(garde, &TOnlyOne::broughtToFront);
    QSignalSpy series(garde, &TOnlyOne::seriesRequested);
    Aide seconde;
    // The series goes to the helper as a second argument after the title.
    seconde.lancer(m_titre, QProcessEnvironment::systemEnvironment(), serie);
    seconde.partir();
    QCOMPARE(seconde.reponse(), QByteArray("autre"));
    QVERIFY(appel.wait(5000));
    if (transmise) {
        QTRY_COMPARE(series.count(), 1);
        // The first argument of the first seriesRequested signal must be the path exactly as it
        // was given.
        QCOMPARE(series.front().front().toString(), serie);
    } else {
        QTest::qWait(300);
        // When the series is not sent, the game is still called to the front exactly once.
        QCOMPARE(series.count(), 0);
    }
    QCOMPARE(appel.count(), 1);
    QVERIFY(seconde.termineSeul(5000));
}

QTEST_MAIN(TestOnlyOne)
#include "tst_onlyone.moc"

// The single-instance guard: its marker name, one instance per session, a marker that dies with
// its process, one winner among simultaneous starts, and the call to the front.

#include "OnlyOne.h"

#include <QDialog>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>

#include <csignal>
#include <memory>
#include <vector>

#include <unistd.h>

// Each private slot is one test, run between init and cleanup, with initTestCase once before all
// of them; a slot ending in _data supplies the rows for the slot of the same name.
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
    void cleanup();

private:
    // A title of our own per test, so that parallel test runs never meet.
    QString titre_;
    // PIDs of detached processes a test starts; cleanup sends each one SIGKILL, so none outlives
    // its test.
    std::vector<qint64> aTuer_;
};

namespace {

// Drives one garde_aide child: lancer waits for "pret", partir sends "go", reponse reads
// "premiere" or "autre". Holding several helpers lets a test start them all and then release them
// at nearly the same moment.
struct Aide {
    // Held through unique_ptr so that Aide can be moved into a std::vector; a moved-from Aide has
    // a null processus, which the destructor checks for.
    std::unique_ptr<QProcess> processus = std::make_unique<QProcess>();

    Aide() = default;
    Aide(Aide&&) = default;
    // Closes the helper's input first so a first instance can quit by itself, kills it only if it
    // has not ended after 5 s, then waits again so no child outlives the test.
    ~Aide()
    {
        if (!processus || processus->state() == QProcess::NotRunning)
            return;
        processus->closeWriteChannel();  // a first instance ends when its input closes
        if (!processus->waitForFinished(5000))
            processus->kill();
        processus->waitForFinished(5000);
    }

    void lancer(const QString& titre)
    {
        // Only the title is passed, so the helper takes no word series.
        processus->start(QStringLiteral(GARDE_AIDE), {titre});
        QVERIFY(processus->waitForStarted());
        // A failing QVERIFY here returns from lancer only: the test is marked failed, but its own
        // code carries on.
        QVERIFY(processus->waitForReadyRead(10000));
        QCOMPARE(processus->readLine().trimmed(), QByteArray("pret"));
    }
    void partir() { processus->write("go\n"); }
    QByteArray reponse()
    {
        // Waits only when no whole line is buffered yet; after a timeout readLine returns what is
        // there, possibly nothing, and the caller's comparison then fails.
        if (!processus->canReadLine())
            processus->waitForReadyRead(10000);
        return processus->readLine().trimmed();
    }
    // Ended by itself, with exit code 0, within the given time.
    bool termineSeul(int ms)
    {
        // A process that has already stopped is judged by its exit alone; a crash or a nonzero
        // code counts as not having ended by itself.
        if (processus->state() != QProcess::NotRunning && !processus->waitForFinished(ms))
            return false;
        return processus->exitStatus() == QProcess::NormalExit && processus->exitCode() == 0;
    }
};

}  // namespace

void TestOnlyOne::initTestCase()
{
    // A session of our own: the tests never meet a game running on the user's desktop.
    qputenv("WAYLAND_DISPLAY", QByteArray());
    // The pid makes the DISPLAY value differ between two runs of the suite, and with
    // WAYLAND_DISPLAY empty the session name is built from it alone.
    qputenv("DISPLAY", "test-onlyone-" + QByteArray::number(::getpid()));
}

void TestOnlyOne::init()
{
    // Counts across every test of the run, so each test gets a fresh title, e.g. "Garde 4242 3"
    // for the third test in process 4242.
    static int numero = 0;
    titre_ = QStringLiteral("Garde %1 %2").arg(::getpid()).arg(++numero);
    QGuiApplication::setApplicationDisplayName(titre_);
}

void TestOnlyOne::cleanup()
{
    for (qint64 pid : aTuer_)
        ::kill(static_cast<pid_t>(pid), SIGKILL);
    aTuer_.clear();
    // Sets AtomName for this test's title before asking for the lock path, so the lock file a test
    // leaves behind (the kill test leaves one on purpose) is removed.
    AtomName = QStringLiteral("OnlyOne") + titre_;
    QFile::remove(TOnlyOne::CheminDuVerrou());
}

// The marker is "OnlyOne" followed by at most the first 20 characters of the title: "Jeu du pendu
// de Brindavel" (25 characters) keeps "Jeu du pendu de Brin", and an empty title leaves "OnlyOne"
// alone.
void TestOnlyOne::leNomDuMarqueurRetientVingtCaracteresDuTitre_data()
{
    QTest::addColumn<QString>("titre");
    QTest::addColumn<QString>("marqueur");
    QTest::newRow("titre du jeu, entier, sans separateur") << "Jeu du pendu" << "OnlyOneJeu du pendu";
    QTest::newRow("exactement vingt") << "ABCDEFGHIJKLMNOPQRST" << "OnlyOneABCDEFGHIJKLMNOPQRST";
    QTest::newRow("au-dela de vingt, coupe") << "Jeu du pendu de Brindavel" << "OnlyOneJeu du pendu de Brin";
    QTest::newRow("titre vide") << "" << "OnlyOne";
}

void TestOnlyOne::leNomDuMarqueurRetientVingtCaracteresDuTitre()
{
    QFETCH(QString, titre);
    QFETCH(QString, marqueur);
    // The guard reads the title current at the moment it runs.
    QGuiApplication::setApplicationDisplayName(titre);
    // The return value copies AtomName while the guard still exists; the guard is then destroyed
    // when the lambda ends, before its lock file is removed.
    const QString nom = [] {
        TOnlyOne garde(nullptr);
        return AtomName;
    }();
    QFile::remove(TOnlyOne::CheminDuVerrou());
    QCOMPARE(nom, marqueur);
    // 27 is the 7 characters of "OnlyOne" plus the 20 kept from the title.
    QVERIFY(nom.size() <= 27);
}

void TestOnlyOne::leNomDeSessionNeGardeQueDesCaracteresSurs_data()
{
    QTest::addColumn<QByteArray>("wayland");
    QTest::addColumn<QByteArray>("x11");
    QTest::addColumn<QString>("session");
    // WAYLAND_DISPLAY wins over DISPLAY when both are set; any character outside [A-Za-z0-9._-]
    // becomes "_", so "/run/user/1000/w 0" gives "_run_user_1000_w_0"; with neither set the
    // session is "sans-affichage".
    QTest::newRow("X") << QByteArray() << QByteArray(":99") << "_99";
    QTest::newRow("X distant") << QByteArray() << QByteArray("hote:10.0") << "hote_10.0";
    QTest::newRow("Wayland l'emporte") << QByteArray("wayland-1") << QByteArray(":0") << "wayland-1";
    QTest::newRow("chemin de socket") << QByteArray("/run/user/1000/w 0") << QByteArray() << "_run_user_1000_w_0";
    QTest::newRow("sans affichage") << QByteArray() << QByteArray() << "sans-affichage";
}

void TestOnlyOne::leNomDeSessionNeGardeQueDesCaracteresSurs()
{
    QFETCH(QByteArray, wayland);
    QFETCH(QByteArray, x11);
    QFETCH(QString, session);
    const QByteArray waylandAvant = qgetenv("WAYLAND_DISPLAY");
    const QByteArray x11Avant = qgetenv("DISPLAY");
    qputenv("WAYLAND_DISPLAY", wayland);
    qputenv("DISPLAY", x11);
    AtomName = QStringLiteral("OnlyOneJeu du pendu");
    const QString nom = TOnlyOne::NomDeSession();
    // Restored before any check, because a failing QCOMPARE returns at once and would leave the
    // suite's own session variables changed.
    qputenv("WAYLAND_DISPLAY", waylandAvant);
    qputenv("DISPLAY", x11Avant);

    // The space inside AtomName is replaced as well, and "-u" with the effective uid comes before
    // the session.
    QCOMPARE(nom, QStringLiteral("OnlyOneJeu_du_pendu-u%1-%2").arg(::geteuid()).arg(session));
    QVERIFY(QRegularExpression(QStringLiteral("^[A-Za-z0-9._-]+$")).match(nom).hasMatch());
}

void TestOnlyOne::uneSecondeGardeDuMemeProcessusEstRefuseeJusquALaFinDeLaPremiere()
{
    // Even within one process a second guard is refused, and its destruction leaves the first
    // one's marker in place.
    auto premiere = std::make_unique<TOnlyOne>(nullptr);
    QVERIFY(!premiere->AutreInstance());
    {
        TOnlyOne seconde(nullptr);
        QVERIFY(seconde.AutreInstance());
    }
    // The second one's end leaves the first one's marker in place.
    QVERIFY(TOnlyOne(nullptr).AutreInstance());
    premiere.reset();
    // The first guard's destruction released the marker, so a new guard wins.
    QVERIFY(!TOnlyOne(nullptr).AutreInstance());
}

void TestOnlyOne::unTitreDifferentEstUneAutreApplication()
{
    TOnlyOne premiere(nullptr);
    // Changed after premiere exists, so autre derives another marker; its lock file is removed at
    // once, since cleanup removes only the file for titre_.
    QGuiApplication::setApplicationDisplayName(titre_ + QStringLiteral(" bis"));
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
    tuee.lancer(titre_);
    tuee.partir();
    QCOMPARE(tuee.reponse(), QByteArray("premiere"));
    // The helper holds the marker from another process, so a guard here is refused.
    QVERIFY(TOnlyOne(nullptr).AutreInstance());

    ::kill(static_cast<pid_t>(tuee.processus->processId()), SIGKILL);
    QVERIFY(tuee.processus->waitForFinished(10000));
    QVERIFY(QFile::exists(TOnlyOne::CheminDuVerrou()));  // the file stays; the lock died with its owner
    // The file is still there, yet the new guard wins: what counts is the lock held on the file,
    // not the file's presence.
    QVERIFY(!TOnlyOne(nullptr).AutreInstance());
}

void TestOnlyOne::uneInstanceLanceeApresCoupEstRefuseeEtSeTermineSeule()
{
    TOnlyOne premiere(nullptr);
    for (int essai = 0; essai < 2; ++essai) {  // the third start is turned away like the second
        Aide seconde;
        seconde.lancer(titre_);
        seconde.partir();
        QCOMPARE(seconde.reponse(), QByteArray("autre"));
        // garde_aide returns 0 at once after answering "autre", so a refused helper must be gone
        // within 3 s.
        QVERIFY(seconde.termineSeul(3000));
    }
    QVERIFY(!premiere.AutreInstance());
}

void TestOnlyOne::desDemarragesSimultanesNeLaissentQuUnGagnant()
{
    constexpr int nombre = 8;
    // All eight wait for "go" before any of them gets it, so their guards are created close
    // together.
    std::vector<Aide> aides(nombre);
    for (Aide& aide : aides)
        aide.lancer(titre_);
    for (Aide& aide : aides)
        aide.partir();
    int premieres = 0;
    int autres = 0;
    for (Aide& aide : aides) {
        const QByteArray reponse = aide.reponse();
        // A helper that answered "premiere" keeps running until its Aide is destroyed and closes
        // its input.
        premieres += reponse == "premiere";
        if (reponse == "autre") {
            ++autres;
            QVERIFY(aide.termineSeul(3000));
        }
    }
    // An empty answer from a helper that timed out counts as neither, so one of these comparisons
    // fails.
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
    // Maximised before being shown, so the check at the end can tell that restoring from minimised
    // brought back WindowMaximized.
    fenetre.setWindowState(Qt::WindowMaximized);
    fenetre.show();
    if (reduite)
        fenetre.setWindowState(fenetre.windowState() | Qt::WindowMinimized);
    QCOMPARE(fenetre.isMinimized(), reduite);
    // Set up before the helper starts, so the emission caused by its call cannot be missed.
    QSignalSpy appel(garde, &TOnlyOne::PremierPlanDemande);

    Aide seconde;
    seconde.lancer(titre_);
    seconde.partir();
    QCOMPARE(seconde.reponse(), QByteArray("autre"));
    // wait runs the event loop for up to 5 s, which lets the guard receive the call.
    QVERIFY(appel.wait(5000));
    // One helper's call emits the signal exactly once.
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
    // The box, the last ApplicationModal window shown, is the active modal widget.
    QCOMPARE(QApplication::activeModalWidget(), &boite);

    QStringList leves;
    // Records the objectName of each watched window on every ZOrderChange, in order; returning
    // false lets the event still reach the window.
    struct Releve : QObject {
        QStringList* leves = nullptr;
        bool eventFilter(QObject* objet, QEvent* evenement) override
        {
            if (evenement->type() == QEvent::ZOrderChange)
                leves->append(objet->objectName());
            return false;
        }
    } releve;
    releve.leves = &leves;
    fond.setObjectName(QStringLiteral("fond"));
    dialogue.setObjectName(QStringLiteral("dialogue"));
    boite.setObjectName(QStringLiteral("boite"));
    // Installed only after all three are shown, so raises caused by showing them are not recorded.
    for (QWidget* fenetre : {&fond, static_cast<QWidget*>(&dialogue), static_cast<QWidget*>(&boite)})
        fenetre->installEventFilter(&releve);
    QSignalSpy appel(garde, &TOnlyOne::PremierPlanDemande);

    Aide seconde;
    seconde.lancer(titre_);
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
    // Started while premiere holds the lock; had sleep inherited the lock, the marker would
    // outlive premiere for as long as sleep runs.
    QVERIFY(QProcess::startDetached(QStringLiteral("sleep"), {QStringLiteral("30")}, QString(), &pid));
    aTuer_.push_back(pid);
    premiere.reset();
    // A new guard wins although sleep is still running.
    QVERIFY(!TOnlyOne(nullptr).AutreInstance());
}

void TestOnlyOne::unLienSymboliqueALaPlaceDuVerrouNEstPasSuivi()
{
    // Built as the guard builds it, from at most 20 characters of the title, so CheminDuVerrou
    // gives the path the guard itself will use.
    AtomName = QStringLiteral("OnlyOne") + titre_.left(20);
    const QString verrou = TOnlyOne::CheminDuVerrou();
    QTemporaryDir dossier;
    QVERIFY(dossier.isValid());
    const QString cible = dossier.filePath(QStringLiteral("cible"));
    QFile::remove(verrou);
    // A symbolic link at the lock path, pointing at a file that does not exist yet inside the
    // temporary folder.
    QVERIFY(QFile::link(cible, verrou));

    {
        TOnlyOne garde(nullptr);
        QVERIFY(!garde.AutreInstance());  // runs, without a marker
    }
    // Read before the link is removed; the link is removed before the check so a failure does not
    // leave it behind.
    const bool cibleCreee = QFile::exists(cible);
    QFile::remove(verrou);
    QVERIFY(!cibleCreee);
}

QTEST_MAIN(TestOnlyOne)
#include "test_onlyone.moc"

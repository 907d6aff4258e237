// Starting without a display: which environments are turned away before Qt starts, and what the
// player reads then; the names of one display.

#include "Affichage.h"

#include <QTest>

#include <map>

// Calls the functions of Affichage.h with the environment given as a lookup function and the
// display probes as callbacks, so no display is contacted; QTEST_APPLESS_MAIN runs the tests
// without a QApplication.
class TestAffichage : public QObject {
    Q_OBJECT
private slots:
    void affichageManquant_data();
    void affichageManquant();
    void affichageInjoignable_data();
    void affichageInjoignable();
    void unAffichageXAUnSeulNom_data();
    void unAffichageXAUnSeulNom();
    void unSocketWaylandAUnSeulChemin_data();
    void unSocketWaylandAUnSeulChemin();
};

// refuse true means AffichageManquant returns a message: with nothing set, or with xcb requested
// without DISPLAY, even when a Wayland name is present and even when xcb comes first in
// "xcb;wayland".
void TestAffichage::affichageManquant_data()
{
    QTest::addColumn<QString>("plateforme");
    QTest::addColumn<QString>("x11");
    QTest::addColumn<QString>("wayland");
    QTest::addColumn<bool>("refuse");
    QTest::newRow("rien du tout") << "" << "" << "" << true;
    QTest::newRow("X") << "" << ":0" << "" << false;
    QTest::newRow("Wayland") << "" << "" << "wayland-0" << false;
    QTest::newRow("xcb demandé sans X") << "xcb" << "" << "wayland-0" << true;
    QTest::newRow("xcb puis wayland, sans X") << "xcb;wayland" << "" << "wayland-0" << true;
    QTest::newRow("xcb avec X") << "xcb" << ":1" << "" << false;
    // Qt's own platforms need no desktop; Wayland finds its default socket by itself.
    QTest::newRow("offscreen") << "offscreen" << "" << "" << false;
    QTest::newRow("wayland demandé") << "wayland" << "" << "" << false;
}

void TestAffichage::affichageManquant()
{
    QFETCH(QString, plateforme);
    QFETCH(QString, x11);
    QFETCH(QString, wayland);
    QFETCH(bool, refuse);
    // A missing key and an empty value both read as an empty string, so unset and empty look alike
    // to the function.
    const std::map<std::string, std::string> env = {
        {"QT_QPA_PLATFORM", plateforme.toStdString()},
        {"DISPLAY", x11.toStdString()},
        {"WAYLAND_DISPLAY", wayland.toStdString()},
    };
    const auto message = AffichageManquant([&](const char* nom) {
        const auto it = env.find(nom);
        return it == env.end() ? std::string() : it->second;
    });
    QCOMPARE(message.has_value(), refuse);
    if (message) {
        // Both the French and the English texts are present, and the substring "einstall", found
        // in both "Reinstall" and "reinstall", appears nowhere.
        QVERIFY(message->find("aucun affichage graphique") != std::string::npos);
        QVERIFY(message->find("no graphical display") != std::string::npos);
        QVERIFY(message->find("einstall") == std::string::npos);
    }
}

// xRepond and waylandRepond are what the probes answer. A DISPLAY with a trailing blank or a
// number past 32 bits is refused although the X probe says yes; X silent with Wayland answering
// gives "wayland", the reverse gives "xcb".
void TestAffichage::affichageInjoignable_data()
{
    QTest::addColumn<QString>("plateforme");
    QTest::addColumn<QString>("x11");
    QTest::addColumn<QString>("wayland");
    QTest::addColumn<bool>("xRepond");
    QTest::addColumn<bool>("waylandRepond");
    // What to ask Qt for; "refus" for the game's own message.
    QTest::addColumn<QString>("choix");
    QTest::newRow("X qui repond") << "" << ":0" << "" << true << false << "";
    QTest::newRow("blanc apres le numero") << "" << ":141 " << "" << true << false << "refus";
    QTest::newRow("aucun serveur sur ce numero") << "" << ":99" << "" << false << false << "refus";
    QTest::newRow("xcb, aucun serveur") << "xcb" << ":99" << "" << false << false << "refus";
    QTest::newRow("numero au-dela d'un int") << "" << ":4294967437" << "" << true << false << "refus";
    QTest::newRow("X muet, Wayland repond") << "" << ":99" << "wayland-0" << false << true << "wayland";
    QTest::newRow("Wayland muet, X repond") << "" << ":0" << "absent" << true << false << "xcb";
    QTest::newRow("les deux repondent: Qt choisit") << "" << ":0" << "wayland-0" << true << true << "";
    QTest::newRow("Wayland sans socket, sans X") << "" << "" << "absent" << false << false << "refus";
    QTest::newRow("wayland demande, sans socket") << "wayland" << ":0" << "absent" << true << false << "refus";
    // Both platforms are requested and the second answers, so nothing is chosen and Qt picks among
    // them; offscreen below needs no probe to answer.
    QTest::newRow("xcb puis wayland: le second repond") << "xcb;wayland" << ":99" << "wayland-0" << false << true << "";
    QTest::newRow("offscreen: rien a joindre") << "offscreen" << ":99" << "" << false << false << "";
}

void TestAffichage::affichageInjoignable()
{
    QFETCH(QString, plateforme);
    QFETCH(QString, x11);
    QFETCH(QString, wayland);
    QFETCH(bool, xRepond);
    QFETCH(bool, waylandRepond);
    QFETCH(QString, choix);
    const std::map<std::string, std::string> env = {
        {"QT_QPA_PLATFORM", plateforme.toStdString()},
        {"DISPLAY", x11.toStdString()},
        {"WAYLAND_DISPLAY", wayland.toStdString()},
        {"XDG_RUNTIME_DIR", "/run/user/1000"},
    };
    // Logs each probe call as "x11 ADDRESS;" or "wayland ADDRESS;", in call order, for the address
    // check at the end.
    std::string joint;
    Sondes sondes;
    // Each probe gives its row's fixed answer, whatever address it is asked about.
    sondes.x11 = [&](const std::string& adresse) {
        joint += "x11 " + adresse + ";";
        return xRepond;
    };
    sondes.wayland = [&](const std::string& adresse) {
        joint += "wayland " + adresse + ";";
        return waylandRepond;
    };
    const Demarrage demarrage = PreparerAffichage(
        [&](const char* nom) {
            const auto it = env.find(nom);
            return it == env.end() ? std::string() : it->second;
        },
        sondes);
    // A refusal reads as "refus", otherwise the chosen platform, where empty means left to Qt.
    QCOMPARE(QString::fromStdString(demarrage.message ? "refus" : demarrage.plateforme), choix);
    if (demarrage.message) {
        const std::string& message = *demarrage.message;
        const auto anglais = message.find("Jeu du pendu: cannot open");
        // rfind with position 0 checks that the message starts with the French text; the English
        // text must follow somewhere and the message must end with a newline.
        QVERIFY2(message.rfind("Jeu du pendu : impossible d'ouvrir", 0) == 0, message.c_str());
        QVERIFY2(anglais != std::string::npos && message.back() == '\n', message.c_str());
        QVERIFY(message.find("einstall") == std::string::npos);
    }
    // The socket is looked for where libwayland looks.
    if (joint.find("wayland ") != std::string::npos)
        QVERIFY2(joint.find("wayland /run/user/1000/" + wayland.toStdString() + ";") != std::string::npos, joint.c_str());
}

// The empty host, "unix", "localhost" in any case, loopback IPv4 and IPv6 addresses, and
// "machine-7" in any case all read as this machine, ":141". Leading zeros and the screen are
// dropped, and a remote host is lowercased, so "tcp/Hote:0141.1" gives "hote:141".
void TestAffichage::unAffichageXAUnSeulNom_data()
{
    QTest::addColumn<QString>("nom");
    // "hote:numero", the host empty for this machine; "refus" for a name no display has.
    QTest::addColumn<QString>("lu");
    QTest::newRow(":141") << ":141" << ":141";
    QTest::newRow(":141.0, ecran") << ":141.0" << ":141";
    QTest::newRow(":141.2, autre ecran") << ":141.2" << ":141";
    QTest::newRow(":0141") << ":0141" << ":141";
    QTest::newRow("unix:141") << "unix:141" << ":141";
    QTest::newRow("unix/:141") << "unix/:141" << ":141";
    QTest::newRow("unix/unix:141") << "unix/unix:141" << ":141";
    QTest::newRow("localhost:141") << "localhost:141" << ":141";
    QTest::newRow("LocalHost:141.0") << "LocalHost:141.0" << ":141";
    QTest::newRow("tcp/localhost:141") << "tcp/localhost:141" << ":141";
    QTest::newRow("inet6/[::1]:141") << "inet6/[::1]:141" << ":141";
    QTest::newRow("127.0.0.1:141") << "127.0.0.1:141" << ":141";
    QTest::newRow("127.1.2.3:141") << "127.1.2.3:141" << ":141";
    QTest::newRow("::1:141") << "::1:141" << ":141";
    QTest::newRow("::ffff:127.0.0.1:141") << "::ffff:127.0.0.1:141" << ":141";
    QTest::newRow("nom de la machine") << "machine-7:141" << ":141";
    QTest::newRow("nom de la machine en capitales") << "MACHINE-7:141" << ":141";
    QTest::newRow("tcp/nom de la machine") << "tcp/machine-7:141" << ":141";
    QTest::newRow("machine distante") << "hote:141" << "hote:141";
    QTest::newRow("machine distante, zeros") << "tcp/Hote:0141.1" << "hote:141";
    QTest::newRow("adresse distante") << "10.0.0.2:141" << "10.0.0.2:141";
    QTest::newRow("plus grand int") << ":2147483647" << ":2147483647";
    // Numbers past 2147483647 are refused, as are blanks, a sign, a missing number or colon, a
    // screen that is not digits, and a path.
    QTest::newRow("au-dela d'un int") << ":2147483648" << "refus";
    QTest::newRow("coupe a 32 bits par libxcb") << ":4294967437" << "refus";
    QTest::newRow("blanc final") << ":141 " << "refus";
    QTest::newRow("blanc initial") << ": 141" << "refus";
    QTest::newRow("signe") << ":+141" << "refus";
    QTest::newRow("sans numero") << "localhost:" << "refus";
    QTest::newRow("sans deux-points") << "141" << "refus";
    QTest::newRow("ecran qui n'en est pas un") << ":141.x" << "refus";
    QTest::newRow("chemin") << "/tmp/.X11-unix/X141" << "refus";
}

void TestAffichage::unAffichageXAUnSeulNom()
{
    QFETCH(QString, nom);
    QFETCH(QString, lu);
    const std::optional<AffichageX> affichage = LireAffichageX(nom.toStdString(), "machine-7.exemple.fr");
    // A local display prints with an empty host, e.g. ":141".
    const QString obtenu = affichage ? QString::fromStdString(affichage->hote) + u':' + QString::number(affichage->numero)
                                     : QStringLiteral("refus");
    QCOMPARE(obtenu, lu);
}

void TestAffichage::unSocketWaylandAUnSeulChemin_data()
{
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QString>("execution");
    QTest::addColumn<QString>("chemin");
    // A bare name is joined to the runtime folder, while an absolute one ignores it (the "/tmp"
    // row); "//", "/./", a leading "./" and a trailing "/" are folded away, and an empty name
    // stands for "wayland-0".
    QTest::newRow("nom nu") << "wayland-1" << "/run/user/1000" << "/run/user/1000/wayland-1";
    QTest::newRow("chemin absolu") << "/run/user/1000/wayland-1" << "" << "/run/user/1000/wayland-1";
    QTest::newRow("./nom") << "./wayland-1" << "/run/user/1000" << "/run/user/1000/wayland-1";
    QTest::newRow("// dans le chemin") << "/run/user//1000///wayland-1" << "/tmp" << "/run/user/1000/wayland-1";
    QTest::newRow("dossier finissant par /") << "wayland-1" << "/run/user/1000/" << "/run/user/1000/wayland-1";
    QTest::newRow("/./ dans le chemin") << "/run/./user/1000/./wayland-1" << "" << "/run/user/1000/wayland-1";
    QTest::newRow("vide: wayland-0") << "" << "/run/user/1000" << "/run/user/1000/wayland-0";
    QTest::newRow("sous-dossier") << "sous/wayland-1" << "/run/user/1000" << "/run/user/1000/sous/wayland-1";
}

void TestAffichage::unSocketWaylandAUnSeulChemin()
{
    QFETCH(QString, nom);
    QFETCH(QString, execution);
    QFETCH(QString, chemin);
    // Each row's name must give exactly the one expected path.
    QCOMPARE(QString::fromStdString(SocketWayland(nom.toStdString(), execution.toStdString())), chemin);
}

QTEST_APPLESS_MAIN(TestAffichage)
#include "tst_affichage.moc"

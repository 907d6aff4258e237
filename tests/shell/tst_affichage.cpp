// Starting without a display: which environments are turned away before Qt starts, and what the
// player reads then.

#include "Affichage.h"

#include <QTest>

#include <map>

class TestAffichage : public QObject {
    Q_OBJECT
private slots:
    void affichageManquant_data();
    void affichageManquant();
};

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
        QVERIFY(message->find("aucun affichage graphique") != std::string::npos);
        QVERIFY(message->find("no graphical display") != std::string::npos);
        QVERIFY(message->find("einstall") == std::string::npos);
    }
}

QTEST_APPLESS_MAIN(TestAffichage)
#include "tst_affichage.moc"

// The desktop's beep where no sound server answers: Qt's beep instead, once per beep, on the
// application's thread, with nothing shown to the player, and nothing left behind once the owner is gone.

#include "BipBureau.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

class TestBipBureau : public QObject {
    Q_OBJECT

private slots:
    void init();
    void sansServeurLeBipDeQtSonneChaqueFois_data();
    void sansServeurLeBipDeQtSonneChaqueFois();
    void leBipDeQtNeSonnePlusQuandLeProprietaireEstParti();

private:
    QTemporaryDir m_dossier;
};

void TestBipBureau::init()
{
    QVERIFY(m_dossier.isValid());
    // Only the sound server named here, never a sound card of the machine running the tests.
    qputenv("CANBERRA_DRIVER", "pulse");
    qputenv("PULSE_SERVER", QFile::encodeName(QStringLiteral("unix:") + m_dossier.filePath(QStringLiteral("aucune"))));
}

void TestBipBureau::sansServeurLeBipDeQtSonneChaqueFois_data()
{
    QTest::addColumn<QString>("serveur");
    QTest::addColumn<int>("bips");

    QTest::newRow("aucune prise, un bip") << QStringLiteral("aucune") << 1;
    QTest::newRow("aucune prise, trois bips") << QStringLiteral("aucune") << 3;
    QTest::newRow("un fichier ordinaire") << QStringLiteral("fichier") << 2;
}

void TestBipBureau::sansServeurLeBipDeQtSonneChaqueFois()
{
    QFETCH(QString, serveur);
    QFETCH(int, bips);

    QFile fichier(m_dossier.filePath(QStringLiteral("fichier")));
    QVERIFY(fichier.open(QIODevice::WriteOnly));
    fichier.close();
    qputenv("PULSE_SERVER", QFile::encodeName(QStringLiteral("unix:") + m_dossier.filePath(serveur)));

    int secours = 0;
    bool horsDuFilPrincipal = false;
    BipBureau bip([&] {
        ++secours;
        horsDuFilPrincipal = horsDuFilPrincipal || QThread::currentThread() != qApp->thread();
    });
    for (int i = 0; i < bips; ++i)
        bip.Sonner();
    QTRY_COMPARE_WITH_TIMEOUT(secours, bips, 10000);
    // Late extra beeps would show up here.
    QTest::qWait(300);
    QCOMPARE(secours, bips);
    QVERIFY(!horsDuFilPrincipal);
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

void TestBipBureau::leBipDeQtNeSonnePlusQuandLeProprietaireEstParti()
{
    int secours = 0;
    {
        BipBureau bip([&] { ++secours; });
        bip.Sonner();
        // Leave the sound thread time to fail and send its fallback, without running it.
        QThread::msleep(2000);
    }
    QTest::qWait(300);
    QCOMPARE(secours, 0);
}

QTEST_MAIN(TestBipBureau)
#include "tst_bipbureau.moc"

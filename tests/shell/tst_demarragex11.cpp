// The launcher's start-up id: its time, and the message that ends the start, for ids as launchers
// write them and as no launcher would.

#include "DemarrageX11.h"

#include <QTest>

// Checks two functions through Qt's data-driven tests: HeureDuLanceur reads the time from a
// launcher's start-up id, and MessageDeFinDeDemarrage builds the "remove: ID=" message for an id.
// Each _data method fills a table of rows. The slot of the same name then runs once per row,
// fetching the columns by name and comparing them with what the function returns. The rows show
// that the time after the last "_TIME" counts only if it is one to ten plain digits that run to
// the id's end, is not zero, and fits in 32 unsigned bits.
class TestDemarrageX11 : public QObject {
    Q_OBJECT
private slots:
    void heureDuLanceur_data();
    void heureDuLanceur();
    void messageDeFin_data();
    void messageDeFin();
};

void TestDemarrageX11::heureDuLanceur_data()
{
    QTest::addColumn<QByteArray>("id");
    QTest::addColumn<qint64>("heure");  // -1 for none
    QTest::newRow("GLib") << QByteArray("gnome-shell/Jeu du pendu/1234-0-hote_TIME52210") << qint64(52210);
    QTest::newRow("KDE") << QByteArray("hote;1702900000;123456;4321_TIME3141592") << qint64(3141592);
    // Only the text after the last "_TIME" is read, so here 34 wins over 12.
    QTest::newRow("le dernier _TIME compte") << QByteArray("a_TIME12_TIME34") << qint64(34);
    QTest::newRow("plus grande heure") << QByteArray("a_TIME4294967295") << qint64(4294967295);
    // 4294967296 is one past the largest 32-bit unsigned value, so the id yields no time at all.
    QTest::newRow("au-dela d'une heure X") << QByteArray("a_TIME4294967296") << qint64(-1);
    // The value is only 1, yet eleven digits are refused because of the count alone.
    QTest::newRow("onze chiffres") << QByteArray("a_TIME00000000001") << qint64(-1);
    QTest::newRow("zero") << QByteArray("a_TIME0") << qint64(-1);
    QTest::newRow("sans chiffres") << QByteArray("a_TIME") << qint64(-1);
    QTest::newRow("suivi d'autre chose") << QByteArray("a_TIME12x") << qint64(-1);
    QTest::newRow("signe") << QByteArray("a_TIME-12") << qint64(-1);
    QTest::newRow("sans _TIME") << QByteArray("abc-123") << qint64(-1);
    QTest::newRow("vide") << QByteArray() << qint64(-1);
}

void TestDemarrageX11::heureDuLanceur()
{
    QFETCH(QByteArray, id);
    QFETCH(qint64, heure);
    const std::optional<std::uint32_t> lue = HeureDuLanceur(id);
    // A -1 in the table means no time, so presence is compared first and the value only when there
    // is one.
    QCOMPARE(lue.has_value(), heure >= 0);
    if (lue)
        QCOMPARE(qint64(*lue), heure);
}

void TestDemarrageX11::messageDeFin_data()
{
    QTest::addColumn<QByteArray>("id");
    QTest::addColumn<QByteArray>("message");
    QTest::newRow("simple") << QByteArray("pendu-1_TIME9") << QByteArray("remove: ID=pendu-1_TIME9");
    // An id with a quote or a backslash comes out in double quotes, with each of those characters
    // escaped by a backslash; a plain id stays bare.
    QTest::newRow("guillemets") << QByteArray("a\"b") << QByteArray("remove: ID=\"a\\\"b\"");
    QTest::newRow("oblique inverse") << QByteArray("a\\b") << QByteArray("remove: ID=\"a\\\\b\"");
    // Read unquoted, a final backslash would take the message's end with it.
    QTest::newRow("oblique inverse finale") << QByteArray("a\\") << QByteArray("remove: ID=\"a\\\\\"");
}

void TestDemarrageX11::messageDeFin()
{
    QFETCH(QByteArray, id);
    QFETCH(QByteArray, message);
    QCOMPARE(MessageDeFinDeDemarrage(id), message);
}

QTEST_APPLESS_MAIN(TestDemarrageX11)
#include "tst_demarragex11.moc"

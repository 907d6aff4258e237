// The level slide bar as a screen reader meets it: a slider with its range and value, settable.
// (Its value announcements need a live accessibility bridge: the end-to-end check listens for them.)

#include "SlideBar.h"

#include <QAccessible>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// A bar set up as the game's level bar.
std::unique_ptr<TSlideBar> barreDeNiveau()
{
    // Each call builds a fresh bar, so no test row inherits another row's position or signal
    // connections. With max 3 and three labels, the row data expects position N to read as the Nth
    // label and the range to start at 1.
    auto barre = std::make_unique<TSlideBar>();
    barre->resize(90, 15);
    barre->setMax(3);
    barre->setLabels({QStringLiteral("Niveau 1"), QStringLiteral("Niveau 2"), QStringLiteral("Niveau 3")});
    barre->setAccessibleName(QStringLiteral("Niveau"));
    return barre;
}

QAccessibleValueInterface* valeurDe(QAccessibleInterface* a)
{
    // Returns null when Qt has no accessible interface for the widget. The QVERIFY at 63 then
    // reports the missing interface as a failure instead of crashing.
    return a ? a->valueInterface() : nullptr;
}

}  // namespace

class TestSlideBarAccessible : public QObject {
    Q_OBJECT
private slots:
    void isASliderFromMinToMax_data();
    void isASliderFromMinToMax();
    void settingTheValueMovesTheBarAsAPlayerWould_data();
    void settingTheValueMovesTheBarAsAPlayerWould();
};

void TestSlideBarAccessible::isASliderFromMinToMax_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("lu");
    // Each row pairs a bar position with the label a screen reader must read as the value at that
    // position.
    QTest::newRow("niveau 1") << 1 << QStringLiteral("Niveau 1");
    QTest::newRow("niveau 2") << 2 << QStringLiteral("Niveau 2");
    QTest::newRow("niveau 3") << 3 << QStringLiteral("Niveau 3");
}

void TestSlideBarAccessible::isASliderFromMinToMax()
{
    QFETCH(int, position);
    QFETCH(QString, lu);
    const auto barre = barreDeNiveau();
    barre->setPosition(position);
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(barre.get());
    QVERIFY(a);
    QCOMPARE(a->role(), QAccessible::Slider);
    QCOMPARE(a->text(QAccessible::Name), QStringLiteral("Niveau"));
    QCOMPARE(a->text(QAccessible::Value), lu);
    QAccessibleValueInterface* v = valeurDe(a);
    QVERIFY(v);
    // The range is expected to be 1 to 3, matching setMax(3) and the three labels, with one-step
    // moves.
    QCOMPARE(v->minimumValue().toInt(), 1);
    QCOMPARE(v->maximumValue().toInt(), 3);
    QCOMPARE(v->currentValue().toInt(), position);
    QCOMPARE(v->minimumStepSize().toInt(), 1);
    // The bar must accept focus, or a keyboard or reader user could never reach it.
    QVERIFY(a->state().focusable);
}

void TestSlideBarAccessible::settingTheValueMovesTheBarAsAPlayerWould_data()
{
    QTest::addColumn<int>("depart");
    QTest::addColumn<QVariant>("demande");
    QTest::addColumn<int>("arrivee");
    QTest::addColumn<int>("changements");  // changed() raised
    // Columns: start position, value the reader asks for, position expected after the request, and
    // how many changed() signals it raises.
    QTest::newRow("un cran") << 1 << QVariant(2) << 2 << 1;
    QTest::newRow("au bout") << 1 << QVariant(3.0) << 3 << 1;
    // A request of 2.6 must land on 3, the nearest position. Truncating it would give 2.
    QTest::newRow("le plus proche") << 1 << QVariant(2.6) << 3 << 1;
    // Out-of-range requests are clamped: 0 goes to the minimum 1, and 1e12 goes to the maximum 3.
    QTest::newRow("sous le minimum") << 2 << QVariant(0) << 1 << 1;
    QTest::newRow("au-dela du maximum") << 2 << QVariant(1e12) << 3 << 1;
    // Asking for the current position still raises changed() once, just as the other accepted
    // requests do.
    QTest::newRow("la meme valeur") << 2 << QVariant(2) << 2 << 1;
    // A request that is not a number, or is NaN, leaves the position as it was and raises no
    // signal.
    QTest::newRow("pas un nombre") << 2 << QVariant(QStringLiteral("trois")) << 2 << 0;
    QTest::newRow("NaN") << 2 << QVariant(qQNaN()) << 2 << 0;
}

void TestSlideBarAccessible::settingTheValueMovesTheBarAsAPlayerWould()
{
    QFETCH(int, depart);
    QFETCH(QVariant, demande);
    QFETCH(int, arrivee);
    QFETCH(int, changements);
    const auto barre = barreDeNiveau();
    barre->setPosition(depart);
    // The reference bar is set directly to the expected position. Comparing thumb rectangles at
    // 103 checks that the accessible path places the thumb exactly where a direct setPosition
    // would.
    const auto temoin = barreDeNiveau();
    temoin->setPosition(arrivee);
    // The spy is attached after the starting setPosition, so only the accessible request is
    // counted.
    QSignalSpy change(barre.get(), &TSlideBar::changed);

    valeurDe(QAccessible::queryAccessibleInterface(barre.get()))->setCurrentValue(demande);

    QCOMPARE(barre->Position(), arrivee);
    QCOMPARE(change.count(), changements);
    QCOMPARE(barre->ThumbRect(), temoin->ThumbRect());
}

QTEST_MAIN(TestSlideBarAccessible)
#include "tst_slidebaraccessible.moc"

// TBevel: a 1-px box whose top and left edges take one colour and bottom and right the other,
// with the inside left untouched.
#include "Bevel.h"

#include <QtTest>

// Lets QTest data columns hold a bevel style; edges_data and edges could not carry it otherwise.
Q_DECLARE_METATYPE(TBevel::TBevelStyle)

class TestBevel : public QObject {
    Q_OBJECT
private slots:
    void edges_data();
    void edges();
};

void TestBevel::edges_data()
{
    QTest::addColumn<TBevel::TBevelStyle>("style");
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<QColor>("couleur");

    const QColor ombre(128, 128, 128);
    const QColor clair(255, 255, 255);
    const QColor sol(0, 160, 0);
    struct Cas {
        const char* nom;
        QPoint point;
        QColor creux;  // lowered
    };
    // A 6 x 5 bevel.
    const Cas cas[] = {
        {"top-left", {0, 0}, ombre},   {"top side", {3, 0}, ombre},     {"left side", {0, 2}, ombre},
        {"top-right", {5, 0}, clair},  {"right side", {5, 2}, clair},   {"bottom-left", {0, 4}, clair},
        {"bottom side", {3, 4}, clair}, {"bottom-right", {5, 4}, clair}, {"inside", {2, 2}, sol},
    };
    for (const Cas& c : cas) {
        QTest::addRow("lowered %s", c.nom) << TBevel::bsLowered << c.point << c.creux;
        // Raising swaps the two edge colours and leaves the inside alone: top-left is grey when
        // lowered and so white when raised, while "inside" stays green either way.
        const QColor leve = c.creux == ombre ? clair : (c.creux == clair ? ombre : sol);
        QTest::addRow("raised %s", c.nom) << TBevel::bsRaised << c.point << leve;
    }
}

void TestBevel::edges()
{
    QFETCH(TBevel::TBevelStyle, style);
    QFETCH(QPoint, point);
    QFETCH(QColor, couleur);

    QWidget parent;
    parent.resize(10, 10);
    auto* bevel = new TBevel(&parent);
    // A new bevel starts lowered, so the lowered rows also check the default.
    QCOMPARE(bevel->Style(), TBevel::bsLowered);
    bevel->setStyle(style);
    // Placed at (2, 3) in the parent, so each case's point is shifted by (2, 3): the bevel's right
    // side x = 5 is image column 7.
    bevel->setGeometry(2, 3, 6, 5);

    QImage image(parent.size(), QImage::Format_RGB32);
    // The same green as the inside's expected colour: render draws the children without the
    // parent's background, so a pixel the bevel leaves untouched reads back as this fill.
    image.fill(QColor(0, 160, 0));
    parent.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    QCOMPARE(QColor(image.pixel(QPoint(2, 3) + point)), couleur);
}

QTEST_MAIN(TestBevel)
#include "tst_bevel.moc"

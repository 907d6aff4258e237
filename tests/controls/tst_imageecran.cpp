// The pictures for the screen: the fine version on a finer screen, drawn at the picture's own size.

#include "ImageEcran.h"

#include <QPixmap>
#include <QTest>

class TestImageEcran : public QObject {
    Q_OBJECT
private slots:
    void versionSelonLEcran_data();
    void versionSelonLEcran();
};

// Each row names a picture file and a device pixel ratio, then gives the pixmap's size in device
// pixels and in logical pixels. At ratio 1.5 the row expects the double-size picture with the
// logical size unchanged, so that pixmap carries ratio 2, not 1.5.
void TestImageEcran::versionSelonLEcran_data()
{
    QTest::addColumn<QString>("image");
    QTest::addColumn<double>("rapport");
    QTest::addColumn<QSize>("pixels");
    QTest::addColumn<QSize>("taille");  // where Qt draws it
    const QSize cartoon(161, 84);
    const QSize tuile(170, 157);
    QTest::newRow("cartoon at 1") << "image1.bmp" << 1.0 << cartoon << cartoon;
    QTest::newRow("cartoon at 2") << "image1.bmp" << 2.0 << cartoon * 2 << cartoon;
    QTest::newRow("cartoon at 1.5: the fine one brought down") << "image1.bmp" << 1.5 << cartoon * 2 << cartoon;
    QTest::newRow("tile at 1") << "fond.bmp" << 1.0 << tuile << tuile;
    QTest::newRow("tile at 2") << "fond.bmp" << 2.0 << tuile * 2 << tuile;
    QTest::newRow("no fine version: the plain one") << "icon32.png" << 2.0 << QSize(32, 32) << QSize(32, 32);
}

void TestImageEcran::versionSelonLEcran()
{
    QFETCH(QString, image);
    QFETCH(double, rapport);
    QFETCH(QSize, pixels);
    QFETCH(QSize, taille);
    // PENDU_SOURCE_DIR is a compile definition, so the pictures are read from the source tree.
    const QPixmap montree = ImageEcran(QStringLiteral(PENDU_SOURCE_DIR "/resources/pictures/") + image, rapport);
    QCOMPARE(montree.size(), pixels);
    // deviceIndependentSize is the pixel size divided by the pixmap's own ratio: 322 x 168 over
    // ratio 2 gives 161 x 84. This line therefore checks the ratio the pixmap carries.
    QCOMPARE(montree.deviceIndependentSize().toSize(), taille);
}

QTEST_MAIN(TestImageEcran)
#include "tst_imageecran.moc"

// The stock glyphs drawn in code: sizes, hard edges, and what each picture is made of.

#include "Glyphes.h"

#include <QImage>
#include <QPixmap>
#include <QSet>
#include <QTest>

namespace {

QImage Image(const QPixmap& glyphe)
{
    return glyphe.toImage().convertToFormat(QImage::Format_ARGB32);
}

QImage Silhouette(const QImage& image)
{
    QImage masque(image.size(), QImage::Format_Mono);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            masque.setPixel(x, y, image.pixelColor(x, y).alpha() != 0 ? 1 : 0);
    return masque;
}

}  // namespace

class TestGlyphes : public QObject {
    Q_OBJECT
private slots:
    void tailleEtBordsFrancs_data();
    void tailleEtBordsFrancs();
    void porteGriseeMemeDessinEnGris();
    void aDeuxLesBiaisSuiventLesPixels_data();
    void aDeuxLesBiaisSuiventLesPixels();
    void pageBlancheAuCoinPlie();
};

void TestGlyphes::tailleEtBordsFrancs_data()
{
    QTest::addColumn<QPixmap>("glyphe");
    QTest::addColumn<QSize>("taille");
    QTest::newRow("porte") << GlypheFermer(true) << QSize(18, 18);
    QTest::newRow("porte grisée") << GlypheFermer(false) << QSize(18, 18);
    QTest::newRow("page") << GlypheFichier() << QSize(16, 15);
    QTest::newRow("porte à 2") << GlypheFermer(true, 2) << QSize(36, 36);
    QTest::newRow("porte grisée à 2") << GlypheFermer(false, 2) << QSize(36, 36);
    QTest::newRow("page à 2") << GlypheFichier(2) << QSize(32, 30);
}

void TestGlyphes::tailleEtBordsFrancs()
{
    QFETCH(QPixmap, glyphe);
    QFETCH(QSize, taille);
    const QImage image = Image(glyphe);
    QCOMPARE(image.size(), taille);
    int opaques = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const int alpha = image.pixelColor(x, y).alpha();
            QVERIFY2(alpha == 0 || alpha == 255, qPrintable(QStringLiteral("(%1, %2)").arg(x).arg(y)));
            opaques += alpha == 255;
        }
    // A picture on a see-through ground: neither empty nor a filled box.
    QVERIFY(opaques > taille.width() * taille.height() / 4);
    QVERIFY(opaques < taille.width() * taille.height());
    QCOMPARE(image.pixelColor(0, 0).alpha(), 0);
}

void TestGlyphes::aDeuxLesBiaisSuiventLesPixels_data()
{
    QTest::addColumn<QPixmap>("simple");
    QTest::addColumn<QPixmap>("fin");
    QTest::newRow("porte") << GlypheFermer(true) << GlypheFermer(true, 2);
    QTest::newRow("page") << GlypheFichier() << GlypheFichier(2);
}

// For a screen at scale 2 the glyph is drawn again on the finer grid, shown at the same size: the
// leaf's and the fold's slanted edges step by one fine pixel, not by 2 x 2 blocks of the plain glyph.
void TestGlyphes::aDeuxLesBiaisSuiventLesPixels()
{
    QFETCH(QPixmap, simple);
    QFETCH(QPixmap, fin);
    QCOMPARE(fin.deviceIndependentSize(), simple.deviceIndependentSize());
    const QImage image = Image(fin);
    int blocsMelanges = 0;
    for (int y = 0; y + 1 < image.height(); y += 2)
        for (int x = 0; x + 1 < image.width(); x += 2) {
            const QRgb p = image.pixel(x, y);
            blocsMelanges += image.pixel(x + 1, y) != p || image.pixel(x, y + 1) != p || image.pixel(x + 1, y + 1) != p;
        }
    QVERIFY2(blocsMelanges > 0, "drawn as 2 x 2 blocks");
}

void TestGlyphes::porteGriseeMemeDessinEnGris()
{
    const QImage active = Image(GlypheFermer(true));
    const QImage grisee = Image(GlypheFermer(false));
    QCOMPARE(Silhouette(grisee), Silhouette(active));
    QSet<QRgb> grisesDistincts;
    for (int y = 0; y < grisee.height(); ++y)
        for (int x = 0; x < grisee.width(); ++x) {
            const QColor c = grisee.pixelColor(x, y);
            if (c.alpha() == 0)
                continue;
            QVERIFY2(c.red() == c.green() && c.green() == c.blue(), qPrintable(c.name()));
            grisesDistincts.insert(c.rgb());
        }
    // Still recognisable: the frame, the doorway and the leaf stay apart.
    QVERIFY(grisesDistincts.size() >= 3);
}

void TestGlyphes::pageBlancheAuCoinPlie()
{
    const QImage page = Image(GlypheFichier());
    const QColor noir(0, 0, 0), blanc(255, 255, 255);
    QCOMPARE(page.pixelColor(7, 7), blanc);    // the page
    QCOMPARE(page.pixelColor(2, 7), noir);     // its left edge
    QCOMPARE(page.pixelColor(7, 14), noir);    // its bottom edge
    QCOMPARE(page.pixelColor(13, 10), noir);   // its right edge, below the fold
    QCOMPARE(page.pixelColor(13, 1).alpha(), 0);  // the corner is folded away...
    QCOMPARE(page.pixelColor(10, 3), QColor(192, 192, 192));  // ...and shows its grey back
}

QTEST_MAIN(TestGlyphes)
#include "tst_glyphes.moc"

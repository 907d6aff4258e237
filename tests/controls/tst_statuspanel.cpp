// The status panel's frame pixels, where its text goes, and its mouse-move report.

#include "StatusPanel.h"

#include <QImage>
#include <QSignalSpy>
#include <QTest>

namespace {

// Expected frame colours from the outside in: a gray top/left and white bottom/right outer line,
// then a dark top/left and light bottom/right inner line.
const QColor kGris(128, 128, 128), kBlanc(255, 255, 255), kSombre(64, 64, 64), kClair(212, 208, 200);
// Pure yellow appears nowhere in the frame or the tested panel colours, so an exact match at 213
// finds only text pixels.
const QColor kTexte(255, 255, 0);

QImage Rendu(TStatusPanel& panneau)
{
    // Converting to RGB32 drops any alpha, so pixelColor compares equal to the opaque constants
    // above.
    return panneau.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

TStatusPanel* NouveauPanneau(QWidget* parent, const QColor& couleur, const QString& texte)
{
    auto* panneau = new TStatusPanel(parent);
    panneau->setGeometry(0, 0, 223, 28);
    panneau->setColor(couleur);
    QFont police(QStringLiteral("Arial"));
    police.setPixelSize(13);
    police.setBold(true);
    // With antialiasing off, every glyph pixel is exactly the WindowText colour, with no blended
    // edges.
    police.setStyleStrategy(QFont::NoAntialias);
    panneau->setFont(police);
    QPalette palette = panneau->palette();
    palette.setColor(QPalette::WindowText, kTexte);
    panneau->setPalette(palette);
    panneau->setText(texte);
    return panneau;
}

}  // namespace

class TestStatusPanel : public QObject {
    Q_OBJECT
private slots:
    void bordEnfonceEtCadreDeSaCouleur_data();
    void bordEnfonceEtCadreDeSaCouleur();
    void texteAGaucheCentreVerticalement();
    void mouvementDeLaSourisSignale();
};

void TestStatusPanel::bordEnfonceEtCadreDeSaCouleur_data()
{
    QTest::addColumn<QColor>("couleur");
    QTest::addColumn<QString>("texte");
    QTest::newRow("orange, texte court") << QColor(206, 103, 0) << QStringLiteral(" Juste : ");
    // A text wider than the panel must not run over the frame.
    QTest::newRow("bleu, texte trop long") << QColor(0, 0, 160) << QStringLiteral("W").repeated(40);
}

void TestStatusPanel::bordEnfonceEtCadreDeSaCouleur()
{
    QFETCH(QColor, couleur);
    QFETCH(QString, texte);
    QWidget parent;
    TStatusPanel* panneau = NouveauPanneau(&parent, couleur, texte);
    QCOMPARE(panneau->Color(), couleur);
    const QImage image = Rendu(*panneau);
    const int w = image.width(), h = image.height();
    QCOMPARE(QSize(w, h), QSize(223, 28));

    const auto pixel = [&image](int x, int y) { return image.pixelColor(x, y); };
    // Outer ring: the top row and left column are gray up to the second-to-last pixel, and the
    // bottom row and right column are white.
    for (int x = 0; x < w - 1; ++x) {
        QCOMPARE(pixel(x, 0), kGris);
        QCOMPARE(pixel(x, h - 1), kBlanc);
    }
    for (int y = 0; y < h - 1; ++y) {
        QCOMPARE(pixel(0, y), kGris);
        QCOMPARE(pixel(w - 1, y), kBlanc);
    }
    QCOMPARE(pixel(w - 1, h - 1), kBlanc);
    QCOMPARE(pixel(w - 1, 0), kBlanc);  // the light lines own the far corners
    QCOMPARE(pixel(0, h - 1), kBlanc);
    // Second ring, one pixel in: dark along the top and left and light along the bottom and right.
    // For a width of 223, x runs from 1 to 220.
    for (int x = 1; x < w - 2; ++x) {
        QCOMPARE(pixel(x, 1), kSombre);
        QCOMPARE(pixel(x, h - 2), kClair);
    }
    for (int y = 1; y < h - 2; ++y) {
        QCOMPARE(pixel(1, y), kSombre);
        QCOMPARE(pixel(w - 2, y), kClair);
    }
    // Third ring, two pixels in, must be the panel's own colour. In the row with 40 W's, this
    // proves the over-long text was clipped before the frame.
    for (int x = 2; x < w - 2; ++x) {
        QCOMPARE(pixel(x, 2), couleur);
        QCOMPARE(pixel(x, h - 3), couleur);
    }
    for (int y = 2; y < h - 2; ++y) {
        QCOMPARE(pixel(2, y), couleur);
        QCOMPARE(pixel(w - 3, y), couleur);
    }
}

void TestStatusPanel::texteAGaucheCentreVerticalement()
{
    QWidget parent;
    TStatusPanel* panneau = NouveauPanneau(&parent, QColor(206, 103, 0), QStringLiteral("H"));
    const QImage image = Rendu(*panneau);
    QRect encre;
    // The union of one-pixel rects around every yellow pixel gives the bounding box of the
    // letter's ink.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == kTexte)
                encre |= QRect(x, y, 1, 1);
    QVERIFY(!encre.isEmpty());
    // Right after the edge and the border (3 px), within a pixel or two for the letter's side bearing.
    QVERIFY2(encre.left() >= 3 && encre.left() <= 5, qPrintable(QString::number(encre.left())));
    // A capital sits on the middle line of a vertically centred text line.
    const double milieuEncre = (encre.top() + encre.bottom()) / 2.0;
    // For a height of 28, the panel's middle line is 13.5, so the ink's middle must fall between
    // 11.5 and 15.5.
    const double milieuPanneau = (image.height() - 1) / 2.0;
    QVERIFY2(qAbs(milieuEncre - milieuPanneau) <= 2.0,
             qPrintable(QStringLiteral("%1 .. %2").arg(encre.top()).arg(encre.bottom())));
}

void TestStatusPanel::mouvementDeLaSourisSignale()
{
    QWidget parent;
    parent.resize(300, 60);
    TStatusPanel* panneau = NouveauPanneau(&parent, QColor(206, 103, 0), QStringLiteral(" Score : "));
    // The panel sits in a larger parent that is shown and exposed, so synthetic mouse moves reach
    // a real window.
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    // Moves without a pressed button reach the widget only when mouse tracking is on. Each of the
    // two moves must then give one signal.
    QVERIFY(panneau->hasMouseTracking());
    QSignalSpy mouvements(panneau, &TStatusPanel::mouseMoved);
    QTest::mouseMove(panneau, QPoint(20, 10));
    QTest::mouseMove(panneau, QPoint(40, 12));
    QCOMPARE(mouvements.count(), 2);
}

QTEST_MAIN(TestStatusPanel)
#include "tst_statuspanel.moc"

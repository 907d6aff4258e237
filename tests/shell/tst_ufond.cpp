// The background window: the tiling grid, the painted pixels, the tile's life, and the game
// dialog shown once, modally.

#include "OnlyOne.h"
#include "UFond.h"

#include <QDialog>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QtTest>

#include <unistd.h>

using Origines = QVector<QPoint>;

class TestUFond : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void lesTuilesPartentDesMultiplesDeLaTuileSansDepasserLeBord_data();
    void lesTuilesPartentDesMultiplesDeLaTuileSansDepasserLeBord();
    void chaquePixelEstCeluiDeLaTuileAuMemeEndroitModuloSaTaille_data();
    void chaquePixelEstCeluiDeLaTuileAuMemeEndroitModuloSaTaille();
    void unePartieRepeinteMontreLaMemeGrille();
    void sansImageLaFenetreEstBlanche();
    void laTuileDuJeuEstCelleDesRessources();
    void laTuileEstLibereeAvantLeMarqueur();
    void laFenetreCouvreLaZoneDeTravailSansCadre();
    void leDialogueEstMontreUneSeuleFoisModalEtCentre();
};

namespace {

// Each pixel tells where it lies in the tile.
QPixmap TuileReperee(QSize taille)
{
    // Red is x and green is y, so for a tile up to 256 pixels each way every pixel differs; for
    // example, pixel (10, 3) is qRgb(10, 3, 109), since 70 + 39 = 109.
    QImage image(taille, QImage::Format_RGB32);
    for (int y = 0; y < taille.height(); ++y)
        for (int x = 0; x < taille.width(); ++x)
            image.setPixel(x, y, qRgb(x, y, (x * 7 + y * 13) & 0xFF));
    return QPixmap::fromImage(image);
}

// With an empty region the whole window is drawn; otherwise the image is the size of the region's
// bounding box, and render maps its top-left to (0, 0).
QImage Rendu(QWidget& fenetre, const QRegion& partie = QRegion())
{
    const QRect zone = partie.isEmpty() ? fenetre.rect() : partie.boundingRect();
    QImage image(zone.size(), QImage::Format_RGB32);
    // The odd fill colour is not white, so a pixel the window leaves unpainted fails the
    // white-window test.
    image.fill(qRgb(1, 2, 3));
    fenetre.render(&image, QPoint(), partie.isEmpty() ? QRegion(fenetre.rect()) : partie);
    return image;
}

// First mismatch between the picture of a window and the tile repeated from the window's origin.
QString EcartAvecLaTuile(const QImage& image, QPoint decalage, const QImage& tuile)
{
    // Reports only the first mismatch, in window coordinates, and gives an empty string when every
    // pixel matches.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            // The offset turns image coordinates into window ones; the tile is then read modulo
            // its size, so tiles start at multiples of the tile from the window's origin.
            const QPoint p = QPoint(x, y) + decalage;
            const QRgb attendu = tuile.pixel(p.x() % tuile.width(), p.y() % tuile.height());
            if (image.pixel(x, y) != attendu)
                return QStringLiteral("(%1, %2): %3 au lieu de %4")
                    .arg(p.x()).arg(p.y()).arg(image.pixel(x, y), 0, 16).arg(attendu, 0, 16);
        }
    return {};
}

// Puts the new pixmap in place, then runs the form's teardown and setup in that order; the tests
// rely on this pair to rebuild the tile.
void ChangerTuile(TFondForm& fenetre, const QPixmap& tuile)
{
    fenetre.Image1->setPixmap(tuile);
    fenetre.FormDestroy();
    fenetre.FormCreate();
}

}  // namespace

void TestUFond::initTestCase()
{
    // Wayland is emptied and DISPLAY gets a name holding the process id.
    qputenv("WAYLAND_DISPLAY", QByteArray());
    qputenv("DISPLAY", "test-ufond-" + QByteArray::number(::getpid()));
    // The window-title test compares against this display name.
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Fond %1").arg(::getpid()));
}

void TestUFond::cleanupTestCase()
{
    // Removes the lock file left at TOnlyOne's path once all tests have run.
    QFile::remove(TOnlyOne::CheminDuVerrou());
}

void TestUFond::lesTuilesPartentDesMultiplesDeLaTuileSansDepasserLeBord_data()
{
    QTest::addColumn<QSize>("fenetre");
    QTest::addColumn<QSize>("tuile");
    QTest::addColumn<Origines>("attendues");

    // Rows fall where 157 * k < 600 (0 to 471) and columns where 170 * k < 800 (0 to 680): 4 rows
    // of 5 tiles, listed row by row.
    Origines grille800;
    for (int y : {0, 157, 314, 471})
        for (int x : {0, 170, 340, 510, 680})
            grille800 << QPoint(x, y);
    QTest::newRow("800 x 600: 20 tuiles, rangees de haut en bas") << QSize(800, 600) << QSize(170, 157) << grille800;
    QTest::newRow("plus petite que la tuile: une seule") << QSize(100, 90) << QSize(170, 157) << Origines{{0, 0}};
    QTest::newRow("exactement une tuile") << QSize(170, 157) << QSize(170, 157) << Origines{{0, 0}};
    // An origin of 340 equals the width, so it lies outside: origins must be strictly inside the
    // window.
    QTest::newRow("340 de large: deux colonnes, pas de troisieme au bord")
        << QSize(340, 100) << QSize(170, 157) << Origines{{0, 0}, {170, 0}};
    // One pixel past the edge in each direction adds the cut column at 340 and the cut row at 157.
    QTest::newRow("un pixel de plus: une colonne et une rangee coupees") << QSize(341, 158) << QSize(170, 157)
        << Origines{{0, 0}, {170, 0}, {340, 0}, {0, 157}, {170, 157}, {340, 157}};
    QTest::newRow("fenetre vide") << QSize(0, 0) << QSize(170, 157) << Origines{};
    // A zero-width tile would never advance x, so the expected result is no origins at all.
    QTest::newRow("tuile vide: rien, et pas de boucle sans fin") << QSize(800, 600) << QSize(0, 157) << Origines{};
}

void TestUFond::lesTuilesPartentDesMultiplesDeLaTuileSansDepasserLeBord()
{
    QFETCH(QSize, fenetre);
    QFETCH(QSize, tuile);
    QFETCH(Origines, attendues);
    QCOMPARE(OriginesDesTuiles(fenetre, tuile), attendues);
}

void TestUFond::chaquePixelEstCeluiDeLaTuileAuMemeEndroitModuloSaTaille_data()
{
    QTest::addColumn<QSize>("fenetre");
    QTest::newRow("grille coupee a droite et en bas") << QSize(401, 350);
    QTest::newRow("plus petite que la tuile") << QSize(120, 60);
}

void TestUFond::chaquePixelEstCeluiDeLaTuileAuMemeEndroitModuloSaTaille()
{
    QFETCH(QSize, fenetre);
    TFondForm fond;
    // The marked tile has the size of the game's tile.
    const QPixmap tuile = TuileReperee(QSize(170, 157));
    ChangerTuile(fond, tuile);
    fond.resize(fenetre);
    const QString ecart = EcartAvecLaTuile(Rendu(fond), QPoint(), tuile.toImage());
    QVERIFY2(ecart.isEmpty(), qPrintable(ecart));
}

void TestUFond::unePartieRepeinteMontreLaMemeGrille()
{
    TFondForm fond;
    const QPixmap tuile = TuileReperee(QSize(170, 157));
    ChangerTuile(fond, tuile);
    fond.resize(800, 600);
    const QRect partie(250, 200, 130, 90);  // straddles tile edges both ways
    // The rendered image starts at the region's corner, so that corner is the offset: image (0, 0)
    // is window (250, 200), which expects tile pixel (80, 43).
    const QString ecart = EcartAvecLaTuile(Rendu(fond, partie), partie.topLeft(), tuile.toImage());
    QVERIFY2(ecart.isEmpty(), qPrintable(ecart));
}

void TestUFond::sansImageLaFenetreEstBlanche()
{
    TFondForm fond;
    // An empty pixmap must leave a plain white window.
    ChangerTuile(fond, QPixmap());
    fond.resize(300, 200);
    const QImage image = Rendu(fond);
    QImage blanc(image.size(), image.format());
    blanc.fill(Qt::white);
    QCOMPARE(image, blanc);
}

void TestUFond::laTuileDuJeuEstCelleDesRessources()
{
    // The resource file is read from the source tree, and its size must match the tile that the
    // other tests use.
    const QImage attendue(QStringLiteral(PENDU_SOURCE_DIR "/resources/pictures/fond.bmp"));
    QCOMPARE(attendue.size(), QSize(170, 157));
    TFondForm fond;
    // Building a window is expected to fill the global FondBitmap.
    QVERIFY(FondBitmap);
    // Both sides are converted to RGB32 because QImage equality also weighs the format.
    QCOMPARE(FondBitmap->toImage().convertToFormat(QImage::Format_RGB32),
             attendue.convertToFormat(QImage::Format_RGB32));
    fond.resize(400, 400);
    const QString ecart = EcartAvecLaTuile(Rendu(fond), QPoint(), attendue.convertToFormat(QImage::Format_RGB32));
    QVERIFY2(ecart.isEmpty(), qPrintable(ecart));
}

void TestUFond::laTuileEstLibereeAvantLeMarqueur()
{
    auto* fond = new TFondForm;
    QVERIFY(FondBitmap);
    bool tuileLibereeAvant = false;
    // At the moment the marker object is destroyed, this records whether the tile is already gone;
    // capturing by reference works because delete runs synchronously.
    connect(fond->OnlyOne1, &QObject::destroyed, this, [&] { tuileLibereeAvant = FondBitmap == nullptr; });
    delete fond;
    QVERIFY(tuileLibereeAvant);
    QVERIFY(!FondBitmap);
    // ...and the marker is released: the next window runs as a first instance.
    TFondForm suivante;
    // A second window that sees no other instance shows the marker was released.
    QVERIFY(!suivante.OnlyOne1->AutreInstance());
}

void TestUFond::laFenetreCouvreLaZoneDeTravailSansCadre()
{
    TFondForm fond;
    fond.MontrerAgrandie();
    QVERIFY(QTest::qWaitForWindowExposed(&fond));
    QVERIFY(fond.windowFlags().testFlag(Qt::FramelessWindowHint));
    QVERIFY(fond.isMaximized());
    QCOMPARE(fond.geometry(), QGuiApplication::primaryScreen()->availableGeometry());
    QCOMPARE(fond.windowTitle(), QGuiApplication::applicationDisplayName());
}

void TestUFond::leDialogueEstMontreUneSeuleFoisModalEtCentre()
{
    TFondForm fond;
    // Frameless, so the frame geometry read in the filter equals the fixed size.
    QDialog dialogue(&fond, Qt::Dialog | Qt::FramelessWindowHint);
    dialogue.setFixedSize(629, 378);
    int montres = 0;
    bool modal = false;
    QRect place;
    // The dialog closes itself as soon as it is up, as the player would.
    struct Fermeture : QObject {
        int* montres;
        bool* modal;
        QRect* place;
        QDialog* dialogue;
        bool eventFilter(QObject*, QEvent* evenement) override
        {
            if (evenement->type() == QEvent::Show) {
                ++*montres;
                *modal = dialogue->isModal();
                *place = dialogue->frameGeometry();
                // The accept is queued so the dialog closes after its show completes; returning
                // false lets the Show event through.
                QTimer::singleShot(0, dialogue, &QDialog::accept);
            }
            return false;
        }
    } fermeture;
    fermeture.montres = &montres;
    fermeture.modal = &modal;
    fermeture.place = &place;
    fermeture.dialogue = &dialogue;
    dialogue.installEventFilter(&fermeture);
    fond.setPendForm(&dialogue);

    fond.show();
    // The dialog appears through the event loop, so the count is awaited.
    QTRY_COMPARE(montres, 1);
    QVERIFY(modal);
    QCOMPARE(place.size(), QSize(629, 378));
    // The dialog is centred on the full screen geometry, not on the available area.
    QCOMPARE(place.center(), QGuiApplication::primaryScreen()->geometry().center());
    QTRY_VERIFY(!dialogue.isVisible());
    // Coming back to the window, by activation or by a new show, does not bring the dialog again.
    fond.activateWindow();
    fond.hide();
    fond.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fond));
    QTest::qWait(50);
    // A direct call to FormActivate, after activation, hide and show, must still not raise the
    // dialog a second time.
    fond.FormActivate();
    QCOMPARE(montres, 1);
}

QTEST_MAIN(TestUFond)
#include "tst_ufond.moc"

// The gallows drawing: places, colours and stacking of its fifteen shapes, their hiding and showing,
// and the complete picture against its golden copy.
#include "DessinPotence.h"

#include <QDir>
#include <QLabel>
#include <QtTest>

using dessin::Surface;

namespace {

// Each expected colour is compared whole with one pixel of a render, so changing a shade in the
// drawing breaks exactly the rows below that use it.
const QColor kRose(255, 230, 242);
const QColor kOmbre(128, 128, 128);
const QColor kBlanc(255, 255, 255);
const QColor kPlanche(234, 234, 255);
const QColor kRouge(255, 0, 0);
const QColor kNoir(0, 0, 0);
const QColor kGibet(196, 0, 0);
const QColor kCorde(179, 179, 0);
const QColor kCordeContour(204, 204, 0);
const QColor kChair(255, 210, 255);
const QColor kChairContour(255, 149, 149);
const QColor kPied(232, 232, 0);
const QColor kPiedContour(128, 128, 64);
const QColor kJambe(0, 0, 185);

using Etat = QList<int>;  // the shapes shown besides the board

// The fourteen shapes 2 to 15. Shape 1, the board, is left out because a new drawing already shows
// it: createsFrameAndShapesBeneathExistingChildren checks that Shape1 is the one shape visible at
// creation.
Etat Tout() { return {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}; }
// All shapes but one, so that a row can show what a single shape covers. removeAll drops every
// copy of the number. A number outside 2 to 15, such as 1, leaves the full list unchanged.
Etat ToutSauf(int numero)
{
    Etat e = Tout();
    e.removeAll(numero);
    return e;
}

// Builds a new Surface for every call, so a shape shown by an earlier row cannot leak into this
// one. It shows each listed number through Montrer before rendering. The empty list gives the
// frame and board alone.
QImage Rendu(const Etat& etat)
{
    Surface s;
    for (int n : etat)
        s.potence.Montrer(n);
    return s.Rendu();
}

}  // namespace

// A Qt Test case: each private slot runs as one test function. A slot ending in _data fills the
// rows that its namesake without the suffix then runs once each.
class TestPotence : public QObject {
    Q_OBJECT
private slots:
    void createsFrameAndShapesBeneathExistingChildren();
    void pixels_data();
    void pixels();
    void hatchShowsWhatLiesBeneath_data();
    void hatchShowsWhatLiesBeneath();
    void hidingAShapeLeavesNoTrace_data();
    void hidingAShapeLeavesNoTrace();
    void cacheShapesHidesEveryShapeButTheBoard();
    void eachShapeIsNamedAfterThePartItDraws_data();
    void eachShapeIsNamedAfterThePartItDraws();
    void completeDrawingMatchesGolden();
};

// Builds the drawing on a widget that already holds a label. The bevel and all fifteen shapes must
// then sit before the label in children(), that is beneath it, in the fixed order written below.
void TestPotence::createsFrameAndShapesBeneathExistingChildren()
{
    QWidget surface;
    auto* existant = new QLabel(QStringLiteral("au-dessus"), &surface);
    existant->setObjectName(QStringLiteral("existant"));
    Potence potence(&surface);

    QStringList pile;
    for (QObject* enfant : surface.children())
        pile << enfant->objectName();
    // The order is not numerical. It is the stacking the drawing needs. For example, Shape4 comes
    // last of the shapes and so lies over the others, which is why the pixel rows see the beam
    // over the post and the rope.
    const QStringList attendu = {"Bevel1", "Shape1", "Shape12", "Shape3", "Shape5", "Shape6", "Shape7",
                                 "Shape2", "Shape13", "Shape14", "Shape15", "Shape8", "Shape9", "Shape11",
                                 "Shape10", "Shape4", "existant"};
    QCOMPARE(pile, attendu);  // children() lists them from the bottom up

    QCOMPARE(potence.Bevel1(), surface.findChild<TBevel*>(QStringLiteral("Bevel1")));
    // isVisibleTo(&surface) is used because the surface itself is never shown, so isVisible()
    // would be false for every shape.
    for (int n = 1; n <= 15; ++n) {
        TShape* shape = potence.Shape(n);
        QVERIFY(shape != nullptr);
        QCOMPARE(shape->objectName(), QStringLiteral("Shape%1").arg(n));
        QCOMPARE(shape->isVisibleTo(&surface), n == 1);
    }
    QVERIFY(potence.Bevel1()->isVisibleTo(&surface));

    // Out-of-range numbers give nullptr from Shape and are ignored by Montrer. The count of 15
    // proves that neither call created an extra shape.
    QCOMPARE(potence.Shape(0), nullptr);
    QCOMPARE(potence.Shape(16), nullptr);
    potence.Montrer(0);
    potence.Montrer(16);
    QCOMPARE(surface.findChildren<TShape*>().size(), 15);
}

// Each row renders one set of shapes and names one pixel with its expected colour. Many rows sit
// one pixel apart from a neighbour so that each edge is pinned to an exact column or row.
void TestPotence::pixels_data()
{
    QTest::addColumn<Etat>("etat");
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<QColor>("couleur");

    // An empty list renders what a new Surface shows: the frame and the board.
    const Etat planche;
    // Frame and board, as at creation.
    QTest::newRow("bevel top-left in shadow") << planche << QPoint(17, 36) << kOmbre;
    QTest::newRow("bevel left side in shadow") << planche << QPoint(17, 150) << kOmbre;
    QTest::newRow("bevel top side in shadow") << planche << QPoint(100, 36) << kOmbre;
    QTest::newRow("bevel top-right in highlight") << planche << QPoint(188, 36) << kBlanc;
    QTest::newRow("bevel bottom-left in highlight") << planche << QPoint(17, 282) << kBlanc;
    QTest::newRow("bevel right side in highlight") << planche << QPoint(188, 150) << kBlanc;
    QTest::newRow("bevel bottom side in highlight") << planche << QPoint(100, 282) << kBlanc;
    // A pink strip lies between the bevel and the board's outline. It is 2 px wide on the left (x
    // 18 to 19), top (y 37 to 38) and bottom (y 280 to 281), and 3 px wide on the right (x 185 to
    // 187).
    QTest::newRow("outside the bevel") << planche << QPoint(16, 150) << kRose;
    QTest::newRow("2-px pink strip left, outer") << planche << QPoint(18, 150) << kRose;
    QTest::newRow("2-px pink strip left, inner") << planche << QPoint(19, 150) << kRose;
    QTest::newRow("2-px pink strip top") << planche << QPoint(100, 38) << kRose;
    QTest::newRow("3-px pink strip right, inner") << planche << QPoint(185, 150) << kRose;
    QTest::newRow("3-px pink strip right, outer") << planche << QPoint(187, 150) << kRose;
    QTest::newRow("2-px pink strip bottom") << planche << QPoint(100, 281) << kRose;
    // The board's 1-px red outline is a 165 x 241 box at (20, 39): 20 + 165 - 1 = 184 and 39 + 241
    // - 1 = 279. Its fill starts one pixel in, at (21, 40).
    QTest::newRow("board outline top-left") << planche << QPoint(20, 39) << kRouge;
    QTest::newRow("board outline bottom-right") << planche << QPoint(184, 279) << kRouge;
    QTest::newRow("board fill top-left") << planche << QPoint(21, 40) << kPlanche;
    QTest::newRow("board fill bottom-right") << planche << QPoint(183, 278) << kPlanche;
    // This is the point the post fills in the gallows rows. With no shape shown it must be board,
    // because the post is hidden at creation.
    QTest::newRow("hidden post leaves the board") << planche << QPoint(44, 150) << kPlanche;

    // Gallows.
    QTest::newRow("post left outline") << Tout() << QPoint(36, 150) << kNoir;
    // At y 150 the post spans x 36 to 52: a black outline column at each end, fill between them,
    // and board again at x 53.
    QTest::newRow("post fill") << Tout() << QPoint(44, 150) << kGibet;
    QTest::newRow("post right outline") << Tout() << QPoint(52, 150) << kNoir;
    QTest::newRow("right of the post") << Tout() << QPoint(53, 150) << kPlanche;
    QTest::newRow("beam left outline") << Tout() << QPoint(25, 58) << kNoir;
    QTest::newRow("beam fill") << Tout() << QPoint(80, 58) << kGibet;
    QTest::newRow("beam right outline") << Tout() << QPoint(153, 58) << kNoir;
    QTest::newRow("right of the beam") << Tout() << QPoint(154, 58) << kPlanche;
    // The beam lies over the post: at x 44 the beam's fill covers row 63. Without shape 4, row 64
    // shows the post's own top outline and row 65 its fill.
    QTest::newRow("beam fill over the post's top") << Tout() << QPoint(44, 63) << kGibet;
    QTest::newRow("post's top row without beam") << ToutSauf(4) << QPoint(44, 64) << kNoir;
    QTest::newRow("post fill just below it") << ToutSauf(4) << QPoint(44, 65) << kGibet;
    // The beam's bottom outline at y 64 covers the rope's top row. Hiding shape 4 reveals the
    // rope's outline colour there.
    QTest::newRow("beam's bottom row over the rope") << Tout() << QPoint(113, 64) << kNoir;
    QTest::newRow("rope's top row without beam") << ToutSauf(4) << QPoint(113, 64) << kCordeContour;
    QTest::newRow("base left outline") << Tout() << QPoint(24, 262) << kNoir;
    QTest::newRow("base fill") << Tout() << QPoint(40, 262) << kGibet;
    QTest::newRow("base right outline") << Tout() << QPoint(68, 262) << kNoir;
    QTest::newRow("base bottom outline") << Tout() << QPoint(40, 270) << kNoir;
    // The base lies above the post. At x 44, row 254 is the base's top outline, 255 is base fill,
    // and 253 is still post fill.
    QTest::newRow("base's top row over the post's bottom row") << Tout() << QPoint(44, 254) << kNoir;
    QTest::newRow("base fill below the post") << Tout() << QPoint(44, 255) << kGibet;
    QTest::newRow("post fill above the base") << Tout() << QPoint(44, 253) << kGibet;

    // Rope and head.
    QTest::newRow("rope left outline") << Tout() << QPoint(112, 80) << kCordeContour;
    // The rope is four columns wide, from x 112 to 115: outline, two fill, outline. Its bottom
    // outline at y 97 leaves one board row, 98, before the head's top at 99.
    QTest::newRow("rope fill") << Tout() << QPoint(113, 80) << kCorde;
    QTest::newRow("rope fill, second column") << Tout() << QPoint(114, 80) << kCorde;
    QTest::newRow("rope right outline") << Tout() << QPoint(115, 80) << kCordeContour;
    QTest::newRow("rope bottom outline") << Tout() << QPoint(113, 97) << kCordeContour;
    QTest::newRow("gap between rope and head") << Tout() << QPoint(113, 98) << kPlanche;
    QTest::newRow("head centre") << Tout() << QPoint(113, 109) << kChair;
    // The head is round. Its leftmost pixel at y 109 is x 103, and the point (104, 100), near the
    // corner of its box, stays board.
    QTest::newRow("head leftmost, 2 px into its box") << Tout() << QPoint(103, 109) << kChairContour;
    QTest::newRow("left of the head") << Tout() << QPoint(102, 109) << kPlanche;
    QTest::newRow("head rightmost") << Tout() << QPoint(123, 109) << kChairContour;
    QTest::newRow("right of the head") << Tout() << QPoint(124, 109) << kPlanche;
    QTest::newRow("head top") << Tout() << QPoint(113, 99) << kChairContour;
    QTest::newRow("head bottom") << Tout() << QPoint(113, 119) << kChairContour;
    QTest::newRow("outside the head's round corner") << Tout() << QPoint(104, 100) << kPlanche;

    // Body, arms and hands.
    QTest::newRow("body top outline, outer row") << Tout() << QPoint(113, 121) << kRouge;
    // The body's top outline is two rows thick, 121 and 122. Its rounded corner leaves (97, 121)
    // as board.
    QTest::newRow("body top outline, inner row") << Tout() << QPoint(113, 122) << kRouge;
    QTest::newRow("body's round corner leaves the board") << Tout() << QPoint(97, 121) << kPlanche;
    // Inside the body only the hatch lines are red, and the board shows between them.
    // hatchShowsWhatLiesBeneath checks the whole area.
    QTest::newRow("body hatch line") << Tout() << QPoint(110, 126) << kRouge;
    QTest::newRow("body between hatch lines") << Tout() << QPoint(111, 126) << kPlanche;
    QTest::newRow("left hand centre") << Tout() << QPoint(91, 171) << kChair;
    QTest::newRow("left hand leftmost") << Tout() << QPoint(87, 171) << kChairContour;
    // The hands lie below the arms. At y 165 the left hand's outline at x 92 shows through a gap
    // in the arm's hatch. x 93 is a hatch line, and without shape 8 it falls back to board, so the
    // hand ends at 92.
    QTest::newRow("left hand seen through the arm's hatch") << Tout() << QPoint(92, 165) << kChairContour;
    QTest::newRow("left arm hatch line over the hand") << Tout() << QPoint(93, 165) << kRouge;
    QTest::newRow("beside the hand's top, through the hatch") << Tout() << QPoint(94, 165) << kPlanche;
    QTest::newRow("same point without the left arm") << ToutSauf(8) << QPoint(93, 165) << kPlanche;
    QTest::newRow("left arm bottom outline over the hand") << Tout() << QPoint(91, 167) << kRouge;
    QTest::newRow("right arm bottom outline over the hand") << Tout() << QPoint(134, 165) << kRouge;
    // Without shape 9, the pixel under the right arm's bottom outline belongs to the right hand's
    // fill.
    QTest::newRow("right hand's top without the right arm") << ToutSauf(9) << QPoint(134, 165) << kChair;

    // Legs and feet.
    QTest::newRow("leg top outline over the body's bottom row") << Tout() << QPoint(105, 161) << kNoir;
    // The legs lie above the body. At (105, 161) the left leg's black outline covers the body's
    // red bottom row, which comes back once shape 10 is hidden.
    QTest::newRow("body's bottom row without the left leg") << ToutSauf(10) << QPoint(105, 161) << kRouge;
    QTest::newRow("left leg fill") << Tout() << QPoint(106, 180) << kJambe;
    QTest::newRow("right leg fill") << Tout() << QPoint(121, 180) << kJambe;
    QTest::newRow("between the legs") << Tout() << QPoint(114, 180) << kPlanche;
    // The legs also lie above the feet. Row 200 is leg fill over the foot, and the same pixel
    // shows the foot's outline once the leg is hidden. The left leg's bottom outline is row 201.
    QTest::newRow("left leg fill over the foot's top") << Tout() << QPoint(105, 200) << kJambe;
    QTest::newRow("left leg bottom outline") << Tout() << QPoint(105, 201) << kNoir;
    QTest::newRow("foot's 2-px outline without the leg") << ToutSauf(10) << QPoint(105, 200) << kPiedContour;
    QTest::newRow("right leg fill over the right foot") << Tout() << QPoint(120, 200) << kJambe;
    QTest::newRow("left foot fill") << Tout() << QPoint(102, 206) << kPied;
    // The left foot's outline is two columns thick, x 92 and 93, with fill from x 94.
    QTest::newRow("left foot outline, outer column") << Tout() << QPoint(92, 205) << kPiedContour;
    QTest::newRow("left foot outline, inner column") << Tout() << QPoint(93, 205) << kPiedContour;
    QTest::newRow("left foot fill inside its outline") << Tout() << QPoint(94, 205) << kPied;
    QTest::newRow("left of the left foot") << Tout() << QPoint(91, 205) << kPlanche;
    QTest::newRow("right foot fill") << Tout() << QPoint(126, 204) << kPied;
    QTest::newRow("right foot outline, right end") << Tout() << QPoint(136, 203) << kPiedContour;
}

// QColor(QRgb) drops the alpha and makes the colour opaque, so only red, green and blue are
// compared.
void TestPotence::pixels()
{
    QFETCH(Etat, etat);
    QFETCH(QPoint, point);
    QFETCH(QColor, couleur);
    QCOMPARE(QColor(Rendu(etat).pixel(point)), couleur);
}

// Rectangles inside the body and each arm where only hatch and board may appear. QRect(QPoint,
// QPoint) includes both corners, and the loops below run up to and including bottom() and right().
void TestPotence::hatchShowsWhatLiesBeneath_data()
{
    QTest::addColumn<QRect>("zone");
    QTest::newRow("body") << QRect(QPoint(101, 125), QPoint(126, 156));
    QTest::newRow("left arm") << QRect(QPoint(92, 126), QPoint(96, 164));
    QTest::newRow("right arm") << QRect(QPoint(131, 125), QPoint(135, 163));
}

void TestPotence::hatchShowsWhatLiesBeneath()
{
    QFETCH(QRect, zone);
    const QImage image = Rendu(Tout());
    int lignes = 0;
    // Worked example: at (110, 126), 110 - 126 = -16 and -16 & 7 = 0, so it is hatch, as the pixel
    // row says. At (111, 126), -15 & 7 = 1 and 237 & 7 = 5, so it is board.
    for (int y = zone.top(); y <= zone.bottom(); ++y) {
        for (int x = zone.left(); x <= zone.right(); ++x) {
            // The hatch lies on the dialog's 8 x 8 grid: both diagonals of every cell.
            const bool hachure = ((x - y) & 7) == 0 || ((x + y) & 7) == 7;
            lignes += hachure;
            QVERIFY2(QColor(image.pixel(x, y)) == (hachure ? kRouge : kPlanche),
                     qPrintable(QStringLiteral("at %1, %2").arg(x).arg(y)));
        }
    }
    // Guards against a zone so small or misplaced that it holds no hatch pixel. An all-board zone
    // would pass the loop unnoticed.
    QVERIFY(lignes > 0);
}

// One row per shape except the board.
void TestPotence::hidingAShapeLeavesNoTrace_data()
{
    QTest::addColumn<int>("numero");
    for (int n = 2; n <= 15; ++n)
        QTest::addRow("Shape%d", n) << n;
}

// First proves that the shape changes the picture at all. It then hides the shape on a surface
// that has already painted everything, so any leftover from that paint would make the result
// differ from the picture drawn without the shape. Showing it again must give back the full
// picture.
void TestPotence::hidingAShapeLeavesNoTrace()
{
    QFETCH(int, numero);
    const QImage sansLui = Rendu(ToutSauf(numero));
    const QImage complet = Rendu(Tout());
    QVERIFY(sansLui != complet);

    Surface s;
    s.MontrerTout();
    s.Rendu();
    // The shape is hidden with QWidget::hide directly, and Montrer must be enough to bring it
    // back.
    s.potence.Shape(numero)->hide();
    QCOMPARE(s.Rendu(), sansLui);
    s.potence.Montrer(numero);
    QCOMPARE(s.Rendu(), complet);
}

// Adds a TShape named Shape16 that is not part of the drawing, plus a label. It then shows
// everything and calls CacheShapes. Every TShape but Shape1 must end up hidden, while the label
// stays. Once the label is hidden too, the render must equal the one taken at creation.
void TestPotence::cacheShapesHidesEveryShapeButTheBoard()
{
    Surface s;
    const QImage initial = s.Rendu();
    auto* autreShape = new TShape(&s.widget);
    autreShape->setObjectName(QStringLiteral("Shape16"));
    auto* etiquette = new QLabel(QStringLiteral("reste"), &s.widget);
    s.MontrerTout();

    s.potence.CacheShapes();

    // findChildren also returns Shape16, so it too must end up hidden.
    for (TShape* shape : s.widget.findChildren<TShape*>())
        QCOMPARE(shape->isVisibleTo(&s.widget), shape->objectName() == QLatin1String("Shape1"));
    QVERIFY(etiquette->isVisibleTo(&s.widget));
    etiquette->hide();
    QCOMPARE(s.Rendu(), initial);
}

// The names are indexed from 1, read as noms[numero - 1]. 0 and 16 must give an empty string.
void TestPotence::eachShapeIsNamedAfterThePartItDraws_data()
{
    QTest::addColumn<int>("numero");
    QTest::addColumn<QString>("nom");
    const char* const noms[] = {
        "planche à dessin", "socle de la potence", "poteau de la potence", "traverse de la potence", "corde",
        "tête", "corps", "bras gauche", "bras droit", "jambe gauche", "jambe droite", "main gauche",
        "main droite", "pied gauche", "pied droit"};
    for (int numero = 1; numero <= 15; ++numero)
        QTest::addRow("Shape%d", numero) << numero << QString::fromUtf8(noms[numero - 1]);
    QTest::newRow("0 has no name") << 0 << QString();
    QTest::newRow("16 has no name") << 16 << QString();
}

void TestPotence::eachShapeIsNamedAfterThePartItDraws()
{
    QFETCH(int, numero);
    QFETCH(QString, nom);
    QCOMPARE(Potence::Nom(numero), nom);
}

// Compares the part of a fully shown surface inside dessin::kCadreDessin, pixel for pixel, with
// the image at the path in the POTENCE_GOLDEN macro. A missing image fails the test rather than
// skipping it.
void TestPotence::completeDrawingMatchesGolden()
{
    const QString chemin = QStringLiteral(POTENCE_GOLDEN);
    QImage golden(chemin);
    if (golden.isNull())
        QFAIL(qPrintable(QStringLiteral("missing golden %1 (make it on purpose: target regen-gallows-golden)")
                             .arg(chemin)));
    // Converted so that the file's pixels read as RGB32 values, whatever format the image was
    // saved in.
    golden = golden.convertToFormat(QImage::Format_RGB32);

    Surface s;
    s.MontrerTout();
    // copy() crops the render to the drawing's frame, so nothing outside it enters the comparison.
    const QImage rendu = s.Rendu().copy(dessin::kCadreDessin);
    // Checking the sizes first keeps the loop below from reading outside either image.
    QCOMPARE(rendu.size(), golden.size());

    int differences = 0;
    QPoint premiere;
    for (int y = 0; y < rendu.height(); ++y)
        for (int x = 0; x < rendu.width(); ++x)
            if (rendu.pixel(x, y) != golden.pixel(x, y) && differences++ == 0)
                premiere = QPoint(x, y);
    if (differences > 0) {
        // The render is saved to the temporary folder so the mismatch can be looked at. The
        // message gives the count, the first point in drawing coordinates, and the saved path.
        const QString sortie = QDir::temp().filePath(QStringLiteral("potence-rendu.png"));
        rendu.save(sortie);
        QFAIL(qPrintable(QStringLiteral("%1 pixels differ, the first at %2, %3 of the drawing; rendered: %4")
                             .arg(differences).arg(premiere.x()).arg(premiere.y()).arg(sortie)));
    }
}

QTEST_MAIN(TestPotence)
#include "tst_potence.moc"

// TShape: where the stroke and the fill fall for each kind and pen width, and the cross-hatch that
// lets the ground show through.
#include "Shape.h"

#include <QtTest>

namespace {

// The image is filled with kSol before rendering, so any pixel the shape leaves alone reads kSol;
// kFond is the brush and kCrayon the pen.
const QColor kSol(0, 160, 0);
const QColor kFond(0, 0, 255);
const QColor kCrayon(255, 0, 0);
// The shape's offset in its parent leaves a margin, so pixels just outside the box can be read.
constexpr QPoint kPlace(4, 4);

// The order matters: each value indexes the couleurs array in strokeAndFill, {kCrayon, kFond,
// kSol}.
enum Attendu { T, F, S };  // stroke, fill, ground

// The cross-hatch in parent coordinates: a pixel is on a line when x - y is a multiple of 8, or
// when x + y leaves 7 over a multiple of 8. The & 7 keeps negative differences in 0..7. (4, 5)
// gives -1 & 7 = 7 and 9 & 7 = 1, so it is off both lines; (3, 4) gives x + y = 7, so it is on the
// second.
bool Hachure(int x, int y) { return ((x - y) & 7) == 0 || ((x + y) & 7) == 7; }

// The image's ratio is set to the scale, so the parent draws in logical coordinates onto the finer
// grid while pixel() still reads device pixels. Only DrawChildren is passed, without
// DrawWindowBackground, so the parent paints no background and kSol stays wherever the shape
// paints nothing.
QImage Rendu(QWidget& parent, int echelle = 1)
{
    QImage image(parent.size() * echelle, QImage::Format_RGB32);
    image.setDevicePixelRatio(echelle);
    image.fill(kSol);
    parent.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// Inside the ellipse inscribed in `boite`, tested at the pixel's centre.
bool DansEllipse(QPointF centre, const QRectF& boite)
{
    // The inscribed ellipse's equation, with semi-axes of half the box's sides; callers pass the
    // pixel's centre. For a 9 x 13 box at the origin, pixel (0, 6) has a centre offset of (-4, 0):
    // 16 / 20.25 is about 0.79, inside. Pixel (0, 0) adds 36 / 42.25 for about 1.64, outside.
    const QPointF d = centre - boite.center();
    const double a = boite.width() / 2;
    const double b = boite.height() / 2;
    return d.x() * d.x() / (a * a) + d.y() * d.y() / (b * b) <= 1.0;
}

}  // namespace

// Lets the enum travel in a QTest data column.
Q_DECLARE_METATYPE(TShape::TShapeType)

class TestShape : public QObject {
    Q_OBJECT
private slots:
    void strokeAndFill_data();
    void strokeAndFill();
    void hatchIsAnchoredAtTheParentAndShowsTheGround();
    void curvesFollowTheDevicePixels_data();
    void curvesFollowTheDevicePixels();
    void hatchFollowsTheDevicePixels();
    void defaultsAndSetters();
};

// Each row gives the kind, the box, the pen width, a point in the box and the colour expected
// there. A circle's diameter is the box's shorter side, and the spare length is split, rounded
// down on the leading side. 25 - 21 = 4 puts the circle 2 in, ending at 22; 24 - 21 = 3 puts it 1
// in, ending at 21. Wider pens grow inward: at 2 pixels the 10 x 8 rectangle's fill runs from (2,
// 2) to (7, 5).
void TestShape::strokeAndFill_data()
{
    QTest::addColumn<TShape::TShapeType>("forme");
    QTest::addColumn<QSize>("boite");
    QTest::addColumn<int>("largeur");
    QTest::addColumn<QPoint>("point");  // in the box
    QTest::addColumn<int>("attendu");

    const auto R = TShape::stRectangle;
    const auto RR = TShape::stRoundRect;
    const auto E = TShape::stEllipse;
    const auto C = TShape::stCircle;
    struct Cas {
        const char* nom;
        TShape::TShapeType forme;
        QSize boite;
        int largeur;
        QPoint point;
        Attendu attendu;
    };
    const Cas cas[] = {
        {"rect 1px: top-left corner", R, {10, 8}, 1, {0, 0}, T},
        {"rect 1px: bottom-right corner is r-1, b-1", R, {10, 8}, 1, {9, 7}, T},
        {"rect 1px: fill starts inside", R, {10, 8}, 1, {1, 1}, F},
        {"rect 1px: fill ends inside", R, {10, 8}, 1, {8, 6}, F},
        {"rect 1px: nothing right of the box", R, {10, 8}, 1, {10, 3}, S},
        {"rect 1px: nothing below the box", R, {10, 8}, 1, {3, 8}, S},
        {"rect 2px: outer ring", R, {10, 8}, 2, {0, 0}, T},
        {"rect 2px: inner ring", R, {10, 8}, 2, {1, 1}, T},
        {"rect 2px: right side, outer", R, {10, 8}, 2, {9, 4}, T},
        {"rect 2px: right side, inner", R, {10, 8}, 2, {8, 4}, T},
        {"rect 2px: fill", R, {10, 8}, 2, {2, 2}, F},
        {"rect 2px: fill's last pixel", R, {10, 8}, 2, {7, 5}, F},
        {"rect 2px: stays inside its box", R, {10, 8}, 2, {10, 4}, S},
        {"rect 3px: stroke", R, {10, 8}, 3, {7, 4}, T},
        {"rect 3px: fill", R, {10, 8}, 3, {6, 4}, F},
        {"circle: wide box, offset 2", C, {25, 21}, 1, {2, 10}, T},
        {"circle: wide box, left of it", C, {25, 21}, 1, {1, 10}, S},
        {"circle: wide box, rightmost", C, {25, 21}, 1, {22, 10}, T},
        {"circle: wide box, right of it", C, {25, 21}, 1, {23, 10}, S},
        {"circle: top", C, {25, 21}, 1, {12, 0}, T},
        {"circle: bottom", C, {25, 21}, 1, {12, 20}, T},
        {"circle: centre", C, {25, 21}, 1, {12, 10}, F},
        {"circle: odd spare width rounds down, leftmost", C, {24, 21}, 1, {1, 10}, T},
        {"circle: odd spare width rounds down, left of it", C, {24, 21}, 1, {0, 10}, S},
        {"circle: odd spare width rounds down, rightmost", C, {24, 21}, 1, {21, 10}, T},
        {"circle: odd spare width rounds down, right of it", C, {24, 21}, 1, {22, 10}, S},
        {"circle: tall box, top", C, {21, 25}, 1, {10, 2}, T},
        {"circle: tall box, above it", C, {21, 25}, 1, {10, 1}, S},
        {"circle: tall box, bottom", C, {21, 25}, 1, {10, 22}, T},
        {"ellipse 1px: touches the top", E, {9, 13}, 1, {4, 0}, T},
        {"ellipse 1px: touches the left", E, {9, 13}, 1, {0, 6}, T},
        {"ellipse 1px: touches the right", E, {9, 13}, 1, {8, 6}, T},
        {"ellipse 1px: touches the bottom", E, {9, 13}, 1, {4, 12}, T},
        {"ellipse 1px: centre", E, {9, 13}, 1, {4, 6}, F},
        {"ellipse 1px: corner is ground", E, {9, 13}, 1, {0, 0}, S},
        {"ellipse 2px: left, outer", E, {22, 14}, 2, {0, 6}, T},
        {"ellipse 2px: left, inner", E, {22, 14}, 2, {1, 6}, T},
        {"ellipse 2px: left fill", E, {22, 14}, 2, {2, 6}, F},
        {"ellipse 2px: right, outer", E, {22, 14}, 2, {21, 6}, T},
        {"ellipse 2px: right, inner", E, {22, 14}, 2, {20, 6}, T},
        {"ellipse 2px: right fill", E, {22, 14}, 2, {19, 6}, F},
        {"ellipse 2px: top, inner", E, {22, 14}, 2, {10, 1}, T},
        {"ellipse 2px: top fill", E, {22, 14}, 2, {10, 2}, F},
        {"roundrect 2px: corner cut", RR, {34, 41}, 2, {0, 0}, S},
        {"roundrect 2px: corner cut, right of it", RR, {34, 41}, 2, {1, 0}, S},
        {"roundrect 2px: corner cut, below it", RR, {34, 41}, 2, {0, 1}, S},
        {"roundrect 2px: arc", RR, {34, 41}, 2, {1, 1}, T},
        {"roundrect 2px: arc on the top row", RR, {34, 41}, 2, {2, 0}, T},
        {"roundrect 2px: top side, inner ring", RR, {34, 41}, 2, {17, 1}, T},
        {"roundrect 2px: fill", RR, {34, 41}, 2, {17, 2}, F},
        {"roundrect 2px: bottom-right corner cut", RR, {34, 41}, 2, {33, 40}, S},
        {"roundrect 2px: right side, outer", RR, {34, 41}, 2, {33, 20}, T},
        {"roundrect 2px: right side, inner", RR, {34, 41}, 2, {32, 20}, T},
        {"roundrect 2px: right fill", RR, {34, 41}, 2, {31, 20}, F},
        {"roundrect 1px: quarter of 40 gives a wider cut", RR, {40, 40}, 1, {0, 2}, S},
        {"roundrect 1px: ... that ends at the 4th row", RR, {40, 40}, 1, {0, 3}, T},
        {"roundrect 1px: diagonal of the arc", RR, {40, 40}, 1, {1, 1}, T},
        {"roundrect 1px: fill under the top side", RR, {40, 40}, 1, {20, 1}, F},
    };
    // Stored as an int, because the column is an int and the value is used as an index into
    // couleurs.
    for (const Cas& c : cas)
        QTest::newRow(c.nom) << c.forme << c.boite << c.largeur << c.point << static_cast<int>(c.attendu);
}

void TestShape::strokeAndFill()
{
    QFETCH(TShape::TShapeType, forme);
    QFETCH(QSize, boite);
    QFETCH(int, largeur);
    QFETCH(QPoint, point);
    QFETCH(int, attendu);

    QWidget parent;
    // The parent is the box plus the kPlace margin on every side, so the rows that look right of
    // or below the box read pixels inside the image.
    parent.resize(boite + QSize(2 * kPlace.x(), 2 * kPlace.y()));
    auto* shape = new TShape(&parent);
    shape->setShape(forme);
    shape->setBrush(kFond, TShape::bsSolid);
    shape->setPen(kCrayon, largeur);
    shape->setGeometry(QRect(kPlace, boite));

    const QColor couleurs[] = {kCrayon, kFond, kSol};
    // The point is given in the box, so kPlace moves it into the parent's image.
    QCOMPARE(QColor(Rendu(parent).pixel(kPlace + point)), couleurs[attendu]);
}

// Two hatched shapes side by side. The interior of each, one pixel in from the one-pixel pen, must
// match Hachure in parent coordinates, so a line leaving the first shape goes on in the second
// whatever the second's offset.
void TestShape::hatchIsAnchoredAtTheParentAndShowsTheGround()
{
    QWidget parent;
    parent.resize(40, 24);
    TShape* shapes[2];
    for (auto*& s : shapes) {
        s = new TShape(&parent);
        s->setBrush(kFond, TShape::bsDiagCross);
        s->setPen(kCrayon, 1);
    }
    // The first shape sits at (3, 5), also off the 8-pixel grid, so its pattern is checked against
    // the parent's origin too.
    shapes[0]->setGeometry(3, 5, 12, 10);

    // Two neighbours, the second one at an offset that is no multiple of 8, then moved again:
    // the lines must continue across both on the parent's grid.
    for (const QPoint place : {QPoint(15, 5), QPoint(18, 7)}) {
        shapes[1]->setGeometry(QRect(place, QSize(12, 10)));
        // Rendered again after each move, so the second shape's pattern is checked at both places.
        const QImage image = Rendu(parent);
        for (const TShape* s : shapes) {
            // One pixel in from each side, to skip the pen.
            const QRect dedans = s->geometry().adjusted(1, 1, -1, -1);
            for (int y = dedans.top(); y <= dedans.bottom(); ++y)
                for (int x = dedans.left(); x <= dedans.right(); ++x)
                    QVERIFY2(QColor(image.pixel(x, y)) == (Hachure(x, y) ? kFond : kSol),
                             qPrintable(QStringLiteral("%1 at %2, %3").arg(s == shapes[0] ? "first" : "second")
                                            .arg(x).arg(y)));
        }
    }

    // Changing the brush takes effect at the next paint.
    shapes[1]->setBrush(kFond, TShape::bsSolid);
    const QImage image = Rendu(parent);
    const QRect dedans = shapes[1]->geometry().adjusted(1, 1, -1, -1);
    // With the solid brush the whole interior is brush colour, with no ground showing between
    // lines.
    for (int y = dedans.top(); y <= dedans.bottom(); ++y)
        for (int x = dedans.left(); x <= dedans.right(); ++x)
            QCOMPARE(QColor(image.pixel(x, y)), kFond);
}

// The figure column is the ellipse's box within the shape. An ellipse fills its box, while the
// circle in 25 x 21 is the 21 x 21 square two pixels in, as in strokeAndFill.
void TestShape::curvesFollowTheDevicePixels_data()
{
    QTest::addColumn<TShape::TShapeType>("forme");
    QTest::addColumn<QSize>("boite");
    QTest::addColumn<int>("largeur");
    QTest::addColumn<QRect>("figure");  // the ellipse's box, in the shape's box
    QTest::newRow("ellipse 1px") << TShape::stEllipse << QSize(9, 13) << 1 << QRect(0, 0, 9, 13);
    QTest::newRow("ellipse 2px") << TShape::stEllipse << QSize(22, 14) << 2 << QRect(0, 0, 22, 14);
    QTest::newRow("circle in a wide box") << TShape::stCircle << QSize(25, 21) << 1 << QRect(2, 0, 21, 21);
}

// On a device twice as fine (a desktop at scale 2) the figure is the same ellipse drawn on the finer
// grid, with a pen twice as wide: its outline steps by device pixels, not by 2 x 2 blocks.
void TestShape::curvesFollowTheDevicePixels()
{
    QFETCH(TShape::TShapeType, forme);
    QFETCH(QSize, boite);
    QFETCH(int, largeur);
    QFETCH(QRect, figure);
    constexpr int kEchelle = 2;

    QWidget parent;
    parent.resize(boite + QSize(2 * kPlace.x(), 2 * kPlace.y()));
    auto* shape = new TShape(&parent);
    shape->setShape(forme);
    shape->setBrush(kFond, TShape::bsSolid);
    shape->setPen(kCrayon, largeur);
    shape->setGeometry(QRect(kPlace, boite));
    const QImage image = Rendu(parent, kEchelle);

    // The figure in device pixels: moved by kPlace, then scaled. The circle's (2, 0, 21, 21)
    // becomes (6, 4) and then (12, 8), with a size of 42 x 42.
    const QRectF ellipse(QRectF(figure.translated(kPlace)).topLeft() * kEchelle, QSizeF(figure.size()) * kEchelle);
    QStringList fautes;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            // Each device pixel is judged at its centre. A painted pixel, pen or brush, must lie
            // inside the ellipse, and every pixel inside must be painted; the first eight misses
            // are reported.
            const bool dedans = DansEllipse(QPointF(x + 0.5, y + 0.5), ellipse);
            if ((QColor(image.pixel(x, y)) != kSol) != dedans)
                fautes << QStringLiteral("%1,%2 %3").arg(x).arg(y).arg(dedans ? "missing" : "outside");
        }
    QVERIFY2(fautes.isEmpty(), qPrintable(fautes.mid(0, 8).join(QStringLiteral("; "))));

    // The pen keeps its width in logical pixels: twice as many device pixels across.
    const int milieu = qRound(ellipse.center().y());
    const int gauche = qRound(ellipse.left());
    for (int i = 0; i < largeur * kEchelle; ++i)
        QCOMPARE(QColor(image.pixel(gauche + i, milieu)), kCrayon);
    QCOMPARE(QColor(image.pixel(gauche + largeur * kEchelle, milieu)), kFond);
}

// The cross-hatch's diagonals, one logical pixel wide, step by one device pixel a row at scale 2.
void TestShape::hatchFollowsTheDevicePixels()
{
    constexpr int kEchelle = 2;
    QWidget parent;
    parent.resize(40, 40);
    auto* shape = new TShape(&parent);
    shape->setBrush(kFond, TShape::bsDiagCross);
    shape->setPen(kCrayon, 1);
    shape->setGeometry(3, 5, 34, 30);
    const QImage image = Rendu(parent, kEchelle);

    // The interior at scale 2: the shape's rectangle in device pixels, pulled in by 2 device
    // pixels on every side for the one-pixel pen.
    const QRect dedans = QRect(shape->geometry().topLeft() * kEchelle, shape->size() * kEchelle)
                             .adjusted(kEchelle, kEchelle, -kEchelle, -kEchelle);
    // One device row as text, '#' for the brush colour and '.' for anything else, from the
    // interior's left edge to its right edge.
    const auto ligne = [&](int y) {
        QString lue;
        for (int x = dedans.left(); x <= dedans.right(); ++x)
            lue += QColor(image.pixel(x, y)) == kFond ? QLatin1Char('#') : QLatin1Char('.');
        return lue;
    };
    // Drawn as 2 x 2 blocks, each logical row would show twice. Only where the two diagonals cross
    // (once in 8 logical rows) may a row mirror the next.
    int pareilles = 0;
    int paires = 0;
    // Device rows are compared in pairs, y with y + 1, and paires counts the pairs. A drawing in 2
    // x 2 blocks would make every pair match.
    for (int y = dedans.top(); y < dedans.bottom(); y += 2, ++paires) {
        const QString ici = ligne(y);
        if (ici == ligne(y + 1))
            ++pareilles;
        // Each line is two device pixels across, as one logical pixel, or more where they cross; the
        // frame may cut the first and the last.
        QStringList traits = ici.split(QLatin1Char('.'), Qt::SkipEmptyParts);
        // A run touching either end may be clipped by the frame, so it is left out of the width
        // check.
        if (ici.endsWith(QLatin1Char('#')))
            traits.removeLast();
        // Guarded because removeFirst needs a non-empty list: in a row that is all '#', removeLast
        // has already taken its only run.
        if (ici.startsWith(QLatin1Char('#')) && !traits.isEmpty())
            traits.removeFirst();
        for (const QString& trait : traits)
            QVERIFY2(trait.size() >= 2, qPrintable(QStringLiteral("row %1: %2").arg(y).arg(ici)));
    }
    // Fewer than one pair in four may be identical.
    QVERIFY2(pareilles * 4 < paires, qPrintable(QStringLiteral("%1 rows of %2 repeat the one above").arg(pareilles).arg(paires)));
}

// A shape with no parent: its defaults can be read without showing or painting it.
void TestShape::defaultsAndSetters()
{
    TShape shape;
    QCOMPARE(shape.Shape(), TShape::stRectangle);
    QCOMPARE(shape.BrushColor(), QColor(Qt::white));
    QCOMPARE(shape.BrushStyle(), TShape::bsSolid);
    QCOMPARE(shape.PenColor(), QColor(Qt::black));
    QCOMPARE(shape.PenWidth(), 1);

    shape.setPen(kCrayon, 0);
    QCOMPARE(shape.PenWidth(), 1);  // a zero-width pen still draws one pixel
    // setShape and setBrush are read back at once, with no paint in between.
    shape.setShape(TShape::stCircle);
    shape.setBrush(kFond, TShape::bsDiagCross);
    QCOMPARE(shape.Shape(), TShape::stCircle);
    QCOMPARE(shape.BrushColor(), kFond);
    QCOMPARE(shape.BrushStyle(), TShape::bsDiagCross);
}

QTEST_MAIN(TestShape)
#include "tst_shape.moc"

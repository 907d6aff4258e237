// TMovPanel: the frame it paints, and the drag with the left button on its own surface, kept inside
// its parent.
#include "MovPanel.h"

#include <QLabel>
#include <QListWidget>
#include <QtTest>

namespace {

const QColor kLavande(214, 214, 228);
const QColor kOmbre(128, 128, 128);
const QColor kOmbreFoncee(64, 64, 64);
const QColor kClair(255, 255, 255);
const QColor kLumiere(212, 208, 200);

// The series picker as the dialog lays it out, on a surface of the dialog's size.
struct Dialogue {
    // Builds the series picker: a single border, two-pixel bevels, a three-pixel border band and a
    // raised inner bevel, on a 257 x 222 panel at (318, 51) of a 629 x 356 surface. The panel can
    // travel from x 0 to 629 - 257 = 372 and from y 0 to 356 - 222 = 134, and the drag rows reach
    // both ends.
    Dialogue()
    {
        surface.resize(629, 356);
        panel = new TMovPanel(&surface);
        panel->setBorderStyle(TMovPanel::bsSingle);
        panel->setBevelWidth(2);
        panel->setBorderWidth(3);
        panel->setBevelInner(TMovPanel::bvRaised);
        panel->setColor(kLavande);
        panel->setGeometry(318, 51, 257, 222);
        // Read only after the frame properties are set, because they move the client area: the
        // defaults test sees it go from (0, 0) to (2, 2). With origin (2, 2) the label lands at
        // (44, 17) and the list at (18, 36).
        const QPoint origine = panel->ClientRect().topLeft();
        label = new QLabel(QStringLiteral("Cliquer sur un fichier de mots"), panel);
        label->setGeometry(QRect(origine + QPoint(42, 15), QSize(169, 16)));
        liste = new QListWidget(panel);
        liste->addItems({QStringLiteral("animaux.pdu"), QStringLiteral("pays.pdu")});
        liste->setGeometry(QRect(origine + QPoint(16, 34), QSize(225, 154)));
        surface.show();
    }

    // Presses at a point of the surface, moves the pointer by each step in turn, releases.
    void Glisser(QWidget* cible, QPoint depart, const QList<QPoint>& pas, Qt::MouseButton bouton)
    {
        // The pointer's path is given in surface coordinates and mapped into the target at each
        // event. Once the panel has moved, the same surface point gives a new local point, as it
        // would for a pointer that stays put on the screen.
        const auto local = [&](QPoint p) { return cible->mapFrom(&surface, p); };
        QPoint p = depart;
        QTest::mousePress(cible, bouton, {}, local(p));
        // The steps add up, each one going on from where the previous one ended: {-20, 5} then
        // {-80, 15} leave the pointer 100 to the left of the start and 20 below it.
        for (const QPoint& d : pas) {
            p += d;
            QTest::mouseMove(cible, local(p));
        }
        QTest::mouseRelease(cible, bouton, {}, local(p));
    }

    QWidget surface;
    TMovPanel* panel = nullptr;
    QLabel* label = nullptr;
    QListWidget* liste = nullptr;
};

// Wrapped in QColor so comparisons with the colour constants are exact RGB matches and a failure
// prints colours.
QColor Pixel(const QImage& image, int x, int y) { return QColor(image.pixel(x, y)); }

}  // namespace

class TestMovPanel : public QObject {
    Q_OBJECT
private slots:
    void defaults();
    void paintsTheDialogsFrame();
    void leftDragOnItsSurfaceMovesItInsideTheParent_data();
    void leftDragOnItsSurfaceMovesItInsideTheParent();
    void otherButtonsDoNothing_data();
    void otherButtonsDoNothing();
    void pressInAChildDoesNotMoveIt_data();
    void pressInAChildDoesNotMoveIt();
    void clickInTheListSelectsAFile();
    void keepsItsPlaceWhenHiddenAndDragsOnFromThere();
};

void TestMovPanel::defaults()
{
    QWidget parent;
    TMovPanel panel(&parent);
    QCOMPARE(panel.BevelOuter(), TMovPanel::bvRaised);
    QCOMPARE(panel.BevelInner(), TMovPanel::bvNone);
    QCOMPARE(panel.BevelWidth(), 1);
    QCOMPARE(panel.BorderWidth(), 0);
    QCOMPARE(panel.BorderStyle(), TMovPanel::bsNone);
    QCOMPARE(panel.Color(), kLumiere);  // clBtnFace
    panel.setGeometry(0, 0, 40, 30);
    // With no border and a one-pixel bevel, the client area is the whole 40 x 30 and the interior
    // sits one pixel in on each side.
    QCOMPARE(panel.ClientRect(), QRect(0, 0, 40, 30));
    QCOMPARE(panel.InteriorRect(), QRect(1, 1, 38, 28));

    // The two corners read the bevel's light and shadow; (1, 1) is just inside the one-pixel bevel
    // and shows the face colour.
    const QImage image = panel.grab().toImage();
    QCOMPARE(Pixel(image, 0, 0), kClair);   // raised 1-px bevel
    QCOMPARE(Pixel(image, 39, 29), kOmbre);
    QCOMPARE(Pixel(image, 1, 1), kLumiere);

    // A form file may set them by name.
    QVERIFY(panel.setProperty("BorderStyle", QVariant::fromValue(TMovPanel::bsSingle)));
    QVERIFY(panel.setProperty("BevelWidth", 2));
    QCOMPARE(panel.BorderStyle(), TMovPanel::bsSingle);
    QCOMPARE(panel.BevelWidth(), 2);
    // The single border and the two-pixel bevel pull the client area in by 2 on each side: 40 - 4
    // = 36 and 30 - 4 = 26.
    QCOMPARE(panel.ClientRect(), QRect(2, 2, 36, 26));
}

void TestMovPanel::paintsTheDialogsFrame()
{
    Dialogue d;
    // The interior sits 7 pixels further in: 2 for the outer bevel, 3 for the border band, 2 for
    // the inner bevel. From (2, 2, 253, 218) that gives (9, 9), with 253 - 14 = 239 by 218 - 14 =
    // 204.
    QCOMPARE(d.panel->ClientRect(), QRect(2, 2, 253, 218));
    QCOMPARE(d.panel->InteriorRect(), QRect(9, 9, 239, 204));
    QVERIFY(d.panel->ClientRect().contains(d.label->geometry()));
    QVERIFY(d.panel->InteriorRect().contains(d.liste->geometry()));

    QImage image(d.panel->size(), QImage::Format_RGB32);
    // Rendered without DrawChildren, so only the panel's own frame and face are sampled and the
    // label and list cannot cover the sampled pixels. DrawWindowBackground paints the face over
    // the image's undefined start.
    d.panel->render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    struct Attendu {
        int x, y;
        QColor couleur;
        const char* quoi;
    };
    // Row 100 crosses the frame from both sides. x 0-1 is the sunken edge, 2-3 the outer bevel,
    // 4-6 the band, 7-8 the inner bevel and 9 the first interior pixel; the right side mirrors
    // this from 256 down to 247.
    const Attendu attendus[] = {
        {0, 100, kOmbre, "sunken edge, outer ring, left"},
        {1, 100, kOmbreFoncee, "sunken edge, inner ring, left"},
        {256, 100, kClair, "sunken edge, outer ring, right"},
        {255, 100, kLumiere, "sunken edge, inner ring, right"},
        {2, 100, kClair, "outer bevel, raised, left"},
        {3, 100, kClair, "outer bevel, second pixel"},
        {254, 100, kOmbre, "outer bevel, raised, right"},
        {253, 100, kOmbre, "outer bevel, right, second pixel"},
        {4, 100, kLavande, "border band, first pixel"},
        {6, 100, kLavande, "border band, third pixel"},
        {7, 100, kClair, "inner bevel, raised, left"},
        {8, 100, kClair, "inner bevel, second pixel"},
        {249, 100, kOmbre, "inner bevel, right"},
        {248, 100, kOmbre, "inner bevel, right, second pixel"},
        {247, 100, kLavande, "inside, right"},
        {9, 100, kLavande, "inside"},
        {100, 0, kOmbre, "sunken edge, top"},
        {100, 221, kClair, "sunken edge, bottom"},
        {100, 7, kClair, "inner bevel, top"},
        {100, 213, kOmbre, "inner bevel, bottom"},
        {200, 205, kLavande, "free area below the list"},
    };
    // QVERIFY2 stops at the first wrong pixel and prints its label, so a failure names the ring
    // that is out of place.
    for (const Attendu& a : attendus)
        QVERIFY2(Pixel(image, a.x, a.y) == a.couleur, a.quoi);
}

// Each expected position is the start (318, 51) plus the sum of the steps, held within 0..372 and
// 0..134. For example {30, -40} gives (348, 11), and {100, -30} gives (418, 21), held to (372,
// 21).
void TestMovPanel::leftDragOnItsSurfaceMovesItInsideTheParent_data()
{
    QTest::addColumn<QPoint>("prise");  // on the panel
    QTest::addColumn<QList<QPoint>>("pas");
    QTest::addColumn<QPoint>("arrivee");

    QTest::newRow("on the bevel, left and down") << QPoint(3, 3) << QList<QPoint>{{-20, 5}, {-80, 15}}
                                                 << QPoint(218, 71);
    QTest::newRow("on the border band, right and up") << QPoint(5, 100) << QList<QPoint>{{30, -40}}
                                                      << QPoint(348, 11);
    QTest::newRow("on the free area under the list") << QPoint(128, 205) << QList<QPoint>{{-18, 9}}
                                                     << QPoint(300, 60);
    QTest::newRow("there and back") << QPoint(3, 3) << QList<QPoint>{{-50, 50}, {50, -50}} << QPoint(318, 51);
    QTest::newRow("held at the top-left") << QPoint(3, 3) << QList<QPoint>{{-1000, -1000}} << QPoint(0, 0);
    QTest::newRow("held at the bottom-right") << QPoint(3, 3) << QList<QPoint>{{1000, 1000}} << QPoint(372, 134);
    QTest::newRow("held on one side only") << QPoint(3, 3) << QList<QPoint>{{100, -30}} << QPoint(372, 21);
    // Shows how the hold works. -400 alone would put x at -82, held to 0, yet coming back by 300
    // ends at 218 = 318 - 100, not at 300. The position follows the pointer's total offset from
    // the press and is held afresh each time, rather than adding up held steps.
    QTest::newRow("out and back in again") << QPoint(3, 3) << QList<QPoint>{{-400, 0}, {300, 0}}
                                           << QPoint(218, 51);
}

void TestMovPanel::leftDragOnItsSurfaceMovesItInsideTheParent()
{
    QFETCH(QPoint, prise);
    QFETCH(QList<QPoint>, pas);
    QFETCH(QPoint, arrivee);

    Dialogue d;
    const QPoint listeDansPanel = d.liste->pos();
    // The grip is given in panel coordinates and becomes a surface point before the panel moves.
    d.Glisser(d.panel, d.panel->mapTo(&d.surface, prise), pas, Qt::LeftButton);
    QCOMPARE(d.panel->pos(), arrivee);
    // The list's place on the surface moves with the panel while its offset inside the panel stays
    // the same.
    QCOMPARE(d.liste->mapTo(&d.surface, QPoint()), arrivee + listeDansPanel);
}

void TestMovPanel::otherButtonsDoNothing_data()
{
    QTest::addColumn<Qt::MouseButton>("bouton");
    QTest::newRow("right") << Qt::RightButton;
    QTest::newRow("middle") << Qt::MiddleButton;
}

void TestMovPanel::otherButtonsDoNothing()
{
    QFETCH(Qt::MouseButton, bouton);
    Dialogue d;
    // (321, 54) is the panel's point (3, 3) on its outer bevel, where a left press would start a
    // drag.
    d.Glisser(d.panel, QPoint(321, 54), {{-60, 30}, {-40, 10}}, bouton);
    QCOMPARE(d.panel->pos(), QPoint(318, 51));
}

void TestMovPanel::pressInAChildDoesNotMoveIt_data()
{
    QTest::addColumn<QString>("enfant");
    QTest::newRow("label, which lets presses through") << QStringLiteral("label");
    QTest::newRow("list, which takes them") << QStringLiteral("liste");
}

void TestMovPanel::pressInAChildDoesNotMoveIt()
{
    QFETCH(QString, enfant);
    Dialogue d;
    // A list's mouse events go to its viewport, so the press is sent there. A QLabel ignores
    // presses and lets them reach the panel, yet the panel must stay put: only a press on the
    // panel's own surface may start a drag.
    QWidget* cible = enfant == QLatin1String("label") ? static_cast<QWidget*>(d.label) : d.liste->viewport();
    d.Glisser(cible, cible->mapTo(&d.surface, cible->rect().center()), {{-50, 20}, {-50, 20}}, Qt::LeftButton);
    QCOMPARE(d.panel->pos(), QPoint(318, 51));
}

void TestMovPanel::clickInTheListSelectsAFile()
{
    Dialogue d;
    // visualItemRect is in viewport coordinates, which is where the click is sent.
    const QRect premier = d.liste->visualItemRect(d.liste->item(0));
    QTest::mouseClick(d.liste->viewport(), Qt::LeftButton, {}, premier.center());
    QCOMPARE(d.liste->currentRow(), 0);
    QCOMPARE(d.panel->pos(), QPoint(318, 51));
}

void TestMovPanel::keepsItsPlaceWhenHiddenAndDragsOnFromThere()
{
    Dialogue d;
    // (321, 54) is the panel's point (3, 3); the {-100, 20} step leaves the panel at (218, 71).
    d.Glisser(d.panel, QPoint(321, 54), {{-100, 20}}, Qt::LeftButton);
    QCOMPARE(d.panel->pos(), QPoint(218, 71));
    d.panel->hide();
    d.panel->show();
    QCOMPARE(d.panel->pos(), QPoint(218, 71));
    // (221, 74) is the same panel point (3, 3) at the panel's new place. The drag goes on from
    // there, not from where the panel was before it was hidden, and {10, 10} ends at (228, 81).
    d.Glisser(d.panel, QPoint(221, 74), {{10, 10}}, Qt::LeftButton);
    QCOMPARE(d.panel->pos(), QPoint(228, 81));
}

QTEST_MAIN(TestMovPanel)
#include "tst_movpanel.moc"

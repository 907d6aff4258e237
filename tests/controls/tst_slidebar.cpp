// The level slide bar: geometry, drawing, keys, mouse and the partial repaints of the thumb.

#include "SlideBar.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMetaEnum>
#include <QPaintEvent>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include <climits>
#include <functional>
#include <map>
#include <memory>

namespace {

const QColor kPanelColour(206, 103, 0);  // the status panel that holds the level bar
// Built with qRgb, so the alpha is 255. That is what QImage::pixel returns from the Format_RGB32
// images read here, so the comparisons are exact.
const QRgb kBlack = qRgb(0, 0, 0);
const QRgb kGray = qRgb(128, 128, 128);
const QRgb kSilver = qRgb(192, 192, 192);
const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kRed = qRgb(255, 0, 0);
const QRgb kPanel = kPanelColour.rgb();

// The thumb pictures, top row first: K black, W white, S silver, G gray, '-' shows what lies below.
const char* const kThumbMaps[] = {
    "-KKK-/KWWSK/KWSGK/KWSGK/KWSGK/KWSGK/KWSGK/KWSGK/KSGGK/-KKK-",
    "-KKKK-/KWWWSK/KWSSGK/KWSSGK/KWSSGK/KWSSGK/KWSSGK/KWSSGK/KWSSGK/KWSSGK/KSGGGK/-KKKK-",
    "-KKKKKKKK-/KWWWWWWWSK/KWSSSSSSGK/KSGGGGGGGK/-KKKKKKKK-",
    "-KKKKKKKKKK-/KWWWWWWWWWSK/KWSSSSSSSSGK/KWSSSSSSSSGK/KSGGGGGGGGGK/-KKKKKKKKKK-",
    "--KKKK--/-KWWWSK-/KWWSSSSK/KWSSSSGK/KWSSSSGK/KSSSSGGK/-KSGGGK-/--KKKK--",
    "KKKKKKKK/KWWWWWSK/KWSSSSGK/KWSSSSGK/KWSSSSGK/KWSSSSGK/KSGGGGGK/KKKKKKKK",
    "---KK---/--KWWK--/-KWWSSK-/KWWSSSGK/KWSSSGGK/-KSSGGK-/--KGGK--/---KK---",
    "-----KK-----/----KWWK----/---KWSSWK---/--KWSSSSWK--/-KWSSSSSSWK-/KWSSSSSSSSWK/KGSSSSSSSSGK/"
    "-KGSSSSSSGK-/--KGSSSSGK--/---KGSSGK---/----KGGK----/-----KK-----",
    "----K----/---KWK---/--KWWSK--/-KWWSSSK-/KWWSSSGGK/-KSSSGGK-/--KSGGK--/---KGK---/----K----",
    "-----K-----/----KWK----/---KWWSK---/--KWWSSSK--/-KWWSSSSSK-/KWWSSSSSGGK/-KSSSSSGGK-/--KSSSGGK--/"
    "---KSGGK---/----KGK----/-----K-----",
};

// Thumb rectangle as left, top, right and bottom, the last two exclusive.
QRect box(int left, int top, int right, int bottom)
{
    // Turns an exclusive right and bottom into a width and height: box(0, 3, 8, 11) is the 8 x 8
    // rectangle at (0, 3).
    return QRect(left, top, right - left, bottom - top);
}

// Track box as x0, y0, x1, y1, all four edges painted.
QRect track(int x0, int y0, int x1, int y1)
{
    // Both corners are included: track(4, 6, 86, 8) is 83 x 3. The corners are kept as given, so
    // track(5, 1, 3, 7) is the same negative-width rectangle TrackRect reports for a bar narrower
    // than its thumb.
    return QRect(QPoint(x0, y0), QPoint(x1, y1));
}

// A window in the status panel's colour with a bar and a button to hand the focus to.
struct Window {
    QWidget window;
    TSlideBar* bar;
    QPushButton* other;

    // The window is filled with the panel colour, so pixels the bar leaves to its background read
    // kPanel. With gameSettings the bar is set up as the game's level bar: three levels, a square
    // thumb, a red focus colour and three labels. Tests that need the plain control pass false.
    explicit Window(QSize size = QSize(90, 15), bool gameSettings = true)
    {
        QPalette palette = window.palette();
        palette.setColor(QPalette::Window, kPanelColour);
        window.setPalette(palette);
        window.setAutoFillBackground(true);
        window.resize(200, 140);
        bar = new TSlideBar(&window);
        bar->move(73, 5);
        bar->resize(size);
        if (gameSettings) {
            bar->setMax(3);
            bar->setThumbStyle(TSlideBar::tsSquare1);
            bar->setFocusColor(Qt::red);
            bar->setLabels({"Niveau 1", "Niveau 2", "Niveau 3"});
        }
        other = new QPushButton(QStringLiteral("Autre"), &window);
        other->move(10, 100);
        window.show();
        window.activateWindow();
        // Set once the window is active. Tests that depend on focus or on the window's look check
        // it with QVERIFY_READY; the others go on regardless.
        ready = QTest::qWaitForWindowActive(&window);
    }
    bool ready = false;

    // Converted to RGB32, so pixel() returns full-alpha values that match the colour constants
    // exactly.
    QImage picture() const { return bar->grab().toImage().convertToFormat(QImage::Format_RGB32); }
};

#define QVERIFY_READY(w) QVERIFY2((w).ready, "the test window never became active")

// The event is built by hand and sent straight to the bar, so its button and its held buttons are
// exactly those given. A move can therefore carry the left button held or no button at all.
void mouse(TSlideBar* bar, QEvent::Type type, Qt::MouseButton button, QPoint point, Qt::MouseButtons held)
{
    QMouseEvent event(type, point, bar->mapToGlobal(point), button, held, Qt::NoModifier);
    QApplication::sendEvent(bar, &event);
}

void press(TSlideBar* bar, QPoint point, Qt::MouseButton button = Qt::LeftButton)
{
    // A press lists its own button as held and a release lists none, while moveHeld keeps the left
    // button down, as during a real drag.
    mouse(bar, QEvent::MouseButtonPress, button, point, button);
}

void moveHeld(TSlideBar* bar, QPoint point)
{
    mouse(bar, QEvent::MouseMove, Qt::NoButton, point, Qt::LeftButton);
}

void release(TSlideBar* bar, QPoint point, Qt::MouseButton button = Qt::LeftButton)
{
    mouse(bar, QEvent::MouseButtonRelease, button, point, Qt::NoButton);
}

// Called only for codes other than '-', which the caller reads from the picture beneath, so the
// default case covers 'K'.
QRgb mapColour(char code)
{
    switch (code) {
    case 'W': return kWhite;
    case 'S': return kSilver;
    case 'G': return kGray;
    default: return kBlack;
    }
}

QString colourName(QRgb rgb)
{
    return QColor(rgb).name();
}

// Records the regions of the paint events that reach a widget.
class PaintRecorder : public QObject {
public:
    // Sees each paint event before the bar does; the base eventFilter returns false, so painting
    // goes on unchanged. all() unions the regions, so a test can compare the total repainted area
    // however it was split into events.
    explicit PaintRecorder(QWidget* widget) { widget->installEventFilter(this); }
    QList<QRegion> regions;
    QRegion all() const
    {
        QRegion sum;
        for (const QRegion& region : regions)
            sum += region;
        return sum;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            regions.append(static_cast<QPaintEvent*>(event)->region());
        return QObject::eventFilter(watched, event);
    }
};

void settle()
{
    // Two rounds, so that events posted while the first round runs are also handled before the
    // test reads anything.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

// For example, level 2 with focus gives golden/level2-focused.png under the source tree's test
// folder.
QString goldenPath(int level, bool focused)
{
    return QStringLiteral(PENDU_SOURCE_DIR "/tests/controls/golden/level%1-%2.png")
        .arg(level)
        .arg(focused ? QStringLiteral("focused") : QStringLiteral("unfocused"));
}

}  // namespace

class TestSlideBar : public QObject {
    Q_OBJECT
private slots:
    void constructionGivesTheInitialValuesAndNoChangeEvent();

    void trackBoxFollowsSizeAndThickness_data();
    void trackBoxFollowsSizeAndThickness();
    void thumbSitsAtItsValuesPlace_data();
    void thumbSitsAtItsValuesPlace();
    void trackPixelsFollowTheLoweredStyle_data();
    void trackPixelsFollowTheLoweredStyle();
    void tickPlacesTruncateTheExtendedProduct_data();
    void tickPlacesTruncateTheExtendedProduct();
    void ticksOfABarNarrowerThanItsThumb();
    void raisedStyleSwapsThePens();
    void thumbPixelsFollowTheMapsAndTheMask_data();
    void thumbPixelsFollowTheMapsAndTheMask();
    void finePicturesAtScale2_data();
    void finePicturesAtScale2();
    void goldenPictures_data();
    void goldenPictures();

    void pointMapsToTheNearestValue_data();
    void pointMapsToTheNearestValue();
    void thicknessAcceptsOneToFiveOnly_data();
    void thicknessAcceptsOneToFiveOnly();
    void thumbStyleIgnoresAValueWithoutAPicture_data();
    void thumbStyleIgnoresAValueWithoutAPicture();
    void orientationFollowsTheShapeAtEveryResize();

    void keysMoveThePosition_data();
    void keysMoveThePosition();
    void pageStepIsATenthOfTheSpan_data();
    void pageStepIsATenthOfTheSpan();
    void arrowsStayWithTheBarAndTabLeavesIt();

    void pressAndReleaseOnTheThumbTakeTheReleaseValue_data();
    void pressAndReleaseOnTheThumbTakeTheReleaseValue();
    void pressOffTheThumbStepsTowardTheRelease_data();
    void pressOffTheThumbStepsTowardTheRelease();
    void dragPutsTheThumbUnderThePointer();
    void otherButtonsOnlyTakeTheFocus_data();
    void otherButtonsOnlyTakeTheFocus();
    void handPointerFollowsHandCursor();
    void grooveKeepsTheFocusLookWhileTheWindowIsInactive();

    void propertyWritesRepaintAllOrNothing_data();
    void propertyWritesRepaintAllOrNothing();
    void movingTheThumbRepaintsOnlyItsTwoPlaces();
    void movedThumbLeavesTheSamePictureAsAFullRepaint();
    void backgroundFollowsTheParentsColour();
    void degenerateRangesAndSizesStayDrawable_data();
    void degenerateRangesAndSizesStayDrawable();
};

// At the default 100 x 15 size with the 8 x 8 circle thumb, the thumb starts at level 1 at the
// left end, 3 pixels down: (15 - 8) / 2, rounded down.
void TestSlideBar::constructionGivesTheInitialValuesAndNoChangeEvent()
{
    TSlideBar bar;
    QCOMPARE(bar.size(), QSize(100, 15));
    QCOMPARE(bar.Min(), 1);
    QCOMPARE(bar.Max(), 10);
    QCOMPARE(bar.Position(), 1);
    QCOMPARE(bar.Orientation(), TSlideBar::orHorizontal);
    QCOMPARE(bar.Style(), TSlideBar::bsLowered);
    QCOMPARE(bar.Thickness(), 1);
    QVERIFY(bar.Ticks());
    QCOMPARE(bar.ThumbStyle(), TSlideBar::tsCircle1);
    QCOMPARE(bar.FocusColor(), QColor(Qt::black));
    QVERIFY(bar.HandCursor());
    QVERIFY(bar.Labels().isEmpty());
    QCOMPARE(bar.focusPolicy(), Qt::StrongFocus);
    QCOMPARE(bar.ThumbRect(), box(0, 3, 8, 11));

    // Loading the game dialog configures the bar without a single change notification.
    QSignalSpy changes(&bar, &TSlideBar::changed);
    bar.setMax(3);
    bar.setThumbStyle(TSlideBar::tsSquare1);
    bar.setFocusColor(Qt::red);
    bar.setLabels({"Niveau 1", "Niveau 2", "Niveau 3"});
    bar.resize(90, 15);
    // The spy was attached after construction, so only the dialog-style writes and the resize are
    // counted, and none of them may emit changed.
    QCOMPARE(changes.count(), 0);
    QCOMPARE(bar.Labels(), QStringList({"Niveau 1", "Niveau 2", "Niveau 3"}));
}

// Across, the track runs from x 4 to 90 - 4 = 86, the thumb's centre at its two ends. Its across
// extent is the thickness plus one outline row on each side: thickness 1 gives rows 6 to 8 and
// thickness 5 gives rows 4 to 10. Upright, the same holds with x and y swapped.
void TestSlideBar::trackBoxFollowsSizeAndThickness_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("thickness");
    QTest::addColumn<QRect>("expected");
    QTest::newRow("game bar") << QSize(90, 15) << 1 << track(4, 6, 86, 8);
    QTest::newRow("game bar turned upright") << QSize(15, 90) << 1 << track(6, 4, 8, 86);
    QTest::newRow("game bar, thickness 5") << QSize(90, 15) << 5 << track(4, 4, 86, 10);
    QTest::newRow("upright, thickness 4") << QSize(15, 90) << 4 << track(4, 4, 9, 86);
}

void TestSlideBar::trackBoxFollowsSizeAndThickness()
{
    QFETCH(QSize, size);
    QFETCH(int, thickness);
    QFETCH(QRect, expected);
    Window w(size);
    w.bar->setThickness(thickness);
    QCOMPARE(w.bar->TrackRect(), expected);

    // The inside of the box is the groove's colour, its outline is not.
    w.other->setFocus();
    const QImage picture = w.picture();
    // A point 20 pixels along the axis, clear of the level-1 thumb at 0 to 7.
    const QPoint clear = w.bar->Orientation() == TSlideBar::orHorizontal ? QPoint(20, 0) : QPoint(0, 20);
    const int across0 = w.bar->Orientation() == TSlideBar::orHorizontal ? expected.top() : expected.left();
    const int across1 = w.bar->Orientation() == TSlideBar::orHorizontal ? expected.bottom() : expected.right();
    for (int a = across0; a <= across1; ++a) {
        const QPoint p = w.bar->Orientation() == TSlideBar::orHorizontal ? QPoint(clear.x(), a) : QPoint(a, clear.y());
        // The lowered look: the first row across is gray, the last white and the rows between
        // silver; with thickness 1 these are rows 6, 7 and 8.
        const QRgb want = a == across0 ? kGray : a == across1 ? kWhite : kSilver;
        QVERIFY2(picture.pixel(p) == want, qPrintable(QStringLiteral("at (%1, %2): %3, expected %4")
                                                          .arg(p.x()).arg(p.y())
                                                          .arg(colourName(picture.pixel(p)), colourName(want))));
    }
}

// The thumb's leading edge moves by (length - 8) / (Max - Min) per level. On 90 pixels with three
// levels that is 82 / 2 = 41, giving 0, 41 and 82. Upright, level 1 is at the bottom, y 82, and
// level 3 at the top.
void TestSlideBar::thumbSitsAtItsValuesPlace_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("max");
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("value");
    QTest::addColumn<QRect>("expected");
    const int square = TSlideBar::tsSquare1;
    const int circle = TSlideBar::tsCircle1;
    QTest::newRow("game bar, level 1") << QSize(90, 15) << 3 << square << 1 << box(0, 3, 8, 11);
    QTest::newRow("game bar, level 2") << QSize(90, 15) << 3 << square << 2 << box(41, 3, 49, 11);
    QTest::newRow("game bar, level 3") << QSize(90, 15) << 3 << square << 3 << box(82, 3, 90, 11);
    QTest::newRow("upright, level 1 at the bottom") << QSize(15, 90) << 3 << square << 1 << box(3, 82, 11, 90);
    QTest::newRow("upright, level 2") << QSize(15, 90) << 3 << square << 2 << box(3, 41, 11, 49);
    QTest::newRow("upright, level 3 at the top") << QSize(15, 90) << 3 << square << 3 << box(3, 0, 11, 8);
    // 92 / 8 = 11.5: the halves go to the even neighbour.
    QTest::newRow("tie 11.5 rounds up to 12") << QSize(100, 15) << 9 << circle << 2 << box(12, 3, 20, 11);
    // 34.5 is 3 * 11.5. Rounding half to even gives 34, where rounding half up would give 35; 11.5
    // goes to 12 in the same way.
    QTest::newRow("tie 34.5 rounds down to 34") << QSize(100, 15) << 9 << circle << 4 << box(34, 3, 42, 11);
}

void TestSlideBar::thumbSitsAtItsValuesPlace()
{
    QFETCH(QSize, size);
    QFETCH(int, max);
    QFETCH(int, style);
    QFETCH(int, value);
    QFETCH(QRect, expected);
    // The plain control, so the default circle thumb stays unless the row sets another.
    Window w(size, false);
    w.bar->setMax(max);
    w.bar->setThumbStyle(static_cast<TSlideBar::TThumbStyle>(style));
    w.bar->setPosition(value);
    QCOMPARE(w.bar->Position(), value);
    QCOMPARE(w.bar->ThumbRect(), expected);
}

// Each row's value puts the thumb away from the point that row reads.
void TestSlideBar::trackPixelsFollowTheLoweredStyle_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("value");  // puts the thumb away from the pixels looked at
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<QRgb>("expected");
    const QSize across(90, 15);
    const QSize upright(15, 90);
    // Ticks at x 4, 45 and 85 on rows 5 and 6, the light stroke one column to the right.
    QTest::newRow("first tick, dark") << across << 3 << QPoint(4, 5) << kGray;
    QTest::newRow("first tick, light") << across << 3 << QPoint(5, 5) << kWhite;
    QTest::newRow("first tick over the groove's edge") << across << 3 << QPoint(5, 6) << kWhite;
    QTest::newRow("middle tick, dark") << across << 1 << QPoint(45, 5) << kGray;
    QTest::newRow("middle tick, light") << across << 1 << QPoint(46, 6) << kWhite;
    QTest::newRow("last tick, dark") << across << 1 << QPoint(85, 5) << kGray;
    QTest::newRow("last tick, light") << across << 1 << QPoint(86, 5) << kWhite;
    QTest::newRow("no tick beside a tick") << across << 1 << QPoint(44, 5) << kPanel;
    QTest::newRow("above the ticks") << across << 1 << QPoint(45, 4) << kPanel;
    QTest::newRow("upper edge between ticks") << across << 1 << QPoint(44, 6) << kGray;
    QTest::newRow("left edge") << across << 3 << QPoint(4, 7) << kGray;
    QTest::newRow("lower edge from x0") << across << 3 << QPoint(4, 8) << kWhite;
    QTest::newRow("groove inside at its first pixel") << across << 3 << QPoint(5, 7) << kSilver;
    QTest::newRow("groove inside at its last pixel") << across << 1 << QPoint(85, 7) << kSilver;
    QTest::newRow("right edge") << across << 1 << QPoint(86, 7) << kWhite;
    QTest::newRow("beyond the box") << across << 1 << QPoint(87, 7) << kPanel;
    QTest::newRow("below the box") << across << 1 << QPoint(20, 9) << kPanel;
    // Upright: ticks at y 85, 44 and 4 on columns 5 and 6, the light stroke one row below.
    QTest::newRow("upright bottom tick, dark") << upright << 3 << QPoint(5, 85) << kGray;
    QTest::newRow("upright bottom tick, light") << upright << 3 << QPoint(6, 86) << kWhite;
    QTest::newRow("upright middle tick, dark") << upright << 1 << QPoint(5, 44) << kGray;
    QTest::newRow("upright middle tick, light") << upright << 1 << QPoint(5, 45) << kWhite;
    QTest::newRow("upright top tick, dark") << upright << 1 << QPoint(6, 4) << kGray;
    QTest::newRow("upright top tick, light") << upright << 1 << QPoint(5, 5) << kWhite;
    QTest::newRow("upright, no tick left of the box") << upright << 1 << QPoint(4, 44) << kPanel;
    QTest::newRow("upright groove inside") << upright << 1 << QPoint(7, 20) << kSilver;
    QTest::newRow("upright right edge") << upright << 1 << QPoint(8, 20) << kWhite;
}

void TestSlideBar::trackPixelsFollowTheLoweredStyle()
{
    QFETCH(QSize, size);
    QFETCH(int, value);
    QFETCH(QPoint, point);
    QFETCH(QRgb, expected);
    Window w(size);
    QVERIFY_READY(w);
    w.other->setFocus();
    w.bar->setPosition(value);
    // Guards the table: a point under the thumb would read thumb pixels, not the track's.
    QVERIFY(!w.bar->ThumbRect().contains(point));
    const QRgb got = w.picture().pixel(point);
    QVERIFY2(got == expected, qPrintable(colourName(got) + QStringLiteral(", expected ") + colourName(expected)));
}

void TestSlideBar::tickPlacesTruncateTheExtendedProduct_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPoint>("dark");
    QTest::addColumn<QPoint>("clear");
    // 1 ... 7 on 82 pixels: the ratio is a double just under 41 / 3, so 3 * ratio is just under 41 and
    // value 4's mark lies 40 pixels from the first one; a product rounded to a double would make it 41.
    QTest::newRow("across") << QSize(90, 15) << QPoint(44, 5) << QPoint(46, 5);
    QTest::newRow("upright") << QSize(15, 90) << QPoint(5, 45) << QPoint(5, 44);
}

void TestSlideBar::tickPlacesTruncateTheExtendedProduct()
{
    QFETCH(QSize, size);
    QFETCH(QPoint, dark);
    QFETCH(QPoint, clear);
    Window w(size);
    QVERIFY_READY(w);
    w.other->setFocus();
    // Across, value 4's mark has its dark stroke at x 44. A mark at x 45 would have its light
    // stroke at 46, so reading the panel colour at 46 shows the mark is not there.
    w.bar->setMax(7);
    const QImage picture = w.picture();
    QCOMPARE(colourName(picture.pixel(dark)), colourName(kGray));
    QCOMPARE(colourName(picture.pixel(clear)), colourName(kPanel));
}

void TestSlideBar::ticksOfABarNarrowerThanItsThumb()
{
    // 8 x 8 with the 10 x 5 lying bar: the track runs backwards from x0 = 5 to x1 = 3 and the ratio is
    // -1, so the marks of 1, 2 and 3 stand at x 5, 4 and 2. The thick groove leaves row 0 above the thumb.
    Window w(QSize(8, 8), false);
    QVERIFY_READY(w);
    w.other->setFocus();
    w.bar->setMax(3);
    w.bar->setThumbStyle(TSlideBar::tsBar3);
    w.bar->setThickness(5);
    QCOMPARE(w.bar->TrackRect(), track(5, 1, 3, 7));
    QCOMPARE(w.bar->ThumbRect(), box(0, 1, 10, 6));
    const QImage picture = w.picture();
    // Row 0 lies above the thumb. Each mark paints its dark stroke at its own x and its light
    // stroke one column to the right. x 5 reads white because the light stroke of the mark at 4
    // covers the dark stroke of the mark at 5, and x 6 is the light stroke of the mark at 5.
    const QRgb expected[] = {kPanel, kPanel, kGray, kWhite, kGray, kWhite, kWhite, kPanel};
    for (int x = 0; x < 8; ++x)
        QVERIFY2(picture.pixel(x, 0) == expected[x],
                 qPrintable(QStringLiteral("(%1, 0): %2, expected %3")
                                .arg(x).arg(colourName(picture.pixel(x, 0)), colourName(expected[x]))));
}

void TestSlideBar::raisedStyleSwapsThePens()
{
    Window w;
    QVERIFY_READY(w);
    w.other->setFocus();
    w.bar->setPosition(3);
    // Under the lowered style the same points give the opposite colours, as
    // trackPixelsFollowTheLoweredStyle shows for the tick at (4, 5) and (5, 5).
    w.bar->setStyle(TSlideBar::bsRaised);
    const QImage picture = w.picture();
    QCOMPARE(colourName(picture.pixel(4, 5)), colourName(kWhite));  // tick, dark pen
    QCOMPARE(colourName(picture.pixel(5, 5)), colourName(kGray));   // tick, light pen
    QCOMPARE(colourName(picture.pixel(20, 6)), colourName(kWhite));  // upper edge
    QCOMPARE(colourName(picture.pixel(20, 8)), colourName(kGray));   // lower edge
}

void TestSlideBar::thumbPixelsFollowTheMapsAndTheMask_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<QString>("map");
    const QMetaEnum styles = QMetaEnum::fromType<TSlideBar::TThumbStyle>();
    // Each style's value indexes kThumbMaps directly, so entry i must be the picture of the style
    // whose value is i; the enum key names the row.
    for (int style = TSlideBar::tsBar1; style <= TSlideBar::tsDiamond4; ++style)
        QTest::newRow(styles.valueToKey(style)) << style << QString::fromLatin1(kThumbMaps[style]);
}

void TestSlideBar::thumbPixelsFollowTheMapsAndTheMask()
{
    QFETCH(int, style);
    QFETCH(QString, map);
    Window w;
    QVERIFY_READY(w);
    w.other->setFocus();
    w.bar->setThumbStyle(static_cast<TSlideBar::TThumbStyle>(style));
    const QImage under = w.picture();  // thumb at level 1, far from the middle
    // At level 2 the thumb covers the middle of the track, where the under picture shows the track
    // and marks with no thumb on them.
    w.bar->setPosition(2);
    const QImage picture = w.picture();
    const QRect thumb = w.bar->ThumbRect();
    const QStringList rows = map.split(QLatin1Char('/'));
    // The map's width and height must match the thumb before rows[y][x] is read, which keeps the
    // indices in range.
    QCOMPARE(thumb.size(), QSize(int(rows.front().size()), int(rows.size())));
    for (int y = 0; y < thumb.height(); ++y) {
        for (int x = 0; x < thumb.width(); ++x) {
            const QPoint p = thumb.topLeft() + QPoint(x, y);
            const char code = rows[y][x].toLatin1();
            // Wherever the map has '-', the thumb must leave the pixel beneath unchanged, so the
            // thumb is drawn through a mask.
            const QRgb want = code == '-' ? under.pixel(p) : mapColour(code);
            QVERIFY2(picture.pixel(p) == want,
                     qPrintable(QStringLiteral("thumb pixel (%1, %2) '%3': %4, expected %5")
                                    .arg(x).arg(y).arg(QChar(code))
                                    .arg(colourName(picture.pixel(p)), colourName(want))));
        }
    }
}

void TestSlideBar::finePicturesAtScale2_data()
{
    QTest::addColumn<int>("style");
    const QMetaEnum styles = QMetaEnum::fromType<TSlideBar::TThumbStyle>();
    for (int style = TSlideBar::tsBar1; style <= TSlideBar::tsDiamond4; ++style)
        QTest::newRow(styles.valueToKey(style)) << style;
}

// On a device twice as fine (a screen at scale 2) the thumb is its fine picture, pixel for pixel
// through its fine mask, at the same place; the groove and the ticks are the same rectangles.
void TestSlideBar::finePicturesAtScale2()
{
    QFETCH(int, style);
    Window w;
    QVERIFY_READY(w);
    w.other->setFocus();
    w.bar->setThumbStyle(static_cast<TSlideBar::TThumbStyle>(style));
    // The image's ratio is the scale, so the bar paints in logical coordinates onto the finer
    // grid. The ratio is reset to 1 afterwards, leaving a plain image whose pixels are indexed
    // directly.
    const auto rendu = [&](int echelle) {
        QImage image(w.bar->size() * echelle, QImage::Format_RGB32);
        image.setDevicePixelRatio(echelle);
        image.fill(Qt::black);
        w.bar->render(&image);
        image.setDevicePixelRatio(1);
        return image;
    };
    const QImage under = rendu(1);  // thumb at level 1, far from the middle
    w.bar->setPosition(2);
    const QImage simple = rendu(1);
    const QImage fin = rendu(2);
    QCOMPARE(simple, w.picture());  // a picture at scale 2 leaves the bar as it was at 1

    const QString name = QString::fromLatin1(QMetaEnum::fromType<TSlideBar::TThumbStyle>().valueToKey(style)).mid(2).toUpper();
    QImage picture(QStringLiteral(":/thumbs/%1@2x.png").arg(name));
    QImage mask(QStringLiteral(":/thumbs/%1MASK@2x.png").arg(name));
    QVERIFY(!picture.isNull() && !mask.isNull());
    const QRect thumb = w.bar->ThumbRect();
    // The fine picture is exactly twice the thumb's size.
    QCOMPARE(picture.size(), thumb.size() * 2);
    const QRect fineThumb(thumb.topLeft() * 2, thumb.size() * 2);
    // Outside the thumb, each device pixel must equal its logical pixel at scale 1, (x / 2, y /
    // 2). Inside, a mask pixel of gray 0 selects the fine picture's pixel; any other mask value
    // selects the scale-1 pixel from under, where no thumb covers that place.
    for (int y = 0; y < fin.height(); ++y)
        for (int x = 0; x < fin.width(); ++x) {
            const QPoint p(x, y);
            QRgb want = simple.pixel(x / 2, y / 2);
            if (fineThumb.contains(p))
                want = qGray(mask.pixel(p - fineThumb.topLeft())) == 0 ? picture.pixel(p - fineThumb.topLeft())
                                                                       : under.pixel(x / 2, y / 2);
            QVERIFY2(fin.pixel(p) == want, qPrintable(QStringLiteral("pixel (%1, %2): %3, expected %4")
                                                          .arg(x).arg(y).arg(colourName(fin.pixel(p)), colourName(want))));
        }
}

// Another window taking the keyboard is not the focus leaving the bar: it still has it when its
// window comes back, so the groove keeps the focus colour. Read back what the window shows.
void TestSlideBar::grooveKeepsTheFocusLookWhileTheWindowIsInactive()
{
    Window w;
    QVERIFY_READY(w);
    w.bar->setPosition(1);
    // The click lands off the level-1 thumb. Besides taking the focus, it steps the level to 2,
    // which puts the thumb at x 41 to 48, still clear of the groove point at x 60.
    QTest::mouseClick(w.bar, Qt::LeftButton, {}, QPoint(60, 7));
    QVERIFY(w.bar->hasFocus());
    const QPoint groove = w.bar->mapTo(&w.window, QPoint(60, 7));
    const auto shown = [&] {
        // Grabs the window from its screen, so this reads what the window shows, not a fresh
        // render of the bar.
        return colourName(w.window.screen()->grabWindow(w.window.winId()).toImage().pixel(groove));
    };
    // QTRY_COMPARE retries until the repaint that follows the click has reached the window.
    QTRY_COMPARE(shown(), colourName(kRed));

    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    // Confirms the other window really took the activation before the groove is read again.
    QVERIFY(!w.window.isActiveWindow());
    QCoreApplication::processEvents();
    // A plain comparison here: the colour must already be red, with no later repaint to wait for.
    QCOMPARE(shown(), colourName(kRed));

    w.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    QVERIFY(w.bar->hasFocus());
    QCOMPARE(shown(), colourName(kRed));
    // Moving the focus to another control still turns it silver.
    QTest::keyClick(&w.window, Qt::Key_Tab);
    QVERIFY(!w.bar->hasFocus());
    QTRY_COMPARE(shown(), colourName(kSilver));
}

void TestSlideBar::goldenPictures_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("focused");
    // Six rows: each of the three levels, with and without focus.
    for (int level = 1; level <= 3; ++level)
        for (bool focused : {false, true})
            QTest::addRow("level %d, %s", level, focused ? "focused" : "unfocused") << level << focused;
}

void TestSlideBar::goldenPictures()
{
    QFETCH(int, level);
    QFETCH(bool, focused);
    Window w;
    QVERIFY_READY(w);
    // The focus is set explicitly either way and then checked, so the stored picture matches the
    // row's name.
    if (focused)
        w.bar->setFocus();
    else
        w.other->setFocus();
    QCOMPARE(w.bar->hasFocus(), focused);
    w.bar->setPosition(level);
    const QImage picture = w.picture();
    QCOMPARE(picture.size(), QSize(90, 15));
    // The groove's inside shows the focus.
    QCOMPARE(colourName(picture.pixel(60, 7)), colourName(focused ? kRed : kSilver));

    const QString path = goldenPath(level, focused);
    // With PENDU_WRITE_GOLDENS set, the row writes the current picture as the golden and returns
    // before any comparison, so it passes whatever the bar draws.
    if (qEnvironmentVariableIsSet("PENDU_WRITE_GOLDENS")) {
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        QVERIFY2(picture.save(path), qPrintable(path));
        qInfo("wrote %s", qPrintable(path));
        return;
    }
    const QImage golden(path);
    QVERIFY2(!golden.isNull(), qPrintable(path + QStringLiteral(" is missing (build target regen-slidebar-goldens)")));
    // Converted to RGB32, so the stored file's format does not affect the pixel comparison.
    const QImage expected = golden.convertToFormat(QImage::Format_RGB32);
    QCOMPARE(expected.size(), picture.size());
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            QVERIFY2(picture.pixel(x, y) == expected.pixel(x, y),
                     qPrintable(QStringLiteral("pixel (%1, %2): %3, golden %4")
                                    .arg(x).arg(y)
                                    .arg(colourName(picture.pixel(x, y)), colourName(expected.pixel(x, y)))));
}

// Across, a point maps to x / (width - 4) * (Max - Min) + Min, rounded half to even and held in
// range; y is ignored. On 90 pixels with 1 ... 3, x 21 gives 21 / 86 * 2 + 1, about 1.49, which is
// level 1, and x 22 gives about 1.51, which is level 2. Upright, the distance is measured up from
// the bottom: y 64 gives (86 - 64) / 86 * 2 + 1, about 1.51, which is level 2.
void TestSlideBar::pointMapsToTheNearestValue_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("min");
    QTest::addColumn<int>("max");
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<int>("expected");
    const QSize across(90, 15);
    const QSize upright(15, 90);
    QTest::newRow("left of the bar") << across << 1 << 3 << QPoint(-30, 7) << 1;
    QTest::newRow("x 0") << across << 1 << 3 << QPoint(0, 7) << 1;
    QTest::newRow("x 21, last of 1") << across << 1 << 3 << QPoint(21, 7) << 1;
    QTest::newRow("x 22, first of 2") << across << 1 << 3 << QPoint(22, 7) << 2;
    QTest::newRow("x 64, last of 2") << across << 1 << 3 << QPoint(64, 7) << 2;
    QTest::newRow("x 65, first of 3") << across << 1 << 3 << QPoint(65, 7) << 3;
    QTest::newRow("right of the bar") << across << 1 << 3 << QPoint(300, 7) << 3;
    QTest::newRow("y does not matter across") << across << 1 << 3 << QPoint(22, -50) << 2;
    QTest::newRow("upright y 86 is the bottom") << upright << 1 << 3 << QPoint(7, 86) << 1;
    QTest::newRow("upright y 65, last of 1") << upright << 1 << 3 << QPoint(7, 65) << 1;
    QTest::newRow("upright y 64, first of 2") << upright << 1 << 3 << QPoint(7, 64) << 2;
    QTest::newRow("upright y 22, last of 2") << upright << 1 << 3 << QPoint(7, 22) << 2;
    QTest::newRow("upright y 21, first of 3") << upright << 1 << 3 << QPoint(7, 21) << 3;
    QTest::newRow("upright above the bar") << upright << 1 << 3 << QPoint(7, -40) << 3;
    // 48 / 96 * 9 = 4.5 goes to the even 4.
    QTest::newRow("tie 4.5 rounds to 4") << QSize(100, 15) << 0 << 9 << QPoint(48, 7) << 4;
}

void TestSlideBar::pointMapsToTheNearestValue()
{
    QFETCH(QSize, size);
    QFETCH(int, min);
    QFETCH(int, max);
    QFETCH(QPoint, point);
    QFETCH(int, expected);
    Window w(size);
    // The 100-wide tie row uses the default circle thumb; the game bar rows use the square one.
    w.bar->setThumbStyle(size.width() == 100 ? TSlideBar::tsCircle1 : TSlideBar::tsSquare1);
    w.bar->setMin(min);
    w.bar->setMax(max);
    QCOMPARE(w.bar->PositionFromPoint(point), expected);
}

// Each row starts from thickness 3, so a refused write leaves 3.
void TestSlideBar::thicknessAcceptsOneToFiveOnly_data()
{
    QTest::addColumn<int>("written");
    QTest::addColumn<int>("expected");
    QTest::newRow("0 ignored") << 0 << 3;
    QTest::newRow("1") << 1 << 1;
    QTest::newRow("5") << 5 << 5;
    QTest::newRow("6 ignored") << 6 << 3;
    QTest::newRow("255 ignored") << 255 << 3;
    QTest::newRow("-1 ignored") << -1 << 3;
}

void TestSlideBar::thicknessAcceptsOneToFiveOnly()
{
    QFETCH(int, written);
    QFETCH(int, expected);
    Window w;
    w.bar->setThickness(3);
    w.bar->setThickness(written);
    QCOMPARE(w.bar->Thickness(), expected);
    // The track's across size is the thickness plus its two outline rows.
    QCOMPARE(w.bar->TrackRect().height(), expected + 2);
}

// Styles 10 and 15 have no picture, so the write is ignored and the square thumb keeps its size;
// an accepted style must give a non-empty thumb.
void TestSlideBar::thumbStyleIgnoresAValueWithoutAPicture_data()
{
    QTest::addColumn<int>("written");
    QTest::addColumn<int>("expected");
    QTest::newRow("tsBar1") << int(TSlideBar::tsBar1) << int(TSlideBar::tsBar1);
    QTest::newRow("tsDiamond4") << int(TSlideBar::tsDiamond4) << int(TSlideBar::tsDiamond4);
    QTest::newRow("10 ignored") << 10 << int(TSlideBar::tsSquare1);
    QTest::newRow("15 ignored") << 15 << int(TSlideBar::tsSquare1);
}

void TestSlideBar::thumbStyleIgnoresAValueWithoutAPicture()
{
    QFETCH(int, written);
    QFETCH(int, expected);
    Window w;
    w.bar->setThumbStyle(TSlideBar::tsSquare1);
    const QSize square = w.bar->ThumbRect().size();
    w.bar->setThumbStyle(static_cast<TSlideBar::TThumbStyle>(written));
    QCOMPARE(int(w.bar->ThumbStyle()), expected);
    if (written == expected)
        QVERIFY(!w.bar->ThumbRect().isEmpty());
    else
        QCOMPARE(w.bar->ThumbRect().size(), square);
}

// Each resize sets the orientation from the shape: upright only when the height is greater than
// the width.
void TestSlideBar::orientationFollowsTheShapeAtEveryResize()
{
    Window w;
    QCOMPARE(w.bar->Orientation(), TSlideBar::orHorizontal);
    w.bar->setOrientation(TSlideBar::orVertical);
    QCOMPARE(w.bar->Orientation(), TSlideBar::orVertical);  // set by hand, it holds for now
    w.bar->resize(90, 16);
    QCOMPARE(w.bar->Orientation(), TSlideBar::orHorizontal);  // until the next resize
    w.bar->resize(15, 90);
    QCOMPARE(w.bar->Orientation(), TSlideBar::orVertical);
    // Once upright, level 1's thumb is at the bottom.
    QCOMPARE(w.bar->ThumbRect(), box(3, 82, 11, 90));
    w.bar->resize(20, 20);
    QCOMPARE(w.bar->Orientation(), TSlideBar::orHorizontal);  // square counts as lying
}

// Each row gives the orientation, the start level, the key, the expected level and the number of
// changed signals. The arrows move by one and stop at the ends without a signal. Home and End go
// to the ends, swapped when upright, and Home, Page Up and Page Down emit a signal even when the
// level stays.
void TestSlideBar::keysMoveThePosition_data()
{
    QTest::addColumn<bool>("upright");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("expected");
    QTest::addColumn<int>("changes");
    QTest::newRow("Right from 1") << false << 1 << int(Qt::Key_Right) << 2 << 1;
    QTest::newRow("Up from 1") << false << 1 << int(Qt::Key_Up) << 2 << 1;
    QTest::newRow("Left from 3") << false << 3 << int(Qt::Key_Left) << 2 << 1;
    QTest::newRow("Down from 3") << false << 3 << int(Qt::Key_Down) << 2 << 1;
    QTest::newRow("Left at Min: nothing") << false << 1 << int(Qt::Key_Left) << 1 << 0;
    QTest::newRow("Down at Min: nothing") << false << 1 << int(Qt::Key_Down) << 1 << 0;
    QTest::newRow("Right at Max: nothing") << false << 3 << int(Qt::Key_Right) << 3 << 0;
    QTest::newRow("Up at Max: nothing") << false << 3 << int(Qt::Key_Up) << 3 << 0;
    QTest::newRow("Home at Min still notifies") << false << 1 << int(Qt::Key_Home) << 1 << 1;
    QTest::newRow("Home across goes to Min") << false << 3 << int(Qt::Key_Home) << 1 << 1;
    QTest::newRow("End across goes to Max") << false << 1 << int(Qt::Key_End) << 3 << 1;
    QTest::newRow("Home upright goes to Max") << true << 1 << int(Qt::Key_Home) << 3 << 1;
    QTest::newRow("End upright goes to Min") << true << 3 << int(Qt::Key_End) << 1 << 1;
    QTest::newRow("Up upright raises") << true << 1 << int(Qt::Key_Up) << 2 << 1;
    QTest::newRow("Page Up at Min still notifies") << false << 1 << int(Qt::Key_PageUp) << 1 << 1;
    QTest::newRow("Page Down at Max still notifies") << false << 3 << int(Qt::Key_PageDown) << 3 << 1;
    QTest::newRow("a letter does nothing") << false << 2 << int(Qt::Key_A) << 2 << 0;
}

void TestSlideBar::keysMoveThePosition()
{
    QFETCH(bool, upright);
    QFETCH(int, start);
    QFETCH(int, key);
    QFETCH(int, expected);
    QFETCH(int, changes);
    Window w(upright ? QSize(15, 90) : QSize(90, 15));
    QVERIFY_READY(w);
    w.bar->setFocus();
    w.bar->setPosition(start);
    QSignalSpy spy(w.bar, &TSlideBar::changed);
    // The level handler reads the position when told: it must be written by then.
    int lue = -1;
    connect(w.bar, &TSlideBar::changed, w.bar, [&lue, &w] { lue = w.bar->Position(); });
    QTest::keyClick(w.bar, static_cast<Qt::Key>(key));
    QCOMPARE(w.bar->Position(), expected);
    QCOMPARE(spy.count(), changes);
    if (changes > 0)
        QCOMPARE(lue, expected);
}

void TestSlideBar::pageStepIsATenthOfTheSpan_data()
{
    QTest::addColumn<int>("max");
    QTest::addColumn<int>("step");
    // Min stays 1, so each span is Max - 1: a span of 9 still steps by 1 and a span of 25 steps by
    // 2.
    QTest::newRow("span 9") << 10 << 1;
    QTest::newRow("span 25") << 26 << 2;
    QTest::newRow("span 100") << 101 << 10;
}

void TestSlideBar::pageStepIsATenthOfTheSpan()
{
    QFETCH(int, max);
    QFETCH(int, step);
    Window w(QSize(100, 15), false);
    QVERIFY_READY(w);
    w.bar->setFocus();
    w.bar->setMax(max);
    QTest::keyClick(w.bar, Qt::Key_PageDown);
    QCOMPARE(w.bar->Position(), 1 + step);
    QTest::keyClick(w.bar, Qt::Key_PageDown);
    QCOMPARE(w.bar->Position(), 1 + 2 * step);
    QTest::keyClick(w.bar, Qt::Key_PageUp);
    QCOMPARE(w.bar->Position(), 1 + step);
    // One below Max, so a full page step would pass it.
    w.bar->setPosition(max - 1);
    QTest::keyClick(w.bar, Qt::Key_PageDown);
    QCOMPARE(w.bar->Position(), max);  // held at Max
}

// A window shortcut on Right fires while the button has the focus but not while the bar has it:
// the bar keeps the arrow keys for itself, while Tab still moves the focus on to the button.
void TestSlideBar::arrowsStayWithTheBarAndTabLeavesIt()
{
    Window w;
    QVERIFY_READY(w);
    int shortcutRuns = 0;
    QAction action(&w.window);
    action.setShortcut(Qt::Key_Right);
    w.window.addAction(&action);
    connect(&action, &QAction::triggered, [&shortcutRuns] { ++shortcutRuns; });

    w.other->setFocus();
    QTest::keyClick(w.other, Qt::Key_Right);
    QCOMPARE(shortcutRuns, 1);  // the window's shortcut is live elsewhere

    w.bar->setFocus();
    QTest::keyClick(w.bar, Qt::Key_Right);
    QCOMPARE(shortcutRuns, 1);
    QCOMPARE(w.bar->Position(), 2);
    QVERIFY(w.bar->hasFocus());

    QTest::keyClick(w.bar, Qt::Key_Tab);
    QVERIFY(!w.bar->hasFocus());
    QVERIFY(w.other->hasFocus());
}

void TestSlideBar::pressAndReleaseOnTheThumbTakeTheReleaseValue_data()
{
    QTest::addColumn<int>("min");
    QTest::addColumn<int>("max");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("expected");
    // The initial bar: 100 x 15, circle thumb, 1 ... 10.
    QTest::newRow("x 5: 1.46875 stays 1") << 1 << 10 << 5 << 1;
    QTest::newRow("x 6: 1.5625 gives 2") << 1 << 10 << 6 << 2;
    // Press and release map by x / 96 * (Max - Min) + Min: 5 / 96 * 9 + 1 = 1.46875, which stays
    // 1, and x 6 gives 1.5625, which rounds to 2.
    QTest::newRow("0 ... 9, x 48: 4.5 gives 4") << 0 << 9 << 48 << 4;
}

void TestSlideBar::pressAndReleaseOnTheThumbTakeTheReleaseValue()
{
    QFETCH(int, min);
    QFETCH(int, max);
    QFETCH(int, x);
    QFETCH(int, expected);
    Window w(QSize(100, 15), false);
    w.bar->setMin(min);
    w.bar->setMax(max);
    w.bar->setPosition(min);
    QSignalSpy spy(w.bar, &TSlideBar::changed);
    // (3, 7) is inside the thumb at the Min end, so the press grabs it; the release alone sets the
    // level and emits once.
    press(w.bar, QPoint(3, 7));  // on the thumb at the Min end
    release(w.bar, QPoint(x, 7));
    QCOMPARE(w.bar->Position(), expected);
    QCOMPARE(spy.count(), 1);
}

// The level-2 thumb's centre, x 45, decides the direction. A release before it steps down one
// level, a release after it steps up one, and a release on it makes no step; the press only has to
// be off the thumb. Upright, a release above the centre steps up.
void TestSlideBar::pressOffTheThumbStepsTowardTheRelease_data()
{
    QTest::addColumn<bool>("upright");
    QTest::addColumn<int>("pressAt");
    QTest::addColumn<int>("releaseAt");
    QTest::addColumn<int>("expected");
    // Level 2: the thumb spans 41 ... 48 along the axis, its centre at 45.
    QTest::newRow("release at the centre stays") << false << 80 << 45 << 2;
    QTest::newRow("press right, release left steps down") << false << 80 << 20 << 1;
    QTest::newRow("press left, release right steps up") << false << 10 << 80 << 3;
    QTest::newRow("one pixel right of the centre") << false << 10 << 46 << 3;
    QTest::newRow("release outside the bar") << false << 80 << -100 << 1;
    QTest::newRow("upright, release above steps up") << true << 80 << 20 << 3;
    QTest::newRow("upright, release below steps down") << true << 10 << 80 << 1;
    QTest::newRow("upright, release at the centre stays") << true << 10 << 45 << 2;
}

void TestSlideBar::pressOffTheThumbStepsTowardTheRelease()
{
    QFETCH(bool, upright);
    QFETCH(int, pressAt);
    QFETCH(int, releaseAt);
    QFETCH(int, expected);
    Window w(upright ? QSize(15, 90) : QSize(90, 15));
    w.bar->setPosition(2);
    // Maps a distance along the axis to a point on the bar's middle, row 7 across or column 7
    // upright.
    auto at = [upright](int along) { return upright ? QPoint(7, along) : QPoint(along, 7); };
    QSignalSpy spy(w.bar, &TSlideBar::changed);
    press(w.bar, at(pressAt));
    // A press off the thumb starts no drag, so a move with the button held changes nothing.
    moveHeld(w.bar, at(pressAt + 3));  // no drag: moves change nothing
    QCOMPARE(spy.count(), 0);
    release(w.bar, at(releaseAt));
    QCOMPARE(w.bar->Position(), expected);
    QCOMPARE(spy.count(), 1);  // also when the value stays
}

void TestSlideBar::dragPutsTheThumbUnderThePointer()
{
    Window w;
    QSignalSpy spy(w.bar, &TSlideBar::changed);
    press(w.bar, QPoint(4, 7));
    moveHeld(w.bar, QPoint(30, 7));  // 30 / 86 * 2 + 1 = 1.70
    QCOMPARE(w.bar->Position(), 2);
    QCOMPARE(w.bar->ThumbRect(), box(26, 3, 34, 11));  // centred under the pointer
    QCOMPARE(spy.count(), 1);

    moveHeld(w.bar, QPoint(30, 12));  // across the axis: nothing
    QCOMPARE(spy.count(), 1);
    moveHeld(w.bar, QPoint(31, 12));  // same value, still notified
    QCOMPARE(spy.count(), 2);
    QCOMPARE(w.bar->Position(), 2);

    moveHeld(w.bar, QPoint(200, 7));
    QCOMPARE(w.bar->Position(), 3);
    QCOMPARE(w.bar->ThumbRect(), box(82, 3, 90, 11));  // kept inside the bar
    moveHeld(w.bar, QPoint(-50, 7));
    QCOMPARE(w.bar->Position(), 1);
    QCOMPARE(w.bar->ThumbRect(), box(0, 3, 8, 11));

    release(w.bar, QPoint(60, 7));  // 2.40: snaps to level 2's place
    QCOMPARE(w.bar->Position(), 2);
    QCOMPARE(w.bar->ThumbRect(), box(41, 3, 49, 11));
    // Five signals: the moves to x 30, 31, 200 and -50, and the release.
    QCOMPARE(spy.count(), 5);

    // The drag ended with the release.
    mouse(w.bar, QEvent::MouseMove, Qt::NoButton, QPoint(10, 7), Qt::NoButton);
    QCOMPARE(spy.count(), 5);

    // Upright, the thumb's middle row follows the pointer.
    w.bar->resize(15, 90);
    // Level 1 puts the upright thumb at the bottom, y 82 to 89, under the press at (7, 86).
    w.bar->setPosition(1);
    press(w.bar, QPoint(7, 86));
    moveHeld(w.bar, QPoint(7, 30));  // (86 - 30) / 86 * 2 + 1 = 2.30
    QCOMPARE(w.bar->Position(), 2);
    QCOMPARE(w.bar->ThumbRect(), box(3, 26, 11, 34));
    release(w.bar, QPoint(7, 30));
    // The release where the pointer stands snaps the thumb to level 2's place, y 41 to 48.
    QCOMPARE(w.bar->ThumbRect(), box(3, 41, 11, 49));
}

void TestSlideBar::otherButtonsOnlyTakeTheFocus_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("x");
    QTest::newRow("right on the thumb") << int(Qt::RightButton) << 44;
    QTest::newRow("right elsewhere") << int(Qt::RightButton) << 80;
    QTest::newRow("middle on the thumb") << int(Qt::MiddleButton) << 44;
    QTest::newRow("middle elsewhere") << int(Qt::MiddleButton) << 80;
}

// A right or middle press takes the focus from the button but neither drags nor steps, even on the
// thumb at x 44: the level stays 2 and no signal comes.
void TestSlideBar::otherButtonsOnlyTakeTheFocus()
{
    QFETCH(int, button);
    QFETCH(int, x);
    Window w;
    QVERIFY_READY(w);
    w.bar->setPosition(2);
    w.other->setFocus();
    QSignalSpy spy(w.bar, &TSlideBar::changed);
    const auto which = static_cast<Qt::MouseButton>(button);
    press(w.bar, QPoint(x, 7), which);
    QVERIFY(w.bar->hasFocus());
    // The move carries the same button held, as a real drag with that button would.
    mouse(w.bar, QEvent::MouseMove, Qt::NoButton, QPoint(x + 20, 7), which);
    release(w.bar, QPoint(x + 20, 7), which);
    QCOMPARE(w.bar->Position(), 2);
    QCOMPARE(spy.count(), 0);
}

void TestSlideBar::handPointerFollowsHandCursor()
{
    Window w;
    // The cursor is read after a move over the bar.
    mouse(w.bar, QEvent::MouseMove, Qt::NoButton, QPoint(20, 7), Qt::NoButton);
    const QCursor hand = w.bar->cursor();
    QCOMPARE(hand.shape(), Qt::BitmapCursor);
    // The hot spot is the fingertip: (6, 16) must be an opaque black pixel with a transparent one
    // above it, and every opaque pixel, black or white, lies at y 16 or below.
    QCOMPARE(hand.hotSpot(), QPoint(6, 16));
    const QImage image = hand.pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(image.size(), QSize(32, 32));
    int outline = 0;
    int inside = 0;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const QRgb p = image.pixel(x, y);
            if (qAlpha(p) == 0)
                continue;
            QVERIFY2(y >= 16, "the hand lies in the lower half");
            QCOMPARE(qAlpha(p), 255);
            QVERIFY(p == kBlack || p == kWhite);
            ++(p == kBlack ? outline : inside);
        }
    }
    // The hand needs both a black outline and a white inside.
    QVERIFY(outline > 0 && inside > 0);
    QCOMPARE(image.pixel(6, 16), kBlack);          // the top of the fingertip
    QCOMPARE(qAlpha(image.pixel(6, 15)), 0);        // nothing above it

    w.bar->setHandCursor(false);
    QCOMPARE(w.bar->cursor().shape(), Qt::BitmapCursor);  // kept until the pointer moves
    mouse(w.bar, QEvent::MouseMove, Qt::NoButton, QPoint(21, 7), Qt::NoButton);
    QCOMPARE(w.bar->cursor().shape(), Qt::ArrowCursor);
    // Turned back on, the hand returns at the next move.
    w.bar->setHandCursor(true);
    mouse(w.bar, QEvent::MouseMove, Qt::NoButton, QPoint(22, 7), Qt::NoButton);
    QCOMPARE(w.bar->cursor().shape(), Qt::BitmapCursor);
}

// Each row names a write from the map in the test. Thickness 9 is out of range and ThumbStyle same
// writes the square thumb the bar already has; neither repaints. Orientation writes the horizontal
// orientation the bar already has, yet still repaints in full.
void TestSlideBar::propertyWritesRepaintAllOrNothing_data()
{
    QTest::addColumn<QString>("write");
    QTest::addColumn<bool>("repaints");
    QTest::newRow("Max") << "Max" << true;
    QTest::newRow("Min") << "Min" << true;
    QTest::newRow("Orientation") << "Orientation" << true;
    QTest::newRow("Style") << "Style" << true;
    QTest::newRow("Thickness") << "Thickness" << true;
    QTest::newRow("Thickness out of range") << "Thickness 9" << false;
    QTest::newRow("ThumbStyle") << "ThumbStyle" << true;
    QTest::newRow("ThumbStyle unchanged") << "ThumbStyle same" << false;
    QTest::newRow("Ticks") << "Ticks" << true;
    QTest::newRow("FocusColor") << "FocusColor" << false;
    QTest::newRow("HandCursor") << "HandCursor" << false;
    QTest::newRow("Labels") << "Labels" << false;
}

void TestSlideBar::propertyWritesRepaintAllOrNothing()
{
    QFETCH(QString, write);
    QFETCH(bool, repaints);
    Window w;
    // Settled before the recorder is installed, so the paints from showing the window are not
    // counted.
    settle();
    const std::map<QString, std::function<void(TSlideBar*)>> writes = {
        {"Max", [](TSlideBar* b) { b->setMax(4); }},
        {"Min", [](TSlideBar* b) { b->setMin(0); }},
        {"Orientation", [](TSlideBar* b) { b->setOrientation(TSlideBar::orHorizontal); }},
        {"Style", [](TSlideBar* b) { b->setStyle(TSlideBar::bsRaised); }},
        {"Thickness", [](TSlideBar* b) { b->setThickness(2); }},
        {"Thickness 9", [](TSlideBar* b) { b->setThickness(9); }},
        {"ThumbStyle", [](TSlideBar* b) { b->setThumbStyle(TSlideBar::tsDiamond1); }},
        {"ThumbStyle same", [](TSlideBar* b) { b->setThumbStyle(TSlideBar::tsSquare1); }},
        {"Ticks", [](TSlideBar* b) { b->setTicks(false); }},
        {"FocusColor", [](TSlideBar* b) { b->setFocusColor(Qt::blue); }},
        {"HandCursor", [](TSlideBar* b) { b->setHandCursor(false); }},
        {"Labels", [](TSlideBar* b) { b->setLabels({"a"}); }},
    };
    PaintRecorder recorder(w.bar);
    // std::map::at throws for a name that is not in the map, so each data row must match a key
    // exactly.
    writes.at(write)(w.bar);
    // Gives any repaint the write asked for time to reach the bar.
    settle();
    // A repaint must cover the whole bar, not only part of it.
    if (repaints)
        QCOMPARE(recorder.all(), QRegion(w.bar->rect()));
    else
        QCOMPARE(recorder.regions.size(), 0);
}

void TestSlideBar::movingTheThumbRepaintsOnlyItsTwoPlaces()
{
    Window w;
    QVERIFY_READY(w);
    w.bar->setFocus();
    settle();
    PaintRecorder recorder(w.bar);
    const QRect before = w.bar->ThumbRect();
    // Right moves level 1 to 2 and the thumb from x 0..7 to 41..48. The repainted area must be
    // exactly those two rectangles.
    QTest::keyClick(w.bar, Qt::Key_Right);
    settle();
    const QRect after = w.bar->ThumbRect();
    QVERIFY(before != after);
    QCOMPARE(recorder.all(), QRegion(before) + QRegion(after));

    // A refused write redraws the thumb where it is, and only there.
    recorder.regions.clear();
    // 7 is above Max 3 and is refused: the level stays 2, yet the thumb is repainted where it is.
    w.bar->setPosition(7);
    settle();
    QCOMPARE(w.bar->Position(), 2);
    QCOMPARE(recorder.all(), QRegion(after));
}

void TestSlideBar::movedThumbLeavesTheSamePictureAsAFullRepaint()
{
    for (bool upright : {false, true}) {
        Window w(upright ? QSize(15, 90) : QSize(90, 15));
        QVERIFY_READY(w);
        w.other->setFocus();
        // Moves of one and two levels in each direction. After each, a full repaint must leave the
        // picture unchanged, so the partial repaints must not leave any trace of the thumb's old
        // place.
        for (int value : {2, 3, 1, 3, 2}) {
            w.bar->setPosition(value);
            const QImage moved = w.picture();
            w.bar->setTicks(true);  // full repaint
            QVERIFY2(w.picture() == moved, qPrintable(QStringLiteral("value %1").arg(value)));
        }
        // After a drag the thumb lands on its value's place over an intact track.
        press(w.bar, w.bar->ThumbRect().center());
        moveHeld(w.bar, upright ? QPoint(7, 60) : QPoint(30, 7));
        moveHeld(w.bar, upright ? QPoint(7, 70) : QPoint(33, 7));
        release(w.bar, upright ? QPoint(7, 70) : QPoint(33, 7));
        const QImage dropped = w.picture();
        w.bar->setTicks(true);
        QVERIFY(w.picture() == dropped);
    }
}

void TestSlideBar::backgroundFollowsTheParentsColour()
{
    Window w;
    // (40, 0) is on the top row, above the marks and the track, so it shows the parent's colour.
    QCOMPARE(colourName(w.picture().pixel(40, 0)), colourName(kPanel));
    QPalette palette = w.window.palette();
    palette.setColor(QPalette::Window, QColor(10, 20, 30));
    w.window.setPalette(palette);
    // The bar follows a palette change on its parent with no other call.
    QCOMPARE(colourName(w.picture().pixel(40, 0)), QStringLiteral("#0a141e"));
}

// The thumb's across offset is (size - 8) / 2, truncated: 15 gives 3, 8 gives 0 and 2 gives -3, so
// on a 3 x 2 bar the thumb reaches outside the bar. INT_MIN to INT_MAX spans 2^32 - 1, more than
// an int can hold.
void TestSlideBar::degenerateRangesAndSizesStayDrawable_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("min");
    QTest::addColumn<int>("max");
    QTest::addColumn<QRect>("thumb");  // at the Min end
    QTest::newRow("Max = Min") << QSize(90, 15) << 2 << 2 << box(0, 3, 8, 11);
    QTest::newRow("Max below Min") << QSize(90, 15) << 3 << 1 << box(0, 3, 8, 11);
    QTest::newRow("upright, Max = Min") << QSize(15, 90) << 2 << 2 << box(3, 82, 11, 90);
    QTest::newRow("as small as the thumb") << QSize(8, 8) << 1 << 3 << box(0, 0, 8, 8);
    QTest::newRow("smaller than the thumb") << QSize(3, 2) << 1 << 3 << box(0, -3, 8, 5);
    QTest::newRow("full integer range") << QSize(90, 15) << INT_MIN << INT_MAX << box(0, 3, 8, 11);
}

void TestSlideBar::degenerateRangesAndSizesStayDrawable()
{
    QFETCH(QSize, size);
    QFETCH(int, min);
    QFETCH(int, max);
    QFETCH(QRect, thumb);
    Window w(size);
    QVERIFY_READY(w);
    w.bar->setFocus();
    w.bar->setMin(min);
    w.bar->setMax(max);
    w.bar->setPosition(min);
    QCOMPARE(w.bar->ThumbRect(), thumb);
    QVERIFY(!w.picture().isNull());

    // Taken from the bar's middle point; the mapped value must lie in the range whatever the size.
    const int value = w.bar->PositionFromPoint(QPoint(size.width() / 2, size.height() / 2));
    // Checked only for a valid range: with Max below Min there is no range for the value to stay
    // in.
    if (min <= max)
        QVERIFY(value >= min && value <= max);
    // Each key that can move the level, with the range checked after every press.
    for (Qt::Key key : {Qt::Key_PageDown, Qt::Key_End, Qt::Key_Right, Qt::Key_PageUp, Qt::Key_Home, Qt::Key_Left}) {
        QTest::keyClick(w.bar, key);
        if (min <= max)
            QVERIFY(w.bar->Position() >= min && w.bar->Position() <= max);
    }
    // A press at one corner, a drag to the opposite corner and a release there.
    press(w.bar, QPoint(0, 0));
    moveHeld(w.bar, QPoint(size.width(), size.height()));
    release(w.bar, QPoint(size.width(), size.height()));
    if (min <= max)
        QVERIFY(w.bar->Position() >= min && w.bar->Position() <= max);
}

QTEST_MAIN(TestSlideBar)
#include "tst_slidebar.moc"

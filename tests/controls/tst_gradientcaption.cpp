// The painted title bar: its gradient and plain fill, the cut of a long caption, the close box
// and moving the window by the bar.

#include "GradientCaption.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

namespace {

// Expected first band of the active gradient; the test also checks that StartColor() returns
// exactly this colour.
const QColor kDebut(255, 128, 64);
// PaletteConnue sets this as the Active Highlight, so the last band before the close box must
// match it exactly.
const QColor kFin(0, 0, 128);        // the desktop's caption colour, as the test's palette gives it
// PaletteConnue sets this as the Inactive Dark colour, and an inactive bar is expected to be
// filled with it alone.
const QColor kInactif(128, 128, 128);
// Bar and window width shared by every test; the gradient test relies on the close box starting
// within the last 30 pixels of it.
constexpr int kLargeur = 629;

// Pins the three palette roles the bar is checked against, so rendered colours can be compared
// exactly whatever the desktop's palette. Only the named group and role changes; every other entry
// keeps its value.
void PaletteConnue(QWidget& w)
{
    QPalette palette = w.palette();
    palette.setColor(QPalette::Active, QPalette::Highlight, kFin);
    palette.setColor(QPalette::Inactive, QPalette::Dark, kInactif);
    palette.setColor(QPalette::Active, QPalette::HighlightedText, Qt::white);
    w.setPalette(palette);
}

// Paints the bar into an offscreen image with a chosen activation state, whatever the widget's
// real activation. The black fill makes any pixel the bar leaves unpainted show up as black.
QImage Rendu(const TGradientCaption& barre, bool actif)
{
    QImage image(barre.size(), QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter p(&image);
    barre.PaintOn(p, actif);
    return image;
}

// Runs of equal colour along one row, from x = 0 to `fin` (excluded).
QList<QPair<QColor, int>> Bandes(const QImage& image, int y, int fin)
{
    // Run-length encodes one row: a new entry starts whenever the colour changes, so the colours A
    // A B A give (A,2), (B,1), (A,1).
    QList<QPair<QColor, int>> bandes;
    for (int x = 0; x < fin; ++x) {
        const QColor c = image.pixelColor(x, y);
        if (bandes.isEmpty() || bandes.last().first != c)
            bandes.append({c, 0});
        ++bandes.last().second;
    }
    return bandes;
}

// Delivers a mouse event synchronously with local and global positions chosen separately, so a
// test can report a global position that disagrees with the local one. Move events carry NoButton
// as the triggering button, while `boutons` gives the held buttons.
void EnvoyerSouris(QWidget* cible, QEvent::Type type, QPoint local, QPoint global, Qt::MouseButtons boutons)
{
    QMouseEvent evenement(type, local, global, type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, boutons,
                          Qt::NoModifier);
    QApplication::sendEvent(cible, &evenement);
}

}  // namespace

// QTEST_MAIN runs each slot as one test case; a slot ending in _data supplies the rows for the
// slot of the same name.
class TestGradientCaption : public QObject {
    Q_OBJECT
private slots:
    void degradeEn64BandesJusquaLaCaseDeFermeture();
    void aplatQuandInactive();
    void suitLActivationDeSaFenetre();
    void texteBlancActifGrisClairInactif();
    void coupeAvecTroisPoints_data();
    void coupeAvecTroisPoints();
    void texteAfficheSelonLaLargeur();
    void caseDeFermeture();
    void glisserDeplaceLaFenetre();
    void caseDeFermetureEstUnBoutonPourLesLecteurs();
};

// Checks the active fill: 64 colour runs of near-equal width, from the start colour to the
// Highlight colour, stopping at the close box.
void TestGradientCaption::degradeEn64BandesJusquaLaCaseDeFermeture()
{
    TGradientCaption barre;
    PaletteConnue(barre);
    barre.resize(kLargeur, TGradientCaption::HauteurBarre());
    // An empty caption keeps text pixels out of the image, so every run counted is a gradient
    // band.
    barre.setFormCaption(QString());
    QCOMPARE(barre.StartColor(), kDebut);
    QCOMPARE(barre.GradientSteps(), 64);
    const QImage image = Rendu(barre, true);
    // Runs are only counted left of the close box, whose own pixels would add more runs.
    const int caseGauche = barre.RectangleFermeture().left();
    QVERIFY(caseGauche > kLargeur - 30);

    for (int y : {0, TGradientCaption::HauteurBarre() - 1}) {
        const auto bandes = Bandes(image, y, caseGauche);
        QCOMPARE(bandes.size(), 64);
        QCOMPARE(bandes.first().first, kDebut);
        QCOMPARE(bandes.last().first, kFin);
        // The minimum starts at the full width, which no band can exceed.
        int plusEtroite = kLargeur, plusLarge = 0;
        for (qsizetype i = 0; i < bandes.size(); ++i) {
            plusEtroite = qMin(plusEtroite, bandes[i].second);
            plusLarge = qMax(plusLarge, bandes[i].second);
            if (i > 0) {
                // Each band a step further from the start colour towards the end colour.
                QVERIFY(bandes[i].first.red() < bandes[i - 1].first.red());
                // Blue may repeat between neighbours while red must strictly fall: over the 63
                // steps from 255,128,64 to 0,0,128, red drops about 4 per band but blue rises only
                // about 1, so rounding can leave it unchanged.
                QVERIFY(bandes[i].first.blue() >= bandes[i - 1].first.blue());
            }
        }
        // Widths may differ by one pixel: if the box began at x = 600, 600 / 64 gives 9 remainder
        // 24, so 24 bands of 10 and 40 of 9.
        QVERIFY(plusLarge - plusEtroite <= 1);
    }
    // The bar is the same from top to bottom.
    for (int x = 0; x < caseGauche; x += 7)
        QCOMPARE(image.pixelColor(x, 0), image.pixelColor(x, TGradientCaption::HauteurBarre() - 1));
}

// An inactive bar is one flat run of the Inactive Dark colour up to the close box.
void TestGradientCaption::aplatQuandInactive()
{
    TGradientCaption barre;
    PaletteConnue(barre);
    barre.resize(kLargeur, TGradientCaption::HauteurBarre());
    barre.setFormCaption(QString());
    const QImage image = Rendu(barre, false);
    const auto bandes = Bandes(image, 1, barre.RectangleFermeture().left());
    QCOMPARE(bandes.size(), 1);
    QCOMPARE(bandes.first().first, kInactif);
}

// With the desktop's own palette (whose active and inactive groups may be equal, so that Qt repaints
// nothing by itself), read back what the window really shows after each activation change.
void TestGradientCaption::suitLActivationDeSaFenetre()
{
    // Grabs a real top-level window from the screen instead of using Rendu, so the test covers the
    // bar repainting when activation changes, not only painting in a given state.
    QWidget fenetre;
    fenetre.resize(kLargeur, 100);
    auto* barre = new TGradientCaption(&fenetre);
    barre->setGeometry(0, 0, kLargeur, TGradientCaption::HauteurBarre());
    const QRgb active = kDebut.rgb();
    // Read from the bar's own palette rather than set by PaletteConnue, so the expected colour is
    // the desktop's; the check below ensures the two states can be told apart.
    const QRgb inactive = barre->palette().color(QPalette::Inactive, QPalette::Dark).rgb();
    QVERIFY(inactive != active);
    const auto montree = [&] {
        // Pixel (0, 1) lies in the first gradient band when the window is active, and in the flat
        // fill when it is not.
        return fenetre.screen()->grabWindow(fenetre.winId()).toImage().pixel(0, 1);
    };
    fenetre.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fenetre));
    fenetre.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&fenetre));
    // QTRY_COMPARE polls while processing events, giving the repaint after activation time to
    // happen.
    QTRY_COMPARE(montree(), active);

    // Activating a second window is how the test takes activation away from the first.
    QWidget autre;
    autre.show();
    autre.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&autre));
    QVERIFY(!fenetre.isActiveWindow());
    QTRY_COMPARE(montree(), inactive);

    fenetre.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&fenetre));
    QTRY_COMPARE(montree(), active);
}

void TestGradientCaption::texteBlancActifGrisClairInactif()
{
    TGradientCaption barre;
    PaletteConnue(barre);
    barre.resize(kLargeur, TGradientCaption::HauteurBarre());
    barre.setFormCaption(QStringLiteral("MMMM"));
    // Counts pixels of exactly `couleur` in columns x0 up to x1 (excluded), over the full height.
    const auto compter = [](const QImage& image, const QColor& couleur, int x0, int x1) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = x0; x < x1; ++x)
                n += image.pixelColor(x, y) == couleur;
        return n;
    };
    const QImage actif = Rendu(barre, true), inactif = Rendu(barre, false);
    // End of the text area: the caption's advance in the bar's title font plus 4, which covers the
    // 2-px left margin and 2 more pixels.
    const int finTexte = QFontMetrics(barre.PoliceTitre()).horizontalAdvance(QStringLiteral("MMMM")) + 4;
    // More than 10 exact-colour pixels rather than all of them, since antialiased glyph edges take
    // other colours.
    QVERIFY(compter(actif, Qt::white, 0, finTexte) > 10);
    // Inactive text is expected in this fixed light grey, which PaletteConnue does not set.
    QVERIFY(compter(inactif, QColor(212, 208, 200), 0, finTexte) > 10);
    // Nothing written before the 2-px margin.
    QCOMPARE(compter(actif, Qt::white, 0, 2), 0);
    // Nothing written past the text either.
    QCOMPARE(compter(actif, Qt::white, finTexte, barre.RectangleFermeture().left() - 1), 0);
}

void TestGradientCaption::coupeAvecTroisPoints_data()
{
    QTest::addColumn<QString>("texte");
    QTest::addColumn<int>("largeur");
    QTest::addColumn<bool>("coupe");
    // UTF-16 units per indivisible letter; the kept start must be a whole number of them.
    QTest::addColumn<int>("unitesParLettre");

    const QString titre = QString::fromUtf8("Gibetto, le jeu du pendu de Brindavel");
    // The exact advance of the full title, so the first two rows sit right at the fit limit and
    // one pixel under it.
    const int entier = QFontMetrics(QApplication::font()).horizontalAdvance(titre);
    QTest::newRow("tient tout juste") << titre << entier << false << 1;
    QTest::newRow("un pixel de moins") << titre << entier - 1 << true << 1;
    QTest::newRow("moitié") << titre << entier / 2 << true << 1;
    // Even at zero width a non-empty text is cut, while the empty text in the next row comes back
    // unchanged.
    QTest::newRow("rien ne tient") << titre << 0 << true << 1;
    QTest::newRow("vide") << QString() << 0 << false << 1;
    // A letter and the vowel sign that goes with it are never split.
    QTest::newRow("lettre et signe") << QStringLiteral("\u0915\u093E").repeated(30) << entier / 3 << true << 2;
}

// Checks the cut: the text is returned as is when it fits; otherwise the result is a start of the
// text plus "...", fits the width, and is the longest such start.
void TestGradientCaption::coupeAvecTroisPoints()
{
    QFETCH(QString, texte);
    QFETCH(int, largeur);
    QFETCH(bool, coupe);
    QFETCH(int, unitesParLettre);
    const QFontMetrics metriques(QApplication::font());
    const QString affiche = TGradientCaption::Couper(texte, metriques, largeur);
    if (!coupe) {
        QCOMPARE(affiche, texte);
        return;
    }
    QVERIFY(affiche.endsWith(QStringLiteral("...")));
    // chopped(3) drops the three dots, leaving the part of the text that was kept.
    const QString debut = affiche.chopped(3);
    QVERIFY(texte.startsWith(debut));
    // In the paired row a kept start of odd length would mean a letter was split from its vowel
    // sign.
    QCOMPARE(debut.size() % unitesParLettre, 0);
    // An empty start is allowed only when even one letter plus the dots is too wide; the result's
    // own width is then not checked, since "..." alone may exceed a width such as 0.
    if (debut.isEmpty()) {
        QVERIFY(metriques.horizontalAdvance(texte.left(unitesParLettre) + QStringLiteral("...")) > largeur);
        return;
    }
    QVERIFY(metriques.horizontalAdvance(affiche) <= largeur);
    // The longest start that fits: one more letter would not.
    const QString unDePlus = texte.left(debut.size() + unitesParLettre) + QStringLiteral("...");
    QVERIFY(metriques.horizontalAdvance(unDePlus) > largeur);
}

// Checks the cut the bar applies to its own caption with its real width and title font, and that a
// short caption is shown whole.
void TestGradientCaption::texteAfficheSelonLaLargeur()
{
    TGradientCaption barre;
    QCOMPARE(barre.FormCaption(), QStringLiteral("PendForm"));
    const QString titre = QStringLiteral("Jeu du pendu - ").repeated(10);
    barre.setFormCaption(titre);
    // The caption is set before the resize, so the cut must follow width changes, not only caption
    // changes.
    barre.resize(kLargeur, TGradientCaption::HauteurBarre());
    const QString coupe = barre.TexteAffiche();
    QVERIFY(coupe.endsWith(QStringLiteral("...")));
    QVERIFY(titre.startsWith(coupe.chopped(3)));
    const QFontMetrics metriques(barre.PoliceTitre());
    // The text stops short of the close box.
    QVERIFY(2 + metriques.horizontalAdvance(coupe) < barre.RectangleFermeture().left());
    // And the cut is the longest: putting back the next letter of the title would bring the text's
    // end to within 3 px of the box or past it.
    QVERIFY(2 + metriques.horizontalAdvance(coupe.chopped(3) + titre.mid(coupe.size() - 3, 1) + QStringLiteral("..."))
            >= barre.RectangleFermeture().left() - 3);

    barre.setFormCaption(QStringLiteral("Jeu du pendu"));
    QCOMPARE(barre.TexteAffiche(), QStringLiteral("Jeu du pendu"));
}

// closeRequested must fire only for a left press and release that both land on the box.
void TestGradientCaption::caseDeFermeture()
{
    QWidget fenetre;
    fenetre.resize(kLargeur, 100);
    auto* barre = new TGradientCaption(&fenetre);
    barre->setGeometry(0, 0, kLargeur, TGradientCaption::HauteurBarre());
    fenetre.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fenetre));
    QSignalSpy fermer(barre, &TGradientCaption::closeRequested);
    const QPoint centre = barre->RectangleFermeture().center();

    QTest::mouseClick(barre, Qt::LeftButton, Qt::NoModifier, centre);
    QCOMPARE(fermer.count(), 1);

    // Pressed on the box but let go elsewhere: no close, like any button.
    QTest::mousePress(barre, Qt::LeftButton, Qt::NoModifier, centre);
    QTest::mouseRelease(barre, Qt::LeftButton, Qt::NoModifier, QPoint(100, 10));
    QCOMPARE(fermer.count(), 1);

    // Neither a left click off the box nor a right click on it may emit.
    QTest::mouseClick(barre, Qt::LeftButton, Qt::NoModifier, QPoint(100, 10));
    QTest::mouseClick(barre, Qt::RightButton, Qt::NoModifier, centre);
    QCOMPARE(fermer.count(), 1);
}

void TestGradientCaption::glisserDeplaceLaFenetre()
{
    QWidget fenetre(nullptr, Qt::FramelessWindowHint);
    fenetre.resize(kLargeur, 100);
    auto* barre = new TGradientCaption(&fenetre);
    barre->setGeometry(0, 0, kLargeur, TGradientCaption::HauteurBarre());
    // A known start; the checks below compare offsets from the position read after show.
    fenetre.move(100, 80);
    fenetre.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fenetre));
    const QPoint depart = fenetre.pos();
    const QPoint prise(50, 10);
    const QPoint global = barre->mapToGlobal(prise);

    // Offscreen has no window manager: the bar moves the window itself.
    EnvoyerSouris(barre, QEvent::MouseButtonPress, prise, global, Qt::LeftButton);
    EnvoyerSouris(barre, QEvent::MouseMove, prise + QPoint(30, 20), global + QPoint(30, 20), Qt::LeftButton);
    // A move of (30, 20) in global coordinates moves the window by the same amount.
    QCOMPARE(fenetre.pos(), depart + QPoint(30, 20));
    // The pointer keeps its place on the bar, whatever local position the moved bar reports.
    EnvoyerSouris(barre, QEvent::MouseMove, prise + QPoint(5, -3), global + QPoint(-25, 7), Qt::LeftButton);
    // The local offset (5, -3) is ignored; the window ends at the global offset (-25, 7) from the
    // press.
    QCOMPARE(fenetre.pos(), depart + QPoint(-25, 7));
    EnvoyerSouris(barre, QEvent::MouseButtonRelease, prise, global + QPoint(-25, 7), Qt::NoButton);
    EnvoyerSouris(barre, QEvent::MouseMove, prise, global + QPoint(200, 200), Qt::NoButton);
    // After the release, moves no longer drag the window.
    QCOMPARE(fenetre.pos(), depart + QPoint(-25, 7));

    // A press on the close box never moves the window.
    const QPoint caseFermeture = barre->RectangleFermeture().center();
    const QPoint globalCase = barre->mapToGlobal(caseFermeture);
    EnvoyerSouris(barre, QEvent::MouseButtonPress, caseFermeture, globalCase, Qt::LeftButton);
    EnvoyerSouris(barre, QEvent::MouseMove, caseFermeture, globalCase + QPoint(40, 40), Qt::LeftButton);
    EnvoyerSouris(barre, QEvent::MouseButtonRelease, caseFermeture, globalCase + QPoint(40, 40), Qt::NoButton);
    QCOMPARE(fenetre.pos(), depart + QPoint(-25, 7));
}

// Checks the close box is exposed to readers as a named, visible button that takes no focus, whose
// press action emits closeRequested and whose rectangle follows the painted box.
void TestGradientCaption::caseDeFermetureEstUnBoutonPourLesLecteurs()
{
    QWidget fenetre;
    fenetre.resize(kLargeur, 100);
    auto* barre = new TGradientCaption(&fenetre);
    barre->setGeometry(0, 0, kLargeur, TGradientCaption::HauteurBarre());
    // Set on the parent, whose palette the bar takes, so the grabbed view can be compared with
    // Rendu.
    PaletteConnue(fenetre);
    fenetre.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fenetre));
    QSignalSpy fermer(barre, &TGradientCaption::closeRequested);

    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(barre);
    QVERIFY(a);
    QAccessibleInterface* bouton = nullptr;
    // If several children have the Button role, the last one found is kept.
    for (int i = 0; i < a->childCount(); ++i)
        if (a->child(i)->role() == QAccessible::Button)
            bouton = a->child(i);
    QVERIFY(bouton);
    QCOMPARE(bouton->text(QAccessible::Name), QStringLiteral("Fermer"));
    QVERIFY(!bouton->state().invisible);
    QVERIFY(!bouton->state().focusable);  // the box is no tab stop
    // Where the box is painted, on screen, for readers that show or click it.
    QCOMPARE(bouton->rect(), QRect(barre->mapToGlobal(barre->RectangleFermeture().topLeft()),
                                    barre->RectangleFermeture().size()));
    QAccessibleActionInterface* actions = bouton->actionInterface();
    QVERIFY(actions);
    QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    actions->doAction(QAccessibleActionInterface::pressAction());
    QTRY_COMPARE(fermer.count(), 1);  // the press is shown for a moment before the click

    // The bar keeps its look and its pointer handling with the button over the box.
    const QImage vue = barre->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The grab must equal a direct paint with the bar's current activation, so the accessible
    // button adds no visible pixels.
    QCOMPARE(vue, Rendu(*barre, barre->isActiveWindow()));
    QTest::mouseClick(barre, Qt::LeftButton, Qt::NoModifier, barre->RectangleFermeture().center());
    // A mouse click on the box still reaches the bar, raising the count from 1 to 2.
    QCOMPARE(fermer.count(), 2);

    // Following the box when the bar is resized.
    barre->resize(300, TGradientCaption::HauteurBarre());
    QCOMPARE(bouton->rect().topLeft(), barre->mapToGlobal(barre->RectangleFermeture().topLeft()));
}

// Creates the application object the widgets need and runs every private slot in declaration
// order.
QTEST_MAIN(TestGradientCaption)
#include "tst_gradientcaption.moc"

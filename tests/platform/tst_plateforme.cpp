// Message boxes: their titles, icons and French buttons, and the answer each way of closing gives.

#include "Plateforme.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QMessageBox>
#include <QPixmap>
#include <QPixmapCache>
#include <QPointer>
#include <QProxyStyle>
#include <QPushButton>
#include <QScopeGuard>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>

using Type = Plateforme::TypeMessage;
using Reponse = Plateforme::Reponse;

Q_DECLARE_METATYPE(Plateforme::TypeMessage)
Q_DECLARE_METATYPE(Plateforme::Reponse)

namespace {

// A small cache, and more boxes than a picture of 32 by 32 pixels a box would fit in.
constexpr int kCacheKio = 256;
constexpr int kBoitesSoiree = 50;

QStringList TextesBoutons(const QMessageBox& boite)
{
    QStringList textes;
    for (const QAbstractButton* bouton : boite.buttons())
        textes << bouton->text();
    textes.sort();
    return textes;
}

// Runs `action` on the modal box once it is shown and active (its accelerators need that).
// A box that the action leaves open is closed with no button after a while, so a fault fails the
// test instead of hanging it.
void QuandBoiteOuverte(const std::function<void(QMessageBox&)>& action)
{
    QTimer::singleShot(0, [action] {
        QPointer<QMessageBox> boite = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(boite != nullptr);
        QTimer::singleShot(5000, boite, [boite] { boite->done(-1); });
        QVERIFY(QTest::qWaitForWindowActive(boite));
        action(*boite);
    });
}

}  // namespace

class TestPlateforme : public QObject {
    Q_OBJECT
private slots:
    void boiteAsonTitreSonIconeEtSesBoutons_data();
    void boiteAsonTitreSonIconeEtSesBoutons();
    void boutonsSansIconeMemeSiLeStyleEnDonne();
    void boitesSuccessivesNeRemplissentPasLeCacheDesImages();
    void texteAfficheTelQuelSansBalisesInterpretees();
    void boiteAssezLargePourSonTitre_data();
    void boiteAssezLargePourSonTitre();
    void reponseSelonLaFaconDeFermer_data();
    void reponseSelonLaFaconDeFermer();
    void parentDetruitPendantLaBoiteDonneNon();
    void boiteHorsDeVueRevient_data();
    void boiteHorsDeVueRevient();
};

void TestPlateforme::boiteAsonTitreSonIconeEtSesBoutons_data()
{
    QTest::addColumn<Type>("type");
    QTest::addColumn<QString>("titre");
    QTest::addColumn<int>("icone");
    QTest::addColumn<QStringList>("boutons");
    QTest::addColumn<QString>("parDefaut");
    QTest::addColumn<QString>("echap");

    QTest::newRow("avertissement") << Type::Avertissement << "Avertissement" << int(QStyle::SP_MessageBoxWarning)
                                   << QStringList{"OK"} << "OK" << "OK";
    QTest::newRow("information") << Type::Information << "Information" << int(QStyle::SP_MessageBoxInformation)
                                 << QStringList{"OK"} << "OK" << "OK";
    QTest::newRow("confirmation") << Type::Confirmation << "Confirmation" << int(QStyle::SP_MessageBoxQuestion)
                                  << QStringList{"&Non", "&Oui"} << "&Oui" << "&Non";
    QTest::newRow("erreur") << Type::Erreur << "Jeu du pendu" << int(QStyle::SP_MessageBoxCritical) << QStringList{"OK"}
                            << "OK" << "OK";
}

void TestPlateforme::boiteAsonTitreSonIconeEtSesBoutons()
{
    QFETCH(Type, type);
    QFETCH(QString, titre);
    QFETCH(int, icone);
    QFETCH(QStringList, boutons);
    QFETCH(QString, parDefaut);
    QFETCH(QString, echap);

    QWidget parent;
    const auto boite = PlateformeQt::CreerBoite(&parent, type, QStringLiteral("Il n'y a plus de mots"));
    QCOMPARE(boite->windowTitle(), titre);
    QCOMPARE(PlateformeQt::Titre(type), titre);
    // The picture the style gives a box of this kind.
    const QStyle* style = boite->style();
    const int cote = style->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, boite.get());
    const QPixmap attendue = style->standardIcon(QStyle::StandardPixmap(icone), nullptr, boite.get())
                                 .pixmap(QSize(cote, cote), boite->devicePixelRatio());
    QCOMPARE(boite->iconPixmap().toImage(), attendue.toImage());
    QCOMPARE(boite->text(), QStringLiteral("Il n'y a plus de mots"));
    // Screen readers read an alert's message from its description.
    const QAccessibleInterface* lue = QAccessible::queryAccessibleInterface(boite.get());
    QVERIFY(lue != nullptr);
    QCOMPARE(lue->text(QAccessible::Description), QStringLiteral("Il n'y a plus de mots"));
    QCOMPARE(TextesBoutons(*boite), boutons);
    QVERIFY(boite->defaultButton() != nullptr);
    QCOMPARE(boite->defaultButton()->text(), parDefaut);
    QVERIFY(boite->escapeButton() != nullptr);
    QCOMPARE(boite->escapeButton()->text(), echap);
    QCOMPARE(boite->parentWidget(), &parent);
}

// Desktop styles that put icons on dialog buttons would give every box new ones, whose pictures
// stay in the pixmap cache after the box is gone: a box's buttons carry text only.
void TestPlateforme::boutonsSansIconeMemeSiLeStyleEnDonne()
{
    class AvecIcones final : public QProxyStyle {
    public:
        using QProxyStyle::QProxyStyle;
        int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                      QStyleHintReturn* retour) const override
        {
            if (hint == SH_DialogButtonBox_ButtonsHaveIcons)
                return 1;
            return QProxyStyle::styleHint(hint, option, widget, retour);
        }
    };
    const QString avant = QApplication::style()->name();
    QApplication::setStyle(new AvecIcones(QStyleFactory::create(avant)));
    const auto retablir = qScopeGuard([&] { QApplication::setStyle(QStyleFactory::create(avant)); });
    for (const Type type : {Type::Avertissement, Type::Information, Type::Confirmation, Type::Erreur}) {
        const auto boite = PlateformeQt::CreerBoite(nullptr, type, QStringLiteral("BRAVO !"));
        for (const QAbstractButton* bouton : boite->buttons())
            QVERIFY2(bouton->icon().isNull(), qPrintable(PlateformeQt::Titre(type) + QStringLiteral(": ") + bouton->text()));
    }
}

// A box a word over an evening: a picture the pixmap cache kept for each box would push out, oldest
// first, what was put there before them.
void TestPlateforme::boitesSuccessivesNeRemplissentPasLeCacheDesImages()
{
    const int limite = QPixmapCache::cacheLimit();
    const auto retablir = qScopeGuard([limite] { QPixmapCache::setCacheLimit(limite); });
    for (const Type type : {Type::Avertissement, Type::Information, Type::Confirmation, Type::Erreur})
        (void)PlateformeQt::CreerBoite(nullptr, type, QStringLiteral("BRAVO !"));
    QPixmapCache::setCacheLimit(kCacheKio);
    QPixmap temoin(16, 16);
    temoin.fill(Qt::red);
    const QPixmapCache::Key cle = QPixmapCache::insert(temoin);
    for (int i = 0; i < kBoitesSoiree; ++i)
        for (const Type type : {Type::Avertissement, Type::Information, Type::Confirmation, Type::Erreur})
            (void)PlateformeQt::CreerBoite(nullptr, type, QStringLiteral("BRAVO !"));
    QPixmap retrouve;
    QVERIFY2(QPixmapCache::find(cle, &retrouve), "the boxes filled the pixmap cache");
    QPixmapCache::remove(cle);
}

void TestPlateforme::texteAfficheTelQuelSansBalisesInterpretees()
{
    const QString texte = QStringLiteral("Impossible d'ouvrir le fichier <b>x</b>&amp;.pdu");
    const auto boite = PlateformeQt::CreerBoite(nullptr, Type::Erreur, texte);
    QCOMPARE(boite->textFormat(), Qt::PlainText);
    QCOMPARE(boite->text(), texte);
}

void TestPlateforme::boiteAssezLargePourSonTitre_data()
{
    QTest::addColumn<Type>("type");
    QTest::addColumn<QString>("texte");

    // "BRAVO !" is shorter than its title; the others' texts happen to be longer.
    QTest::newRow("information, BRAVO") << Type::Information << "BRAVO !";
    QTest::newRow("information, un mot") << Type::Information << "Perdu";
    QTest::newRow("avertissement") << Type::Avertissement << "Il n'y a plus de mots dans cette série !";
    QTest::newRow("confirmation") << Type::Confirmation << "Voulez-vous vraiment quitter le jeu";
    QTest::newRow("erreur, nom court") << Type::Erreur << "x";
}

void TestPlateforme::boiteAssezLargePourSonTitre()
{
    QFETCH(Type, type);
    QFETCH(QString, texte);

    // Desktops draw titles in fonts Qt does not always know: about 8 px a character, in bold where
    // Qt knows the font, beside up to 90 px of frame buttons.
    const QString titre = PlateformeQt::Titre(type);
    QFont police = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    police.setBold(true);
    const int voulue = std::max(8 * int(titre.size()), QFontMetrics(police).horizontalAdvance(titre)) + 90;

    QWidget parent;
    const auto boite = PlateformeQt::CreerBoite(&parent, type, texte);
    boite->show();
    QVERIFY(QTest::qWaitForWindowExposed(boite.get()));
    QVERIFY2(boite->width() >= voulue, qPrintable(QStringLiteral("%1 px for \"%2\", %3 wanted")
                                                      .arg(boite->width()).arg(titre).arg(voulue)));
}

void TestPlateforme::reponseSelonLaFaconDeFermer_data()
{
    QTest::addColumn<Type>("type");
    QTest::addColumn<int>("touche");
    QTest::addColumn<int>("modificateurs");
    QTest::addColumn<Reponse>("attendue");

    const int aucun = int(Qt::NoModifier), alt = int(Qt::AltModifier);
    QTest::newRow("confirmation, Entrée") << Type::Confirmation << int(Qt::Key_Return) << aucun << Reponse::Oui;
    QTest::newRow("confirmation, Échap") << Type::Confirmation << int(Qt::Key_Escape) << aucun << Reponse::Non;
    QTest::newRow("confirmation, Alt+O") << Type::Confirmation << int(Qt::Key_O) << alt << Reponse::Oui;
    QTest::newRow("confirmation, Alt+N") << Type::Confirmation << int(Qt::Key_N) << alt << Reponse::Non;
    QTest::newRow("confirmation, fermée") << Type::Confirmation << 0 << aucun << Reponse::Non;
    QTest::newRow("information, Entrée") << Type::Information << int(Qt::Key_Return) << aucun << Reponse::Ok;
    QTest::newRow("avertissement, Échap") << Type::Avertissement << int(Qt::Key_Escape) << aucun << Reponse::Ok;
    QTest::newRow("erreur, fermée") << Type::Erreur << 0 << aucun << Reponse::Ok;
}

void TestPlateforme::reponseSelonLaFaconDeFermer()
{
    QFETCH(Type, type);
    QFETCH(int, touche);
    QFETCH(int, modificateurs);
    QFETCH(Reponse, attendue);

    QWidget parent;
    parent.show();
    bool fermeeParLaTouche = false;
    QuandBoiteOuverte([&](QMessageBox& boite) {
        QCOMPARE(boite.windowTitle(), PlateformeQt::Titre(type));
        if (touche == 0)
            boite.close();  // the title bar's close box
        else
            QTest::keyClick(&boite, Qt::Key(touche), Qt::KeyboardModifiers(modificateurs));
        // An accelerator presses its button a moment later, as a real click would.
        QTRY_VERIFY_WITH_TIMEOUT(!boite.isVisible(), 2000);
        fermeeParLaTouche = true;
    });
    PlateformeQt plateforme;
    const Reponse reponse = plateforme.MessageBox(&parent, type, QStringLiteral("Voulez-vous vraiment quitter le jeu"));
    QVERIFY(fermeeParLaTouche);
    QCOMPARE(reponse, attendue);
}

void TestPlateforme::parentDetruitPendantLaBoiteDonneNon()
{
    auto* parent = new QWidget;
    parent->show();
    QPointer<QWidget> garde(parent);
    QuandBoiteOuverte([parent](QMessageBox&) { delete parent; });
    PlateformeQt plateforme;
    QCOMPARE(plateforme.MessageBox(parent, Type::Confirmation, QStringLiteral("Voulez-vous vraiment quitter le jeu")),
             Reponse::Non);
    QVERIFY(garde.isNull());
}

void TestPlateforme::boiteHorsDeVueRevient_data()
{
    QTest::addColumn<QString>("geste");
    QTest::addColumn<bool>("revient");

    QTest::newRow("boite reduite seule") << "reduire la boite" << true;
    QTest::newRow("le joueur active le dialogue") << "activer le dialogue" << true;
    QTest::newRow("tout le jeu reduit") << "reduire le jeu" << false;
}

// A modal box out of sight leaves the game deaf to every click and key: it comes back in front,
// unless the whole game went down with it.
void TestPlateforme::boiteHorsDeVueRevient()
{
    QFETCH(QString, geste);
    QFETCH(bool, revient);

    QWidget jeu;
    jeu.show();
    QVERIFY(QTest::qWaitForWindowActive(&jeu));
    bool verifiee = false;
    QuandBoiteOuverte([&](QMessageBox& boite) {
        if (geste == QLatin1String("reduire la boite")) {
            boite.showMinimized();
        } else if (geste == QLatin1String("activer le dialogue")) {
            jeu.activateWindow();
            QTRY_VERIFY(jeu.isActiveWindow() || boite.isActiveWindow());
        } else {
            jeu.showMinimized();
            boite.showMinimized();
        }
        if (revient) {
            QTRY_VERIFY_WITH_TIMEOUT(!boite.isMinimized() && boite.isActiveWindow(), 2000);
        } else {
            QTest::qWait(200);
            QVERIFY(boite.isMinimized());
        }
        verifiee = true;
        boite.button(QMessageBox::No)->click();
    });
    PlateformeQt plateforme;
    QCOMPARE(plateforme.MessageBox(&jeu, Type::Confirmation, QStringLiteral("Voulez-vous vraiment quitter le jeu")),
             Reponse::Non);
    QVERIFY(verifiee);
}

QTEST_MAIN(TestPlateforme)
#include "tst_plateforme.moc"

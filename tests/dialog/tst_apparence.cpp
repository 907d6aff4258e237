// The dialog's texts stay readable whatever palette the desktop hands the game: a text over a ground
// the game fixes keeps a dark colour of its own, measured on the dialog's pixels (WCAG contrast).

#include "Upend.h"

#include <QApplication>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <memory>

#include "ContrasteTexte.h"
#include "FaussePlateforme.h"
#include "FileListBox.h"

namespace {

// Minimum contrast ratio, 4.5:1, that every measured text zone must reach.
constexpr double kSeuil = 4.5;  // WCAG, body text

QPalette Palette(const QColor& fond, const QColor& texte, const QColor& champ, const QColor& bouton)
{
    // The ground goes into Window, Base, AlternateBase and Button, and the text colour into every
    // text role. Whichever roles a control paints from, it gets this row's scheme.
    QPalette p;
    p.setColor(QPalette::Window, fond);
    p.setColor(QPalette::WindowText, texte);
    p.setColor(QPalette::Base, champ);
    p.setColor(QPalette::AlternateBase, champ);
    p.setColor(QPalette::Text, texte);
    p.setColor(QPalette::Button, bouton);
    p.setColor(QPalette::ButtonText, texte);
    p.setColor(QPalette::BrightText, texte);
    return p;
}

}  // namespace

class TestApparence : public QObject {
    Q_OBJECT
private slots:
    void textesLisiblesSousLaPaletteDuBureau_data();
    void textesLisiblesSousLaPaletteDuBureau();
};

void TestApparence::textesLisiblesSousLaPaletteDuBureau_data()
{
    QTest::addColumn<QPalette>("palette");
    // The light row uses the application's current palette as it stands.
    QTest::newRow("claire") << QApplication::palette();
    QTest::newRow("sombre") << Palette(QColor(53, 53, 53), QColor(238, 238, 236), QColor(45, 45, 45), QColor(60, 60, 60));
    QTest::newRow("contraste eleve inverse") << Palette(Qt::black, Qt::white, Qt::black, Qt::black);
}

void TestApparence::textesLisiblesSousLaPaletteDuBureau()
{
    QFETCH(QPalette, palette);
    // Setting the palette is application-wide, so the previous one is kept and put back at 461 for
    // the rows after this one.
    const QPalette avant = QApplication::palette();
    QApplication::setPalette(palette);
    QTemporaryDir dossier;
    // A single series file holding one word, so the picker shows exactly one entry, as checked at
    // 441.
    QFile serie(dossier.filePath(QStringLiteral("Chat.pdu")));
    QVERIFY(serie.open(QIODevice::WriteOnly));
    serie.write("chat\r\n");
    serie.close();

    FaussePlateforme plateforme;
    auto dialogue = std::make_unique<TPendForm>(plateforme);
    dialogue->setDossierProgramme(dossier.path());
    dialogue->setDossierJoueur(QString());
    dialogue->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialogue.get()));

    QStringList fautes;
    // Each measurement grabs the whole dialog again, so it sees the current state. The zone is
    // given in the control's coordinates and moved into the dialog's with mapTo. A low ratio is
    // recorded rather than failed, so every faulty zone is reported at once.
    const auto mesurer = [&](const char* place, const QWidget* controle, QRect zone) {
        const QImage image = dialogue->grab().toImage().convertToFormat(QImage::Format_RGB32);
        zone.translate(controle->mapTo(dialogue.get(), QPoint()));
        const double ratio = contraste::Mesurer(image, zone).ratio;
        if (ratio < kSeuil)
            fautes << QStringLiteral("%1: %2").arg(QLatin1String(place)).arg(ratio, 0, 'f', 2);
    };

    auto* liste = dialogue->findChild<TFileListBox*>(QStringLiteral("FileListBox1"));
    auto* titreChoix = dialogue->findChild<QLabel*>(QStringLiteral("Label1"));
    QVERIFY(liste != nullptr && titreChoix != nullptr);
    QCOMPARE(liste->count(), 1);
    mesurer("titre du choix", titreChoix, titreChoix->rect());
    // The name, right of the page glyph.
    mesurer("nom de serie dans la liste", liste->viewport(), liste->visualItemRect(liste->item(0)).adjusted(24, 0, -100, 0));

    // Choosing the only series starts a word, which is what enables the letter box awaited at 450.
    liste->Choisir(0);
    auto* lettre = dialogue->findChild<QLineEdit*>(QStringLiteral("edtLettre"));
    auto* nomSerie = dialogue->findChild<QLabel*>(QStringLiteral("Label2"));
    QVERIFY(lettre != nullptr && nomSerie != nullptr);
    QTRY_VERIFY(lettre->isEnabled());
    lettre->setFocus();
    QTest::keyClicks(lettre, QStringLiteral("c"));
    // A lowercase key shows as a capital in the letter box.
    QCOMPARE(lettre->text(), QStringLiteral("C"));
    // Away from the box, so that its caret does not count as text; inside its frame.
    QTest::keyClick(lettre, Qt::Key_Tab);
    QTRY_VERIFY(!lettre->hasFocus());
    mesurer("boite lettre", lettre, lettre->rect().adjusted(4, 4, -4, -4));
    mesurer("nom de la serie", nomSerie, nomSerie->rect());

    // The dialog is destroyed and the palette restored before the final check. A failure there
    // still leaves the application palette as it was.
    dialogue.reset();
    QApplication::setPalette(avant);
    // Every zone under the threshold is listed with its ratio, separated by semicolons.
    QVERIFY2(fautes.isEmpty(), qPrintable(fautes.join(QStringLiteral("; "))));
}

QTEST_MAIN(TestApparence)
#include "tst_apparence.moc"

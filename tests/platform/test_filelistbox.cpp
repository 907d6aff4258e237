// The file list: which files of a folder it lists and in what order, its rows, and when it reports a choice.

#include "FileListBox.h"

#include <QAccessible>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A folder with word series among other things that the list must leave out.
class DossierSeries {
public:
    // Fills a fresh temporary folder with series files and with entries the mask must skip. These
    // are other extensions, a name that is only the extension, a backup, a hidden series, a folder
    // named like a series, a link to a series and a link to a file that does not exist.
    DossierSeries()
    {
        for (const char* nom : {"Zoo.pdu", "animaux.pdu", "Ecureuil.pdu", "écoles.pdu", "Fruits et légumes.pdu",
                                "Maj.PDU", "notes.txt", "pdu", "vieux.pdu.bak", ".cachee.pdu"})
            Creer(QString::fromUtf8(nom));
        QDir(m_dossier.path()).mkdir(QStringLiteral("dossier.pdu"));
        QFile::link(Chemin(QStringLiteral("animaux.pdu")), Chemin(QStringLiteral("lien.pdu")));
        // absent.txt is never created, so casse.pdu is a broken link.
        QFile::link(Chemin(QStringLiteral("absent.txt")), Chemin(QStringLiteral("casse.pdu")));
    }
    // Dossier ends with '/', so the tests build masks by appending a pattern straight to it.
    QString Chemin(const QString& nom) const { return m_dossier.filePath(nom); }
    QString Dossier() const { return m_dossier.path() + QLatin1Char('/'); }
    bool Valide() const { return m_dossier.isValid(); }

private:
    // Every file holds the same single line, since only the names are checked. A failing QVERIFY
    // returns from this helper only, and the constructor goes on.
    void Creer(const QString& nom) const
    {
        QFile f(Chemin(nom));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("CHAT\n");
    }
    // Deleted with all its contents when DossierSeries is destroyed.
    QTemporaryDir m_dossier;
};

// The accessible entry for a row. It is null when the list has no accessible interface or the row
// does not exist.
QAccessibleInterface* Entree(TFileListBox* liste, int ligne)
{
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(liste);
    return a ? a->child(ligne) : nullptr;
}

// The row texts from top to bottom, compared as a whole list so that order counts.
QStringList Noms(const TFileListBox& liste)
{
    QStringList noms;
    for (int i = 0; i < liste.count(); ++i)
        noms << liste.item(i)->text();
    return noms;
}

}  // namespace

// Qt Test runs the private slots in declaration order on one instance. A slot ending in _data
// supplies the rows for the slot with the same name.
class TestFileListBox : public QObject {
    Q_OBJECT
private slots:
    void listeLesFichiersDuMasqueTriesCommeUnBureau();
    void motifSeulLitLeDossierCourant();
    void dossierSansFichierVoulu_data();
    void dossierSansFichierVoulu();
    void lignesDe16pxAvecLaPage();
    void choixSignaleParLaSourisEtLesFleches();
    void choixDuProgrammeNonSignale();
    void entreesPourLesLecteursDEcran();
    void entreesCacheesAvecLaListe();
    void choixParUnLecteurDEcran();

private:
    // Built once with the test object, so every slot reads the same folder.
    DossierSeries m_series;
};

void TestFileListBox::listeLesFichiersDuMasqueTriesCommeUnBureau()
{
    QVERIFY(m_series.Valide());
    TFileListBox liste;
    liste.setMask(m_series.Dossier() + QStringLiteral("*.pdu"));
    // French order with case and accents second; the mask matches the extension in any case; hidden
    // files, folders and broken links are left out, a link to a file is listed.
    const QStringList attendus = {QStringLiteral("animaux.pdu"), QString::fromUtf8("écoles.pdu"),
                                  QStringLiteral("Ecureuil.pdu"), QString::fromUtf8("Fruits et légumes.pdu"),
                                  QStringLiteral("lien.pdu"), QStringLiteral("Maj.PDU"), QStringLiteral("Zoo.pdu")};
    QCOMPARE(Noms(liste), attendus);
    // Directory is the folder part of the mask, trailing slash included. FileName stays empty
    // until a row is chosen.
    QCOMPARE(liste.Directory(), m_series.Dossier());
    QCOMPARE(liste.Mask(), m_series.Dossier() + QStringLiteral("*.pdu"));
    QCOMPARE(liste.FileName(), QString());
}

// With only a pattern, the folder is the working directory at setMask time. The working directory
// is restored before any check, so setMask must already have read the rows and kept an absolute
// folder.
void TestFileListBox::motifSeulLitLeDossierCourant()
{
    const QString avant = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_series.Dossier()));
    TFileListBox liste;
    liste.setMask(QStringLiteral("*.txt"));
    QDir::setCurrent(avant);
    QCOMPARE(Noms(liste), QStringList{QStringLiteral("notes.txt")});
    // Compared as canonical paths, so a link somewhere in the temporary folder's path cannot make
    // the same folder look different.
    QCOMPARE(QDir(liste.Directory()).canonicalPath(), QDir(m_series.Dossier()).canonicalPath());
    QVERIFY(liste.Directory().endsWith(QLatin1Char('/')));
}

// A folder that does not exist, a pattern that matches nothing, and a mask that is only the folder
// with no pattern.
void TestFileListBox::dossierSansFichierVoulu_data()
{
    QTest::addColumn<QString>("masque");
    QTest::newRow("dossier absent") << m_series.Dossier() + QStringLiteral("absent/*.pdu");
    QTest::newRow("aucun fichier au motif") << m_series.Dossier() + QStringLiteral("*.doc");
    QTest::newRow("motif vide") << m_series.Dossier();
}

// The list is filled first, so each row checks that the new mask empties it rather than keeping
// the old rows.
void TestFileListBox::dossierSansFichierVoulu()
{
    QFETCH(QString, masque);
    TFileListBox liste;
    liste.setMask(m_series.Dossier() + QStringLiteral("*.pdu"));
    QVERIFY(liste.count() > 0);
    liste.setMask(masque);
    QCOMPARE(liste.count(), 0);
    QCOMPARE(liste.FileName(), QString());
}

// The font is 19 px, taller than a row, yet every row keeps HauteurLigne. Row i starts at i ×
// HauteurLigne in the viewport, and the icons are 16 × 15.
void TestFileListBox::lignesDe16pxAvecLaPage()
{
    TFileListBox liste;
    QFont police(QStringLiteral("Arial"));
    police.setPixelSize(19);  // taller than a row: the row height stays
    liste.setFont(police);
    liste.resize(225, 154);
    liste.setMask(m_series.Dossier() + QStringLiteral("*.pdu"));
    liste.show();
    QVERIFY(QTest::qWaitForWindowExposed(&liste));
    QCOMPARE(liste.iconSize(), QSize(16, 15));
    for (int i = 0; i < liste.count(); ++i) {
        QCOMPARE(liste.visualItemRect(liste.item(i)).height(), TFileListBox::HauteurLigne);
        QCOMPARE(liste.visualItemRect(liste.item(i)).top(), i * TFileListBox::HauteurLigne);
        QVERIFY(!liste.item(i)->icon().isNull());
    }
    // The page looks the same on the chosen row.
    const QIcon icone = liste.item(0)->icon();
    QCOMPARE(icone.pixmap(QSize(16, 15), QIcon::Selected).toImage(), icone.pixmap(QSize(16, 15)).toImage());
    // Turning glyphs off and on changes the icons of rows already listed, without a new setMask.
    liste.setShowGlyphs(false);
    QVERIFY(liste.item(0)->icon().isNull());
    liste.setShowGlyphs(true);
    QVERIFY(!liste.item(0)->icon().isNull());
}

// Each user action that moves to a row, or chooses the current row again, emits OnClick once. The
// counts add up across the steps.
void TestFileListBox::choixSignaleParLaSourisEtLesFleches()
{
    TFileListBox liste;
    liste.resize(225, 154);
    liste.setMask(m_series.Dossier() + QStringLiteral("*.pdu"));
    liste.show();
    QVERIFY(QTest::qWaitForWindowExposed(&liste));
    liste.setFocus();
    QSignalSpy clics(&liste, &TFileListBox::OnClick);

    // Nothing chosen yet: the first arrow press chooses the first entry, not the second.
    QTest::keyClick(&liste, Qt::Key_Down);
    QCOMPARE(clics.count(), 1);
    QCOMPARE(liste.FileName(), QStringLiteral("animaux.pdu"));

    QTest::keyClick(&liste, Qt::Key_Down);
    QCOMPARE(clics.count(), 2);
    QCOMPARE(liste.FileName(), QString::fromUtf8("écoles.pdu"));

    const auto centre = [&liste](int ligne) { return liste.visualItemRect(liste.item(ligne)).center(); };
    QTest::mouseClick(liste.viewport(), Qt::LeftButton, Qt::NoModifier, centre(3));
    QCOMPARE(clics.count(), 3);
    QCOMPARE(liste.FileName(), QString::fromUtf8("Fruits et légumes.pdu"));

    // Clicking the chosen entry again chooses it again.
    QTest::mouseClick(liste.viewport(), Qt::LeftButton, Qt::NoModifier, centre(3));
    QCOMPARE(clics.count(), 4);

    QTest::keyClick(&liste, Qt::Key_Up);
    QCOMPARE(clics.count(), 5);
    QCOMPARE(liste.FileName(), QStringLiteral("Ecureuil.pdu"));

    // No move, no choice: Up on the first entry, a click below the last one.
    QTest::keyClick(&liste, Qt::Key_Home);
    // Home moves from row 1 to row 0, which is a real move, so it emits the sixth signal. The
    // seven rows end at 7 × HauteurLigne, so a click at y = 8 × HauteurLigne lands on no row.
    QCOMPARE(clics.count(), 6);
    QTest::keyClick(&liste, Qt::Key_Up);
    QTest::mouseClick(liste.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(50, 8 * TFileListBox::HauteurLigne));
    QCOMPARE(clics.count(), 6);
}

// Choosing a row from code, clearing the selection and reloading the same mask emit no OnClick.
// FileName follows the current selection and is empty when nothing is selected.
void TestFileListBox::choixDuProgrammeNonSignale()
{
    TFileListBox liste;
    liste.setMask(m_series.Dossier() + QStringLiteral("*.pdu"));
    liste.show();
    QVERIFY(QTest::qWaitForWindowExposed(&liste));
    QSignalSpy clics(&liste, &TFileListBox::OnClick);
    liste.setCurrentRow(2);
    QCOMPARE(liste.FileName(), QStringLiteral("Ecureuil.pdu"));
    liste.clearSelection();
    QCOMPARE(liste.FileName(), QString());
    liste.setMask(liste.Mask());
    QCOMPARE(clics.count(), 0);
}

void TestFileListBox::entreesPourLesLecteursDEcran()
{
    QWidget fenetre;
    fenetre.resize(200, 200);
    auto* liste = new TFileListBox(&fenetre);
    // Exactly three rows high plus the frame above and below, so rows 3 and beyond lie outside the
    // viewport.
    liste->setGeometry(10, 10, 150, 3 * TFileListBox::HauteurLigne + 2 * liste->frameWidth());
    liste->setMask(m_series.Dossier() + QStringLiteral("*.pdu"));
    fenetre.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fenetre));
    liste->setFocus();
    liste->setCurrentRow(1);

    // Row 1 is current and the list has focus, so only entry 1 reports selected and focused.
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(liste);
    QVERIFY(a);
    QCOMPARE(a->role(), QAccessible::List);
    QCOMPARE(a->childCount(), liste->count());
    for (int ligne = 0; ligne < liste->count(); ++ligne) {
        QAccessibleInterface* e = a->child(ligne);
        QVERIFY(e);
        QCOMPARE(e->role(), QAccessible::ListItem);
        QCOMPARE(e->text(QAccessible::Name), liste->item(ligne)->text());
        QCOMPARE(e->parent(), a);
        QCOMPARE(a->indexOfChild(e), ligne);
        QCOMPARE(bool(e->state().selected), ligne == 1);
        QCOMPARE(bool(e->state().focused), ligne == 1);
        // Three rows show; the others are scrolled out of sight.
        QCOMPARE(bool(e->state().invisible), ligne >= 3);
    }
    const QRect r = liste->visualItemRect(liste->item(2));
    // Entry rectangles are in screen coordinates: the row rectangle in the viewport, moved by
    // mapToGlobal. childAt at the centre of entry 2 must return that same entry.
    QCOMPARE(a->child(2)->rect(), QRect(liste->viewport()->mapToGlobal(r.topLeft()), r.size()));
    QCOMPARE(a->childAt(a->child(2)->rect().center().x(), a->child(2)->rect().center().y()), a->child(2));

    // Read again with fewer files: the entries follow the rows.
    liste->setMask(m_series.Dossier() + QStringLiteral("Z*.pdu"));
    // Only Zoo.pdu matches Z*.pdu. child(1) must then be null rather than an entry left over from
    // the old rows.
    QCOMPARE(a->childCount(), 1);
    QCOMPARE(a->child(0)->text(QAccessible::Name), QStringLiteral("Zoo.pdu"));
    QVERIFY(!a->child(1));
}

// Hiding a parent panel, not the list itself, must mark the list and all its entries invisible.
// Showing the panel again clears that.
void TestFileListBox::entreesCacheesAvecLaListe()
{
    QWidget fenetre;
    fenetre.resize(200, 200);
    auto* panneau = new QWidget(&fenetre);
    panneau->setGeometry(0, 0, 200, 200);
    auto* liste = new TFileListBox(panneau);
    liste->setGeometry(10, 10, 150, 150);
    liste->setMask(m_series.Dossier() + QStringLiteral("*.pdu"));
    fenetre.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fenetre));
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(liste);
    const auto invisibles = [&] {
        QList<bool> etats;
        for (int i = 0; i < a->childCount(); ++i)
            etats << bool(a->child(i)->state().invisible);
        return etats;
    };
    QVERIFY(!invisibles().contains(true));
    panneau->hide();
    QVERIFY(a->state().invisible);
    QVERIFY(!invisibles().contains(false));
    panneau->show();
    QVERIFY(!invisibles().contains(true));
}

// The list is never shown here, yet the press action still selects the row and emits OnClick.
void TestFileListBox::choixParUnLecteurDEcran()
{
    TFileListBox liste;
    liste.setMask(m_series.Dossier() + QStringLiteral("*.pdu"));
    QSignalSpy choix(&liste, &TFileListBox::OnClick);
    QAccessibleInterface* e = Entree(&liste, 2);
    QVERIFY(e && e->actionInterface());
    QCOMPARE(e->actionInterface()->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
    e->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(choix.count(), 1);
    QCOMPARE(liste.FileName(), QStringLiteral("Ecureuil.pdu"));
    QVERIFY(e->state().selected);
    // The entry already chosen, chosen again: one more choice, as a click on it.
    e->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(choix.count(), 2);
    // A disabled list accepts the press action but emits nothing.
    liste.setEnabled(false);
    e->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(choix.count(), 2);
}

QTEST_MAIN(TestFileListBox)
#include "test_filelistbox.moc"

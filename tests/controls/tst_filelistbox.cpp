// The file list: which files of a folder it lists and in what order, its rows, and when it reports a choice.

#include "FileListBox.h"

#include <QAccessible>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QScopeGuard>
#include <QTest>

#include <sys/stat.h>

#include <cstdio>
#include <memory>

namespace {

// A folder with word series among other things that the list must leave out.
class DossierSeries {
public:
    // Built once with the test object, so every test that uses m_series reads the same folder;
    // tests that add or change files make their own QTemporaryDir instead.
    DossierSeries()
    {
        for (const char* nom : {"Zoo.pdu", "animaux.pdu", "Ecureuil.pdu", "écoles.pdu", "Fruits et légumes.pdu",
                                "Maj.PDU", "notes.txt", "pdu", "vieux.pdu.bak", ".cachee.pdu"})
            Creer(QString::fromUtf8(nom));
        // A folder whose name matches the mask; the expected list at the first test leaves it out.
        QDir(m_dossier.path()).mkdir(QStringLiteral("dossier.pdu"));
        // A link to an existing file, listed as "lien.pdu"; the next line's link points at nothing
        // and must not be listed.
        QFile::link(Chemin(QStringLiteral("animaux.pdu")), Chemin(QStringLiteral("lien.pdu")));
        QFile::link(Chemin(QStringLiteral("absent.txt")), Chemin(QStringLiteral("casse.pdu")));
    }
    QString Chemin(const QString& nom) const { return m_dossier.filePath(nom); }
    // With a trailing '/', the form Directory() gives back.
    QString Dossier() const { return m_dossier.path() + QLatin1Char('/'); }
    bool Valide() const { return m_dossier.isValid(); }

private:
    // QVERIFY here returns only from Creer, not from the test that built the folder.
    void Creer(const QString& nom) const
    {
        QFile f(Chemin(nom));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("CHAT\n");
    }
    QTemporaryDir m_dossier;
};

// The accessible entry for a row, or null when the list has no interface; the entry's index equals
// its row.
QAccessibleInterface* Entree(TFileListBox* liste, int ligne)
{
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(liste);
    return a ? a->child(ligne) : nullptr;
}

// Row texts from top to bottom, to compare the whole list at once.
QStringList Noms(const TFileListBox& liste)
{
    QStringList noms;
    for (int i = 0; i < liste.count(); ++i)
        noms << liste.item(i)->text();
    return noms;
}

}  // namespace

class TestFileListBox : public QObject {
    Q_OBJECT
private slots:
    void listeLesFichiersDuMasqueTriesCommeUnBureau();
    void motifSeulLitLeDossierCourant();
    void dossierSansFichierVoulu_data();
    void dossierSansFichierVoulu();
    void lignesDe16pxAvecLaPage();
    void choixALaSourisEtParEntreeLeClavierParcourt();
    void choixAuClavier_data();
    void choixAuClavier();
    void choixDuProgrammeNonSignale();
    void entreesPourLesLecteursDEcran();
    void entreesCacheesAvecLaListe();
    void choixParUnLecteurDEcran();
    void entreesLacheesAvecLaListe();
    void dossierDuJoueurAjouteSesFichiers();
    void fichierDuJoueurRemplaceCeluiDuProgramme_data();
    void fichierDuJoueurRemplaceCeluiDuProgramme();
    void dossierDuJoueurHostile();
    void dossierDuJoueurAbsentOuLeMeme_data();
    void dossierDuJoueurAbsentOuLeMeme();
    void listeSuitLesDossiers_data();
    void listeSuitLesDossiers();

private:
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
    // Letters first, then accents and case: "écoles" comes before "Ecureuil" because "eco"
    // precedes "ecu", and "Maj.PDU" sits between "lien" and "Zoo" as a .pdu file.
    QCOMPARE(Noms(liste), attendus);
    QCOMPARE(liste.Directory(), m_series.Dossier());
    QCOMPARE(liste.Mask(), m_series.Dossier() + QStringLiteral("*.pdu"));
    // Nothing is chosen just by reading the folder.
    QCOMPARE(liste.FileName(), QString());
}

void TestFileListBox::motifSeulLitLeDossierCourant()
{
    const QString avant = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_series.Dossier()));
    TFileListBox liste;
    liste.setMask(QStringLiteral("*.txt"));
    // The current folder is restored before any check, so a failing compare does not leave the
    // process elsewhere; the list must already have read the folder when the mask was set.
    QDir::setCurrent(avant);
    QCOMPARE(Noms(liste), QStringList{QStringLiteral("notes.txt")});
    // Canonical paths, since the list may spell the same folder differently from the temporary
    // directory.
    QCOMPARE(QDir(liste.Directory()).canonicalPath(), QDir(m_series.Dossier()).canonicalPath());
    QVERIFY(liste.Directory().endsWith(QLatin1Char('/')));
}

void TestFileListBox::dossierSansFichierVoulu_data()
{
    QTest::addColumn<QString>("masque");
    QTest::newRow("dossier absent") << m_series.Dossier() + QStringLiteral("absent/*.pdu");
    QTest::newRow("aucun fichier au motif") << m_series.Dossier() + QStringLiteral("*.doc");
    // A folder with no pattern after it.
    QTest::newRow("motif vide") << m_series.Dossier();
}

void TestFileListBox::dossierSansFichierVoulu()
{
    QFETCH(QString, masque);
    TFileListBox liste;
    liste.setMask(m_series.Dossier() + QStringLiteral("*.pdu"));
    // The list is filled first, so the next mask must empty existing rows, not merely start empty.
    QVERIFY(liste.count() > 0);
    liste.setMask(masque);
    QCOMPARE(liste.count(), 0);
    QCOMPARE(liste.FileName(), QString());
}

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
    // The page glyph's size, whatever the font.
    QCOMPARE(liste.iconSize(), QSize(16, 15));
    for (int i = 0; i < liste.count(); ++i) {
        QCOMPARE(liste.visualItemRect(liste.item(i)).height(), TFileListBox::kHauteurLigne);
        // Rows have no spacing: row i starts at i × kHauteurLigne.
        QCOMPARE(liste.visualItemRect(liste.item(i)).top(), i * TFileListBox::kHauteurLigne);
        QVERIFY(!liste.item(i)->icon().isNull());
    }
    // The page looks the same on the chosen row.
    const QIcon icone = liste.item(0)->icon();
    // The Selected pixmap matches the Normal one, so a chosen row does not tint the page.
    QCOMPARE(icone.pixmap(QSize(16, 15), QIcon::Selected).toImage(), icone.pixmap(QSize(16, 15)).toImage());
    liste.setShowGlyphs(false);
    // Switching glyphs off strips the icons from rows already listed, and switching them on puts
    // them back.
    QVERIFY(liste.item(0)->icon().isNull());
    liste.setShowGlyphs(true);
    QVERIFY(!liste.item(0)->icon().isNull());
}

void TestFileListBox::choixALaSourisEtParEntreeLeClavierParcourt()
{
    TFileListBox liste;
    liste.resize(225, 154);
    liste.setMask(m_series.Dossier() + QStringLiteral("*.pdu"));
    liste.show();
    QVERIFY(QTest::qWaitForWindowExposed(&liste));
    liste.setFocus();
    // Counts choices only; browsing must leave it at zero.
    QSignalSpy clics(&liste, &TFileListBox::clicked);

    // Nothing selected yet: the first arrow press goes to the first entry, not the second, and
    // only browses, as every other key but Enter and Space.
    QTest::keyClick(&liste, Qt::Key_Down);
    QCOMPARE(liste.FileName(), QStringLiteral("animaux.pdu"));
    QTest::keyClick(&liste, Qt::Key_Down);
    QCOMPARE(liste.FileName(), QString::fromUtf8("écoles.pdu"));
    QTest::keyClick(&liste, Qt::Key_End);
    QCOMPARE(liste.FileName(), QStringLiteral("Zoo.pdu"));
    QTest::keyClick(&liste, Qt::Key_Home);
    QCOMPARE(liste.FileName(), QStringLiteral("animaux.pdu"));
    // Typing jumps to the first name beginning with those letters, whatever their case.
    QTest::keyClicks(&liste, QStringLiteral("fr"));
    QCOMPARE(liste.FileName(), QString::fromUtf8("Fruits et légumes.pdu"));
    QCOMPARE(clics.count(), 0);

    const auto centre = [&liste](int ligne) { return liste.visualItemRect(liste.item(ligne)).center(); };
    // Row 2 is "Ecureuil.pdu" in the order the first test checks.
    QTest::mouseClick(liste.viewport(), Qt::LeftButton, Qt::NoModifier, centre(2));
    QCOMPARE(clics.count(), 1);
    QCOMPARE(liste.FileName(), QStringLiteral("Ecureuil.pdu"));

    // Clicking the chosen entry again chooses it again; so does a click on the entry the keyboard
    // went to.
    QTest::mouseClick(liste.viewport(), Qt::LeftButton, Qt::NoModifier, centre(2));
    QCOMPARE(clics.count(), 2);
    // Up only browses to row 1; the click on that same row still counts as a choice.
    QTest::keyClick(&liste, Qt::Key_Up);
    QCOMPARE(clics.count(), 2);
    QTest::mouseClick(liste.viewport(), Qt::LeftButton, Qt::NoModifier, centre(1));
    QCOMPARE(clics.count(), 3);
    QCOMPARE(liste.FileName(), QString::fromUtf8("écoles.pdu"));

    // A click below the last entry chooses nothing.
    QTest::mouseClick(liste.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(50, 8 * TFileListBox::kHauteurLigne));
    QCOMPARE(clics.count(), 3);
}

void TestFileListBox::choixAuClavier_data()
{
    QTest::addColumn<Qt::Key>("touche");
    QTest::addColumn<Qt::KeyboardModifiers>("modificateurs");
    QTest::addColumn<bool>("choisit");
    QTest::newRow("Entrée") << Qt::Key_Return << Qt::KeyboardModifiers() << true;
    QTest::newRow("Entrée du pavé") << Qt::Key_Enter << Qt::KeyboardModifiers(Qt::KeypadModifier) << true;
    QTest::newRow("Espace") << Qt::Key_Space << Qt::KeyboardModifiers() << true;
    // Return with Alt is not a choice, unlike plain Return, keypad Enter and Space.
    QTest::newRow("Alt+Entrée") << Qt::Key_Return << Qt::KeyboardModifiers(Qt::AltModifier) << false;
}

void TestFileListBox::choixAuClavier()
{
    QFETCH(Qt::Key, touche);
    QFETCH(Qt::KeyboardModifiers, modificateurs);
    QFETCH(bool, choisit);
    TFileListBox liste;
    liste.setMask(m_series.Dossier() + QStringLiteral("*.pdu"));
    liste.show();
    QVERIFY(QTest::qWaitForWindowExposed(&liste));
    liste.setFocus();
    QSignalSpy clics(&liste, &TFileListBox::clicked);
    QTest::keyClick(&liste, Qt::Key_Down);
    // The first Down lands on row 0, the second on row 1, "écoles.pdu".
    QTest::keyClick(&liste, Qt::Key_Down);
    QTest::keyClick(&liste, touche, modificateurs);
    QCOMPARE(clics.count(), choisit ? 1 : 0);
    // Browsing selects, so the name is there whether or not the key chose it.
    QCOMPARE(liste.FileName(), QString::fromUtf8("écoles.pdu"));
    // The entry that has the focus frame, also when nothing is selected any more.
    liste.clearSelection();
    QTest::keyClick(&liste, touche, modificateurs);
    QCOMPARE(clics.count(), choisit ? 2 : 0);
    // A choosing key selects the focused row again; any other key leaves the selection empty.
    QCOMPARE(liste.FileName(), choisit ? QString::fromUtf8("écoles.pdu") : QString());
}

void TestFileListBox::choixDuProgrammeNonSignale()
{
    TFileListBox liste;
    liste.setMask(m_series.Dossier() + QStringLiteral("*.pdu"));
    liste.show();
    QVERIFY(QTest::qWaitForWindowExposed(&liste));
    QSignalSpy clics(&liste, &TFileListBox::clicked);
    // Rows set by the program select without a choice, and neither clearing the selection nor
    // re-reading the mask signals one.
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
    // Exactly three rows tall inside the frame, so rows 3 and on are scrolled out of sight.
    liste->setGeometry(10, 10, 150, 3 * TFileListBox::kHauteurLigne + 2 * liste->frameWidth());
    liste->setMask(m_series.Dossier() + QStringLiteral("*.pdu"));
    fenetre.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fenetre));
    liste->setFocus();
    // Row 1 is then both selected and focused, which the loop checks against every other row.
    liste->setCurrentRow(1);

    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(liste);
    QVERIFY(a);
    QCOMPARE(a->role(), QAccessible::List);
    QCOMPARE(a->childCount(), liste->count());
    for (int ligne = 0; ligne < liste->count(); ++ligne) {
        QAccessibleInterface* e = a->child(ligne);
        QVERIFY(e);
        QCOMPARE(e->role(), QAccessible::ListItem);
        // The series without its extension, and where it stands.
        QCOMPARE(e->text(QAccessible::Name), QStringLiteral("%1, %2 sur %3")
                                                 .arg(QFileInfo(liste->item(ligne)->text()).completeBaseName())
                                                 .arg(ligne + 1)
                                                 .arg(liste->count()));
        QCOMPARE(e->parent(), a);
        QCOMPARE(a->indexOfChild(e), ligne);
        QCOMPARE(bool(e->state().selected), ligne == 1);
        QCOMPARE(bool(e->state().focused), ligne == 1);
        // Three rows show; the others are scrolled out of sight.
        QCOMPARE(bool(e->state().invisible), ligne >= 3);
    }
    const QRect r = liste->visualItemRect(liste->item(2));
    // The entry's rectangle is the row's viewport rectangle mapped to screen coordinates.
    QCOMPARE(a->child(2)->rect(), QRect(liste->viewport()->mapToGlobal(r.topLeft()), r.size()));
    // Hit-testing at the entry's centre returns that same entry.
    QCOMPARE(a->childAt(a->child(2)->rect().center().x(), a->child(2)->rect().center().y()), a->child(2));

    // Read again with fewer files: the entries follow the rows.
    liste->setMask(m_series.Dossier() + QStringLiteral("Z*.pdu"));
    QCOMPARE(a->childCount(), 1);
    QCOMPARE(a->child(0)->text(QAccessible::Name), QStringLiteral("Zoo, 1 sur 1"));
    // Past the last row there is no entry.
    QVERIFY(!a->child(1));
}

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
    // The invisible flag of every entry, in row order.
    const auto invisibles = [&] {
        QList<bool> etats;
        for (int i = 0; i < a->childCount(); ++i)
            etats << bool(a->child(i)->state().invisible);
        return etats;
    };
    QVERIFY(!invisibles().contains(true));
    // The panel, not the list, is hidden: the entries still report invisible, and visible again
    // once it shows.
    panneau->hide();
    QVERIFY(a->state().invisible);
    QVERIFY(!invisibles().contains(false));
    panneau->show();
    QVERIFY(!invisibles().contains(true));
}

void TestFileListBox::choixParUnLecteurDEcran()
{
    // Never shown: the screen-reader action works on a list with no window.
    TFileListBox liste;
    liste.setMask(m_series.Dossier() + QStringLiteral("*.pdu"));
    QSignalSpy choix(&liste, &TFileListBox::clicked);
    QAccessibleInterface* e = Entree(&liste, 2);
    QVERIFY(e && e->actionInterface());
    // Press is the only action an entry offers.
    QCOMPARE(e->actionInterface()->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
    e->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(choix.count(), 1);
    QCOMPARE(liste.FileName(), QStringLiteral("Ecureuil.pdu"));
    QVERIFY(e->state().selected);
    // The entry already chosen, chosen again: one more choice, as a click on it.
    e->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(choix.count(), 2);
    liste.setEnabled(false);
    e->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // A disabled list ignores the action and signals nothing.
    QCOMPARE(choix.count(), 2);
}

// Qt's accessibility cache describes each interface it drops once its debug log is on (a player
// tracing their screen reader): the list's entries go while the list is being destroyed, and must not
// read it then.
void TestFileListBox::entreesLacheesAvecLaListe()
{
    // Static because the handler is a lambda without captures, turned into a plain function
    // pointer: it can reach nothing else.
    static QStringList adieux;
    adieux.clear();
    // Makes Qt's accessibility cache log each interface it deletes.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.accessibility.cache.debug=true"));
    const auto noter = [](QtMsgType, const QMessageLogContext& c, const QString& m) {
        // Keeps only the cache's "delete…" lines.
        if (qstrcmp(c.category, "qt.accessibility.cache") == 0 && m.startsWith(QLatin1String("delete")))
            adieux << m;
    };
    const QtMessageHandler precedent = qInstallMessageHandler(noter);
    // Restores the previous handler and rules however the test ends, early QVERIFY returns
    // included.
    const auto remettre = qScopeGuard([precedent] {
        qInstallMessageHandler(precedent);
        QLoggingCategory::setFilterRules({});
    });

    // Held in a unique_ptr so the window and its list can be destroyed at a chosen point, while
    // the handler still listens.
    auto fenetre = std::make_unique<QWidget>();
    auto* liste = new TFileListBox(fenetre.get());
    liste->setMask(m_series.Dossier() + QStringLiteral("*.pdu"));
    fenetre->show();
    QVERIFY(QTest::qWaitForWindowExposed(fenetre.get()));
    QStringList entrees;  // as the cache names them
    for (int ligne = 0; ligne < liste->count(); ++ligne) {
        QAccessibleInterface* e = Entree(liste, ligne);
        QVERIFY(e);
        // The prefix that Qt's debug output writes for an interface: its address in hexadecimal.
        entrees << QStringLiteral("QAccessibleInterface(0x%1").arg(quintptr(e), 0, 16);
    }
    QVERIFY(!entrees.isEmpty());
    // Destroys the list along with the window; the cache drops the entries during that
    // destruction.
    fenetre.reset();

    for (const QString& entree : std::as_const(entrees)) {
        // Each entry is deleted exactly once.
        const QStringList dits = adieux.filter(entree);
        QCOMPARE(dits.size(), 1);
        // Qt's debug output writes "invalid" for an interface that reports itself no longer valid,
        // so the entry read nothing from the list being destroyed.
        QVERIFY2(dits.front().endsWith(QLatin1String(" invalid)")), qPrintable(dits.front()));
    }
}

namespace {

// Checks that every byte was written; failures return from Ecrire only.
void Ecrire(const QString& chemin, const QByteArray& octets = "CHAT\n")
{
    QFile f(chemin);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(octets), octets.size());
}

QString Chemin(const QTemporaryDir& dossier, const char* nom)
{
    return dossier.filePath(QString::fromUtf8(nom));
}

}  // namespace

void TestFileListBox::dossierDuJoueurAjouteSesFichiers()
{
    QTemporaryDir programme;
    QTemporaryDir joueur;
    Ecrire(Chemin(programme, "Animaux.pdu"));
    Ecrire(Chemin(programme, "Métiers.pdu"));
    Ecrire(Chemin(joueur, "dinosaures.pdu"));
    Ecrire(Chemin(joueur, "Zèbres.pdu"));
    Ecrire(Chemin(joueur, "lisez-moi.txt"));
    TFileListBox liste;
    // Set before the mask here; the next test checks the other order too.
    liste.setUserDirectory(joueur.path());
    liste.setMask(programme.filePath(QStringLiteral("*.pdu")));
    // One list in the desktop's order, whichever folder a name comes from.
    QCOMPARE(Noms(liste), (QStringList{QStringLiteral("Animaux.pdu"), QStringLiteral("dinosaures.pdu"),
                                       QString::fromUtf8("Métiers.pdu"), QString::fromUtf8("Zèbres.pdu")}));
    QCOMPARE(liste.UserDirectory(), joueur.path() + QLatin1Char('/'));
    const QStringList chemins = {Chemin(programme, "Animaux.pdu"), Chemin(joueur, "dinosaures.pdu"),
                                 Chemin(programme, "Métiers.pdu"), Chemin(joueur, "Zèbres.pdu")};
    // Nothing chosen yet: no path.
    QCOMPARE(liste.FilePath(), QString());
    for (int i = 0; i < liste.count(); ++i) {
        liste.setCurrentRow(i);
        // Each path leads into the folder that the name came from.
        QCOMPARE(liste.FilePath(), chemins[i]);
    }
    // Re-reading the mask keeps the player's folder.
    Ecrire(Chemin(joueur, "Bateaux.pdu"));
    liste.setMask(liste.Mask());
    QCOMPARE(liste.count(), 5);
    // "Bateaux" sorts between "Animaux" and "dinosaures", so it lands at row 1, and re-reading
    // makes five rows.
    QCOMPARE(liste.item(1)->text(), QStringLiteral("Bateaux.pdu"));
}

void TestFileListBox::fichierDuJoueurRemplaceCeluiDuProgramme_data()
{
    QTest::addColumn<bool>("joueurDabord");
    QTest::newRow("dossier du joueur donne avant le masque") << true;
    QTest::newRow("dossier du joueur donne apres le masque") << false;
}

void TestFileListBox::fichierDuJoueurRemplaceCeluiDuProgramme()
{
    QFETCH(bool, joueurDabord);
    QTemporaryDir programme;
    QTemporaryDir joueur;
    Ecrire(Chemin(programme, "Animaux.pdu"));
    Ecrire(Chemin(programme, "Fruits.pdu"));
    Ecrire(Chemin(joueur, "Animaux.pdu"), "LOUP\n");
    // The same name as the program's file replaces it in the list; a name that differs only in
    // case is its own row, which gives three rows rather than four.
    Ecrire(Chemin(joueur, "animaux.pdu"), "OURS\n");  // another name on this system
    TFileListBox liste;
    if (joueurDabord)
        liste.setUserDirectory(joueur.path());
    liste.setMask(programme.filePath(QStringLiteral("*.pdu")));
    if (!joueurDabord)
        liste.setUserDirectory(joueur.path());
    QCOMPARE(Noms(liste), (QStringList{QStringLiteral("Animaux.pdu"), QStringLiteral("animaux.pdu"),
                                       QStringLiteral("Fruits.pdu")}));
    liste.setCurrentRow(0);
    // Row 0 now comes from the player's folder.
    QCOMPARE(liste.FilePath(), Chemin(joueur, "Animaux.pdu"));
    liste.setCurrentRow(2);
    QCOMPARE(liste.FilePath(), Chemin(programme, "Fruits.pdu"));
}

// What a player's folder may hold by mistake or on purpose: only regular files (and links to them)
// are listed, so nothing can block the game or make it read a folder; any name is shown as it is.
void TestFileListBox::dossierDuJoueurHostile()
{
    QTemporaryDir programme;
    QTemporaryDir joueur;
    Ecrire(Chemin(programme, "Animaux.pdu"));
    Ecrire(Chemin(programme, "Fruits.pdu"));
    Ecrire(Chemin(joueur, "vraie.txt"));
    // The folder is skipped, and the program's "Fruits.pdu" stays listed and chosen from the
    // program's folder.
    QVERIFY(QDir(joueur.path()).mkdir(QStringLiteral("Fruits.pdu")));   // a folder does not hide the file
    QVERIFY(QDir(joueur.path()).mkdir(QStringLiteral("x.pdu")));
    QVERIFY(QFile::link(Chemin(joueur, "vraie.txt"), Chemin(joueur, "lien.pdu")));
    QVERIFY(QFile::link(joueur.path(), Chemin(joueur, "lien-dossier.pdu")));
    QVERIFY(QFile::link(Chemin(joueur, "absente.txt"), Chemin(joueur, "casse.pdu")));
    // A link to a device, then a pipe and a link to it: none of these is a regular file, and none
    // is listed.
    QVERIFY(QFile::link(QStringLiteral("/dev/zero"), Chemin(joueur, "zero.pdu")));
    QVERIFY(::mkfifo(QFile::encodeName(Chemin(joueur, "tube.pdu")).constData(), 0600) == 0);
    QVERIFY(QFile::link(Chemin(joueur, "tube.pdu"), Chemin(joueur, "lien-tube.pdu")));
    // Markup and wildcard characters in a name are listed as they are.
    Ecrire(Chemin(joueur, "<b>gras & \"guillemets\" ?*.pdu"));
    Ecrire(Chemin(joueur, "deux\nlignes.pdu"));
    Ecrire(Chemin(joueur, " espace .pdu"));
    // A name in Windows-1252 bytes, as an old archive unpacks it: listed with the byte that is not
    // UTF-8 replaced, and found again by its own bytes.
    const QByteArray latin = QFile::encodeName(joueur.path()) + "/caf\xe9.pdu";
    // Opened with the raw bytes, since the name cannot go through a QString unchanged.
    FILE* f = std::fopen(latin.constData(), "wb");
    QVERIFY(f != nullptr);
    std::fputs("LATIN\n", f);
    std::fclose(f);
    // Nor can QTemporaryDir remove it with the folder.
    const auto retirer = qScopeGuard([&latin] { std::remove(latin.constData()); });
    TFileListBox liste;
    liste.setUserDirectory(joueur.path());
    liste.setMask(programme.filePath(QStringLiteral("*.pdu")));
    const QStringList noms = Noms(liste);
    const QString cafe = QStringLiteral("caf") + QChar(QChar::ReplacementCharacter) + QStringLiteral(".pdu");
    // Names starting with a space or punctuation come first; the folders, the broken link, the
    // device, the pipe and its link are all absent.
    QCOMPARE(noms, (QStringList{QStringLiteral(" espace .pdu"), QStringLiteral("<b>gras & \"guillemets\" ?*.pdu"),
                                QStringLiteral("Animaux.pdu"), cafe, QStringLiteral("deux\nlignes.pdu"),
                                QStringLiteral("Fruits.pdu"), QStringLiteral("lien.pdu")}));
    liste.setCurrentRow(noms.indexOf(cafe));
    // The native path keeps the file's own bytes, not the shown name with its replacement
    // character, so reading through it finds the file.
    QCOMPARE(liste.NativeFilePath(), latin);
    FILE* lu = std::fopen(liste.NativeFilePath().constData(), "rb");
    QVERIFY(lu != nullptr);
    // Room for "LATIN\n" and its terminating zero.
    char contenu[8] = {};
    QVERIFY(std::fgets(contenu, sizeof contenu, lu) != nullptr);
    std::fclose(lu);
    QCOMPARE(QByteArray(contenu), QByteArray("LATIN\n"));
    liste.setCurrentRow(noms.indexOf(QStringLiteral("Fruits.pdu")));
    QCOMPARE(liste.FilePath(), Chemin(programme, "Fruits.pdu"));
    // For a plain name the native path is just the encoded path.
    QCOMPARE(liste.NativeFilePath(), QFile::encodeName(Chemin(programme, "Fruits.pdu")));
    liste.setCurrentRow(noms.indexOf(QStringLiteral("lien.pdu")));
    // A link is given by its own path, not by its target's.
    QCOMPARE(liste.FilePath(), Chemin(joueur, "lien.pdu"));
}

void TestFileListBox::dossierDuJoueurAbsentOuLeMeme_data()
{
    QTest::addColumn<QString>("sousDossier");
    QTest::newRow("dossier absent") << QStringLiteral("absent");
    QTest::newRow("le dossier du programme") << QString();
    // A missing folder, or the program's own folder with or without a trailing '/', adds nothing
    // and duplicates nothing.
    QTest::newRow("le dossier du programme avec separateur") << QStringLiteral("/");
}

void TestFileListBox::dossierDuJoueurAbsentOuLeMeme()
{
    QFETCH(QString, sousDossier);
    QTemporaryDir programme;
    Ecrire(Chemin(programme, "Animaux.pdu"));
    Ecrire(Chemin(programme, "Fruits.pdu"));
    TFileListBox liste;
    liste.setUserDirectory(programme.path() + sousDossier);
    liste.setMask(programme.filePath(QStringLiteral("*.pdu")));
    QCOMPARE(Noms(liste), (QStringList{QStringLiteral("Animaux.pdu"), QStringLiteral("Fruits.pdu")}));
    liste.setCurrentRow(0);
    // Compared canonically, since the path may carry the extra '/'.
    QCOMPARE(QFileInfo(liste.FilePath()).canonicalFilePath(), QFileInfo(Chemin(programme, "Animaux.pdu")).canonicalFilePath());
}

// A series added, renamed or removed in either folder while the list is shown shows or goes without
// the list being read again by hand; the entry with the focus frame, and the chosen one, stay so.
void TestFileListBox::listeSuitLesDossiers_data()
{
    QTest::addColumn<bool>("dansLeDossierDuJoueur");
    QTest::addColumn<bool>("choisie");
    QTest::newRow("dossier du joueur") << true << false;
    QTest::newRow("dossier du joueur, une entrée choisie") << true << true;
    QTest::newRow("dossier du programme") << false << false;
}

void TestFileListBox::listeSuitLesDossiers()
{
    QFETCH(bool, dansLeDossierDuJoueur);
    QFETCH(bool, choisie);
    QTemporaryDir programme;
    QTemporaryDir joueur;
    Ecrire(Chemin(programme, "Animaux.pdu"));
    Ecrire(Chemin(joueur, "Oiseaux.pdu"));
    TFileListBox liste;
    liste.setUserDirectory(joueur.path());
    liste.setMask(programme.filePath(QStringLiteral("*.pdu")));
    liste.show();
    QVERIFY(QTest::qWaitForWindowExposed(&liste));
    if (choisie)
        liste.setCurrentRow(1);
    else
        liste.setCurrentRow(1, QItemSelectionModel::NoUpdate);
    QSignalSpy choix(&liste, &TFileListBox::clicked);
    // Each data row changes only one of the two folders.
    const QTemporaryDir& dossier = dansLeDossierDuJoueur ? joueur : programme;

    Ecrire(Chemin(dossier, "Baleines.pdu"));
    // It does not match the mask, so the list must not show it.
    Ecrire(Chemin(dossier, "notes.txt"));
    // The list updates on its own some time later, so the compare is retried until it matches or
    // times out.
    QTRY_COMPARE(Noms(liste), (QStringList{"Animaux.pdu", "Baleines.pdu", "Oiseaux.pdu"}));
    // The focus frame follows "Oiseaux.pdu" from row 1 to row 2.
    QCOMPARE(liste.currentItem()->text(), QStringLiteral("Oiseaux.pdu"));
    QCOMPARE(liste.FileName(), choisie ? QStringLiteral("Oiseaux.pdu") : QString());

    QVERIFY(QFile::rename(Chemin(dossier, "Baleines.pdu"), Chemin(dossier, "Zèbres.pdu")));
    // Renamed, the series moves to the end of the sort order.
    QTRY_COMPARE(Noms(liste), (QStringList{"Animaux.pdu", "Oiseaux.pdu", QString::fromUtf8("Zèbres.pdu")}));
    QCOMPARE(liste.currentItem()->text(), QStringLiteral("Oiseaux.pdu"));

    QVERIFY(QFile::remove(Chemin(dossier, "Zèbres.pdu")));
    QTRY_COMPARE(Noms(liste), (QStringList{"Animaux.pdu", "Oiseaux.pdu"}));
    QCOMPARE(liste.FileName(), choisie ? QStringLiteral("Oiseaux.pdu") : QString());
    // The chosen entry still leads into the player's folder.
    QCOMPARE(liste.FilePath(), choisie ? Chemin(joueur, "Oiseaux.pdu") : QString());
    // The player chose nothing meanwhile.
    QCOMPARE(choix.count(), 0);
}

QTEST_MAIN(TestFileListBox)
#include "tst_filelistbox.moc"

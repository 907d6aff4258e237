// The game dialog played through its controls: series picker, letter box, slide bar, buttons, closing,
// and its look against reference pictures.

#include "Upend.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QRawFont>
#include <QSet>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

#include <sys/stat.h>

#include "Brouillage.h"
#include "ListeMots.h"
#include "FaussePlateforme.h"
#include "FileListBox.h"
#include "GradientCaption.h"
#include "MovPanel.h"
#include "Potence.h"
#include "Shape.h"
#include "SlideBar.h"
#include "StatusPanel.h"
#include "Texte8.h"
#include "Traductions.h"

using Type = Plateforme::TypeMessage;
using Reponse = Plateforme::Reponse;
using Formes = QList<QList<int>>;

namespace {

// Shapes each miss shows, per level (the drawing's level table), as the player must see them.
const Formes kFormesNiveau1 = {{2}, {3}, {4}, {5}, {6}, {7}, {8}, {9}, {10}, {11}, {12}, {13}, {14}, {15}};
// At level 2 the first six misses show one shape each and the last four show two each, ten misses
// in all. With the board already shown, 1 + 14 shapes make the 15 that perdreAvecLesFormesDuNiveau
// expects, and 10 is the "sur 10" that the screen-reader test reads at level 2.
const Formes kFormesNiveau2 = {{2}, {3}, {4}, {5}, {6}, {7}, {8, 9}, {10, 11}, {12, 13}, {14, 15}};
// At level 3, six misses show 3, 2, 1, 2, 2 and 4 shapes: 14 in all.
const Formes kFormesNiveau3 = {{2, 3, 4}, {5, 6}, {7}, {8, 9}, {10, 11}, {12, 13, 14, 15}};

// Fourteen distinct letters, enough for level 1's fourteen misses. Proposing them in order loses
// any game on Z.pdu.
const QString kMisses = QStringLiteral("ABDEFGIJKLMNOP");  // none of them is in "Z"

}  // namespace

// Drives TPendForm through its widgets. init and cleanup run around every test function, so each
// test gets new temporary folders and a new platform object, plus a new dialog once it builds one.
class TestUpend : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    // Pictures first, before any test has moved the mouse.
    void imagesDeReference_data();
    void imagesDeReference();

    void etatALaCreationPuisALActivation();
    void controlesALeurPlace_data();
    void controlesALeurPlace();
    void policesDesControles_data();
    void policesDesControles();
    void ordreDeTabulation();
    void empilement();

    void gagnerPuisPerdreAvecUneNouvelleSerie();
    void perdreAvecLesFormesDuNiveau_data();
    void perdreAvecLesFormesDuNiveau();
    void lettreDejaEssayeeNeCoutePasEtSeffaceAvecLeMinuteur();
    void entreeSansLettreNeConfirmeRien();
    void entreeAppuieSeulementLeBoutonQuiALeFocus();
    void touchesDeLaBoiteLettre_data();
    void touchesDeLaBoiteLettre();
    void collerPasseParLeMemeFiltre_data();
    void collerPasseParLeMemeFiltre();
    void toucheDeControleNeConfirmeNiNeFerme_data();
    void toucheDeControleNeConfirmeNiNeFerme();
    void couleurDeLaBoiteLettreSuitLeFocus();
    void boiteLettreJauneApresFermerPuisNon();
    void boiteLettreVideeNeGardeRienAAnnuler();

    void glissiereDeNiveau_data();
    void glissiereDeNiveau();
    void serieEpuiseeDesactiveNouveauMot();
    void serieSansAucunMotRameneLeChoix();
    void seulsLesMotsQuiSeTapentSontJoues();
    void motLongJoueJusquAuGainEtALaPerte_data();
    void motLongJoueJusquAuGainEtALaPerte();
    void champDuMotDefileAuClavier();
    void serieIllisibleLaisseToutCommeAvant_data();
    void serieIllisibleLaisseToutCommeAvant();
    void memeSerieChoisieDeNouveauEstRechargee();
    void nomDeSerieMontreTelQuel();
    void choixAuClavierChargeLePremierFichierAtteint();
    void serieVideChoisieAuClavierNAvertitQuUneFois_data();
    void serieVideChoisieAuClavierNAvertitQuUneFois();
    void clicDroitNeChoisitAucuneSerie();
    void seriesDuJoueurListeesEtJoueesAvecCellesDuJeu();
    void dossierDuJoueurCreeALActivation();
    void serieOuverteJoueeAussitotOuApresLeMot();
    void serieOuverteIllisibleRefusee_data();
    void serieOuverteIllisibleRefusee();
    void fichierDeposeCopieListeEtJoue_data();
    void fichierDeposeCopieListeEtJoue();
    void fichierDeposeRefuseNeChangeRien_data();
    void fichierDeposeRefuseNeChangeRien();

    void fermetureDemandeConfirmation_data();
    void fermetureDemandeConfirmation();
    void accelerateursSeulementSiBoutonActif();
    void aideEtLienOuvrentLeursAdresses();
    void lienEnGrasSousLaSouris();
    void lecteurDEcranLitLeMotEtLaPotence();
    void menuContextuelDeLaBoiteLettreEnFrancais();
    void lecteurDEcranJoueUnePartieEntiere();

private:
    // Looks a control up by object name anywhere under the dialog, so m_dlg must exist. qFatal
    // ends the whole run rather than failing one test, because callers use the pointer without
    // checking it.
    template <typename T>
    T* controle(const char* nom) const
    {
        T* c = m_dlg->findChild<T*>(QString::fromLatin1(nom));
        if (!c)
            qFatal("control %s not found", nom);
        return c;
    }
    QLineEdit* lettre() const { return controle<QLineEdit>("edtLettre"); }
    QLineEdit* mot() const { return controle<QLineEdit>("edtMot"); }
    QPushButton* bouton(const char* nom) const { return controle<QPushButton>(nom); }
    QLabel* label(const char* nom) const { return controle<QLabel>(nom); }
    TSlideBar* glissiere() const { return controle<TSlideBar>("SlideBar1"); }
    TMovPanel* choix() const { return controle<TMovPanel>("MovPanel1"); }
    TFileListBox* fichiers() const { return controle<TFileListBox>("FileListBox1"); }
    QTimer* minuteur() const { return controle<QTimer>("Timer1"); }
    // Read again at each call, so asserts made after an action see the game as it stands then.
    const pendu::Partie& partie() const { return m_dlg->PartieEnCours(); }

    void ecrireSerie(const QString& nom, const QByteArray& octets) const;
    bool ouvrir();
    bool choisirSerie(const QString& nom);
    void taper(const QString& caractere, Qt::KeyboardModifiers mods = Qt::NoModifier,
               Qt::Key cle = Qt::Key_unknown);
    void entree() { QTest::keyClick(lettre(), Qt::Key_Return); }
    void proposer(const QString& caractere)
    {
        taper(caractere);
        entree();
    }
    bool gagner();  // proposes the letters of the word in play
    void deposer(const QString& chemin);  // drags a file onto the dialog and drops it there
    QStringList listees() const;          // the picker's entries
    QString empreinteJoueur() const;      // names, sizes and contents of the player's folder
    // The positions of the word field the player sees whole, [first, end), as it is painted now.
    QPair<int, int> positionsVues() const;
    QSet<int> formesVisibles() const;
    struct ZoneDeTexte {
        QString nom;
        QRect rect;
    };
    QList<ZoneDeTexte> zonesDeTexte() const;
    static QString dossierDesPolices();

    // m_dossier is handed to setDossierProgramme and m_joueur to setDossierJoueur, which keeps
    // each test's series apart from the real folders.
    std::unique_ptr<QTemporaryDir> m_dossier;
    std::unique_ptr<QTemporaryDir> m_joueur;
    // Records every box shown (boites), every beep (bips) and every address opened (ouvertures).
    // It also supplies the answers to confirmations (reponses). The dialog is built on a reference
    // to it, so it must outlive m_dlg.
    std::unique_ptr<FaussePlateforme> m_plateforme;
    std::unique_ptr<TPendForm> m_dlg;
};

void TestUpend::initTestCase()
{
    // A steady cursor, so that pictures of the letter box do not depend on the blink.
    QApplication::setCursorFlashTime(0);
}

void TestUpend::init()
{
    m_dossier = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dossier->isValid());
    m_joueur = std::make_unique<QTemporaryDir>();
    QVERIFY(m_joueur->isValid());
    m_plateforme = std::make_unique<FaussePlateforme>();
    ecrireSerie(QStringLiteral("Chat.pdu"), "chat\r\n");
    ecrireSerie(QStringLiteral("Z.pdu"), "z");
    ecrireSerie(QStringLiteral("Deux.pdu"), "chat\r\nchien\r\n");
    ecrireSerie(QStringLiteral("Notes.txt"), "pas une serie");
}

// The order matters: the dialog goes first, before the platform it refers to and the folders it
// may still read.
void TestUpend::cleanup()
{
    m_dlg.reset();
    m_plateforme.reset();
    m_dossier.reset();
    m_joueur.reset();
}

// A QVERIFY or QCOMPARE failing inside a void helper returns from the helper only. The failure is
// recorded, but the calling test goes on.
void TestUpend::ecrireSerie(const QString& nom, const QByteArray& octets) const
{
    QFile f(m_dossier->filePath(nom));
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(octets), octets.size());
}

// Sets both folders and the same seed, 2024, before show(), so activation lists these folders and
// every run draws with the same seed. It returns false instead of failing, and callers wrap it in
// QVERIFY.
bool TestUpend::ouvrir()
{
    m_dlg = std::make_unique<TPendForm>(*m_plateforme);
    m_dlg->setDossierProgramme(m_dossier->path());
    m_dlg->setDossierJoueur(m_joueur->path());
    m_dlg->setGraine(2024);
    m_dlg->show();
    if (!QTest::qWaitForWindowExposed(m_dlg.get()))
        return false;
    m_dlg->activateWindow();
    return QTest::qWaitForWindowActive(m_dlg.get());
}

// Clicks the centre of the entry in the list's viewport, as a player would. It returns false when
// the name is missing or listed more than once, since findItems matches exactly.
bool TestUpend::choisirSerie(const QString& nom)
{
    const QList<QListWidgetItem*> items = fichiers()->findItems(nom, Qt::MatchExactly);
    if (items.size() != 1)
        return false;
    QTest::mouseClick(fichiers()->viewport(), Qt::LeftButton, {}, fichiers()->visualItemRect(items[0]).center());
    return true;
}

// Without an explicit key, a single character whose upper case is below 256 takes that upper-case
// code as its key, because Qt::Key values for Latin-1 letters equal it. For example, 'é' becomes
// 0xC9, which is Qt::Key_Eacute. 'œ' upper-cases past 255 and is sent as Qt::Key_unknown.
void TestUpend::taper(const QString& caractere, Qt::KeyboardModifiers mods, Qt::Key cle)
{
    if (cle == Qt::Key_unknown && caractere.size() == 1 && caractere[0].toUpper().unicode() < 256)
        cle = static_cast<Qt::Key>(caractere[0].toUpper().unicode());
    QTest::sendKeyEvent(QTest::Click, lettre(), cle, caractere, mods);
}

// Proposes the hidden word's characters in order, skipping those already played, until the game
// ends. It reports a win only when the game is over and the last box read "BRAVO !", so a loss
// returns false.
bool TestUpend::gagner()
{
    const pendu::Texte aTrouver = partie().MotATrouver;
    for (const char octet : aTrouver) {
        if (!partie().EnCours())
            break;
        // The played-letter table starts at the space character, so a byte is looked up at its
        // value minus 32: 'A', 65, is slot 33. The byte goes through unsigned char first so that
        // bytes above 127 do not index below zero.
        if (!partie().LettresJouees[static_cast<unsigned char>(octet) - 32])
            proposer(VersQString(std::string_view(&octet, 1)));
    }
    return !partie().EnCours() && m_plateforme->boites.size() > 0
        && m_plateforme->boites.back().texte == QStringLiteral("BRAVO !");
}

// Sends a drag-enter and then a drop straight to the dialog at its centre, offering copy, move and
// link. Both must be accepted, and the dialog must pick the copy action.
void TestUpend::deposer(const QString& chemin)
{
    QMimeData donnees;
    donnees.setUrls({QUrl::fromLocalFile(chemin)});
    const QPoint ou = m_dlg->rect().center();
    QDragEnterEvent entree(ou, Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, &donnees, Qt::LeftButton, {});
    QApplication::sendEvent(m_dlg.get(), &entree);
    QVERIFY(entree.isAccepted());
    QCOMPARE(entree.dropAction(), Qt::CopyAction);  // the dropped file stays where it was
    QDropEvent depot(ou, Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, &donnees, Qt::LeftButton, {});
    QApplication::sendEvent(m_dlg.get(), &depot);
    QVERIFY(depot.isAccepted());
    QCoreApplication::processEvents();  // the drop is handled once it is over
}

QStringList TestUpend::listees() const
{
    QStringList noms;
    for (int i = 0; i < fichiers()->count(); ++i)
        noms << fichiers()->item(i)->text();
    return noms;
}

// Lists every entry of the player's folder, hidden and system ones included, sorted by name. Each
// gets its name, its size and, for a file that opens, its bytes in hex. Two equal results mean
// nothing there was added, removed or changed.
QString TestUpend::empreinteJoueur() const
{
    QString empreinte;
    const QDir dossier(m_joueur->path());
    for (const QFileInfo& f : dossier.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name)) {
        QFile contenu(f.filePath());
        empreinte += f.fileName() + QLatin1Char(' ') + QString::number(f.size()) + QLatin1Char(' ');
        if (f.isFile() && contenu.open(QIODevice::ReadOnly))
            empreinte += QString::fromLatin1(contenu.readAll().toHex());
        empreinte += QLatin1Char('\n');
    }
    return empreinte;
}

// Rebuilds the rectangle QLineEdit draws its text in: the style's contents rect, minus the field's
// text margins. It then asks which cursor positions lie half a character in from each side.
QPair<int, int> TestUpend::positionsVues() const
{
    QLineEdit* champ = mot();
    (void)champ->grab();  // QLineEdit scrolls its text when it paints
    QStyleOptionFrame option;
    option.initFrom(champ);
    option.rect = champ->rect();
    option.lineWidth = champ->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, champ);
    const QMargins marges = champ->textMargins();
    const QRect vue =
        champ->style()->subElementRect(QStyle::SE_LineEditContents, &option, champ).marginsRemoved(marges);
    // The field's font is fixed-pitch: a character is whole when both its edges are inside, so half a
    // character in from each side rounds to the first and past the last whole one.
    const int demi = champ->fontMetrics().horizontalAdvance(QLatin1Char('M')) / 2;
    const int y = vue.center().y();
    return {champ->cursorPositionAt(QPoint(vue.left() + demi, y)),
            champ->cursorPositionAt(QPoint(vue.right() - demi, y))};
}

// Uses isVisible, which needs the dialog shown. Each caller opens the dialog first.
QSet<int> TestUpend::formesVisibles() const
{
    QSet<int> visibles;
    for (int n = 1; n <= 15; ++n)
        if (m_dlg->Dessin().Shape(n)->isVisible())
            visibles.insert(n);
    return visibles;
}

// --- Look -----------------------------------------------------------------------------------------

QList<TestUpend::ZoneDeTexte> TestUpend::zonesDeTexte() const
{
    // Gives the rectangles, in dialog coordinates and logical pixels, of the visible controls that
    // draw text. imagesDeReference lets a few pixels differ inside them. A hidden control, such as
    // the picker after a series is chosen, adds no zone, so its area is compared strictly.
    QList<ZoneDeTexte> zones;
    for (const char* nom : {"Label1", "Label2", "Label3", "Label4", "edtLettre", "edtMot", "BConf", "btnNouveauMot",
                            "BitBtn1", "btnNouvelleSerie", "Button1", "Panel2", "Panel3", "Panel4", "FileListBox1",
                            "RxGradientCaption1"}) {
        const QWidget* w = controle<QWidget>(nom);
        if (w->isVisible())
            zones.append({QString::fromLatin1(nom), QRect(w->mapTo(m_dlg.get(), QPoint(0, 0)), w->size())});
    }
    return zones;
}

// Liberation 2 (Debian 13) draws Arial's twin a few per cent differently from Liberation 1 (Debian 12):
// each major version has its own reference pictures, compared just as strictly.
QString TestUpend::dossierDesPolices()
{
    // Reads the major version from the 'head' table of the font the system picks for this family
    // name. Bytes 4 and 5 are the big-endian major part of its font revision. For example, 0x00
    // 0x02 gives 2, so the pictures come from tests/dialog/images/liberation2/. Version 1 keeps
    // the paths written in the rows.
    const QRawFont police = QRawFont::fromFont(QFont(QStringLiteral("Arial")));
    const QByteArray tete = police.fontTable("head");
    // A table shorter than 8 bytes, including an empty one when the font has none, cannot hold the
    // field, so the default paths are used.
    if (tete.size() < 8)
        return QString();
    const int majeure = (static_cast<unsigned char>(tete[4]) << 8) | static_cast<unsigned char>(tete[5]);
    return majeure >= 2 ? QStringLiteral("liberation%1/").arg(majeure) : QString();
}

// Columns: the picture's path under the source folder, the series file, its one entry, the letters
// proposed, the level, the misses expected, and whether the game is lost.
void TestUpend::imagesDeReference_data()
{
    QTest::addColumn<QString>("image");  // below the source folder
    QTest::addColumn<QString>("serie");
    QTest::addColumn<QByteArray>("entree");
    QTest::addColumn<QString>("lettres");
    QTest::addColumn<int>("niveau");
    QTest::addColumn<int>("erreurs");
    QTest::addColumn<bool>("perdu");
    // Each picture at the scale it was taken at: the test runs once at 1 and once at 2 (QT_SCALE_FACTOR).
    if (qApp->devicePixelRatio() == 2) {
        // The whole drawing, the word lost at level 1: every shape's edges at the screen's resolution.
        QTest::newRow("echelle2") << QStringLiteral("tests/dialog/images/echelle2.png") << QStringLiteral("Fruits.pdu")
                                  << QByteArray("tarte aux pommes") << QStringLiteral("BCDFGHIJKLNQVW") << 1 << 14 << true;
        return;
    }
    QTest::newRow("creation") << QStringLiteral("tests/dialog/images/creation.png") << QStringLiteral("Fruits.pdu")
                              << QByteArray("tarte aux pommes") << QString() << 1 << 0 << false;
    // Level 2, an expression with a blank: hits, misses and a shown blank.
    QTest::newRow("partie") << QStringLiteral("tests/dialog/images/partie.png") << QStringLiteral("Fruits.pdu")
                            << QByteArray("tarte aux pommes") << QStringLiteral("EAUTZKW ") << 2 << 3 << false;
    // The README's picture: an entry of a shipped series, under that series' name.
    QTest::newRow("readme") << QStringLiteral("docs/jeu-du-pendu.png") << QString::fromUtf8("Fruits et légumes.pdu")
                            << QByteArray("pomme de terre") << QStringLiteral("ETSOIR") << 2 << 2 << false;
}

void TestUpend::imagesDeReference()
{
    QFETCH(QString, image);
    QFETCH(QString, serie);
    QFETCH(QByteArray, entree);
    QFETCH(QString, lettres);
    QFETCH(int, niveau);
    QFETCH(int, erreurs);
    QFETCH(bool, perdu);
    const QString nom = QFileInfo(image).baseName();
    const QString source = qEnvironmentVariable("PENDU_SOURCE_DIR", QStringLiteral(PENDU_SOURCE_DIR));
    const QString livree = source + QStringLiteral("/resources/series/") + serie;
    // When the source tree ships a series of that name, the entry must be one of its CRLF-ended
    // lines. After splitting on '\n', each such line still ends in '\r', so that is what is
    // searched for.
    if (QFileInfo::exists(livree)) {
        QFile f(livree);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY2(f.readAll().split('\n').contains(entree + '\r'), "the picture must show an entry of the series it names");
    }
    // The program folder then gets a series made of that entry alone, so the word drawn is the one
    // pictured.
    ecrireSerie(serie, entree);
    QVERIFY(ouvrir());
    if (!lettres.isEmpty()) {
        // The level is set before the series is chosen, because a game keeps the level read at its
        // draw (see glissiereDeNiveau).
        glissiere()->setPosition(niveau);
        QVERIFY(choisirSerie(serie));
        for (const QChar c : lettres)
            proposer(QString(c));
        QCOMPARE(partie().NbErreurs, erreurs);
        QCOMPARE(partie().EnCours(), !perdu);
        if (!perdu)
            taper(QStringLiteral("r"));
    }
    const int echelle = qRound(qApp->devicePixelRatio());
    const QImage obtenue = m_dlg->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // grab() is at the device pixel ratio, so the picture is the dialog's logical size times the
    // scale: at 2, 1258 px wide.
    QCOMPARE(obtenue.size(), QSize(629, TGradientCaption::HauteurBarre() + 356) * echelle);

    const QString polices = dossierDesPolices();
    const QString chemin = polices.isEmpty()
        ? source + QLatin1Char('/') + image
        : source + QStringLiteral("/tests/dialog/images/") + polices + nom + QStringLiteral(".png");
    // With the variable set to 1, the render replaces the reference and the test is skipped rather
    // than passed.
    if (qEnvironmentVariableIntValue("PENDU_REGENERER_IMAGES") == 1) {
        QVERIFY(QDir().mkpath(QFileInfo(chemin).path()));
        QVERIFY(obtenue.save(chemin));
        QSKIP("reference picture written on request: look at it before committing it");
    }
    const QImage attendue = QImage(chemin).convertToFormat(QImage::Format_RGB32);
    QVERIFY2(!attendue.isNull(), qPrintable(chemin + QStringLiteral(" is missing; PENDU_REGENERER_IMAGES=1 writes it")));
    QCOMPARE(attendue.size(), obtenue.size());

    // Text pixels depend on the installed fonts' exact build: a few may differ inside text boxes, none
    // elsewhere.
    QList<ZoneDeTexte> zones = zonesDeTexte();
    // The zones are in logical pixels, so they are scaled to match the picture's pixels.
    for (ZoneDeTexte& zone : zones)
        zone.rect = QRect(zone.rect.topLeft() * echelle, zone.rect.size() * echelle);
    QList<int> ecarts(zones.size(), 0);
    int ecartsHorsTexte = 0;
    for (int y = 0; y < obtenue.height(); ++y)
        for (int x = 0; x < obtenue.width(); ++x) {
            if (obtenue.pixel(x, y) == attendue.pixel(x, y))
                continue;
            // The first zone that holds the pixel takes it, so a pixel in overlapping zones is
            // counted once.
            int i = 0;
            while (i < zones.size() && !zones[i].rect.contains(x, y))
                ++i;
            if (i < zones.size())
                ++ecarts[i];
            else
                ++ecartsHorsTexte;
        }
    QStringList fautes;
    if (ecartsHorsTexte > 0)
        fautes << QStringLiteral("%1 pixels outside text").arg(ecartsHorsTexte);
    for (int i = 0; i < zones.size(); ++i) {
        const QRect& r = zones[i].rect;
        // A zone fails when more than one pixel in 50 differs, using integer division. For
        // example, the 37 x 40 letter box allows 1480 / 50 = 29 pixels.
        if (ecarts[i] > r.width() * r.height() / 50)
            fautes << QStringLiteral("%1: %2 of %3 pixels").arg(zones[i].nom).arg(ecarts[i]).arg(r.width() * r.height());
    }
    const QString ecrite = QDir::temp().filePath(QStringLiteral("upend-%1-obtenue.png").arg(nom));
    // The render is written only on failure, and the message gives its path.
    if (!fautes.isEmpty())
        obtenue.save(ecrite);
    QVERIFY2(fautes.isEmpty(), qPrintable(QStringLiteral("differs from %1 (%2), written to %3")
                                              .arg(chemin, fautes.join(QStringLiteral(", ")), ecrite)));
}

// Checks the dialog twice: as built, before show(), and again once activation has run. Before
// activation, the caption, Label3 and the panels still carry placeholder texts, some of them their
// own object names, and the level slider sits at 1.
void TestUpend::etatALaCreationPuisALActivation()
{
    m_dlg = std::make_unique<TPendForm>(*m_plateforme);
    m_dlg->setDossierProgramme(m_dossier->path());
    QCOMPARE(m_dlg->windowTitle(), QStringLiteral("Jeu du pendu"));
    QVERIFY(m_dlg->windowFlags().testFlag(Qt::FramelessWindowHint));
    QVERIFY(!m_dlg->windowIcon().isNull());
    // Equal minimum and maximum sizes mean the dialog cannot be resized.
    QCOMPARE(m_dlg->minimumSize(), m_dlg->maximumSize());
    QCOMPARE(m_dlg->size(), QSize(629, TGradientCaption::HauteurBarre() + 356));
    const auto* barre = controle<TGradientCaption>("RxGradientCaption1");
    QCOMPARE(barre->FormCaption(), QStringLiteral("PendForm"));
    QCOMPARE(label("Label3")->text(), QStringLiteral("Label3"));
    for (const char* panneau : {"Panel2", "Panel3", "Panel4"})
        QCOMPARE(controle<TStatusPanel>(panneau)->text(), QString::fromLatin1(panneau));
    for (const char* inactif : {"BConf", "btnNouveauMot", "btnNouvelleSerie"})
        QVERIFY2(!bouton(inactif)->isEnabled(), inactif);
    for (const char* actif : {"BitBtn1", "Button1"})
        QVERIFY2(bouton(actif)->isEnabled(), actif);
    QVERIFY(!lettre()->isEnabled());
    QVERIFY(mot()->isEnabled() && mot()->isReadOnly());
    QCOMPARE(lettre()->maxLength(), 1);
    QVERIFY(!minuteur()->isActive());
    QCOMPARE(minuteur()->interval(), 2500);
    QCOMPARE(m_dlg->MotsATirer().Nombre(), 0);
    QCOMPARE(glissiere()->Position(), 1);
    QVERIFY(choix()->isVisibleTo(m_dlg.get()));

    // Activation points the list at the program's folder, whatever the current folder is.
    QTemporaryDir ailleurs;
    const QString courant = QDir::currentPath();
    // The current folder is switched only around show(). A list read from the current folder would
    // show the empty ailleurs, so the three names below prove the program folder was used.
    QDir::setCurrent(ailleurs.path());
    m_dlg->show();
    QDir::setCurrent(courant);
    QVERIFY(QTest::qWaitForWindowExposed(m_dlg.get()));
    QCOMPARE(barre->FormCaption(), VersQString(TitreDialogue()));
    QCOMPARE(controle<TStatusPanel>("Panel2")->text(), QStringLiteral(" Juste : "));
    QCOMPARE(controle<TStatusPanel>("Panel3")->text(), QStringLiteral(" Score : "));
    QCOMPARE(controle<TStatusPanel>("Panel4")->text(), QStringLiteral(" Niveau 1"));
    QCOMPARE(label("Label3")->text(), QString());
    QVERIFY(choix()->isVisible());
    QStringList noms;
    for (int i = 0; i < fichiers()->count(); ++i)
        noms << fichiers()->item(i)->text();
    // Notes.txt is absent and the series are sorted by name.
    QCOMPARE(noms, QStringList({"Chat.pdu", "Deux.pdu", "Z.pdu"}));
    QVERIFY(fichiers()->selectedItems().isEmpty());
    // Activation shows the board alone.
    QCOMPARE(formesVisibles(), QSet<int>{1});
    QCOMPARE(m_dlg->focusWidget(), choix());
}

void TestUpend::controlesALeurPlace_data()
{
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("place");
    // Inside the panels, places count from inside their 2-px sunken edge.
    const auto ligne = [](const char* nom, const char* parent, QRect place) {
        QTest::newRow(nom) << QString::fromLatin1(parent) << place;
    };
    // Each row names a control, its parent and its geometry in that parent. For example,
    // SlideBar1's x is 73 + 2 = 75 inside Panel4.
    ligne("Label2", "Client", {21, 12, 163, 22});
    ligne("Image1", "Client", {200, 36, 169, 85});
    ligne("Label3", "Client", {324, 3, 185, 21});
    ligne("Label4", "Client", {0, 313, 633, 16});
    ligne("edtLettre", "Client", {404, 28, 37, 40});
    ligne("edtMot", "Client", {242, 148, 347, 41});
    ligne("BConf", "Client", {376, 92, 97, 33});
    ligne("btnNouveauMot", "Client", {217, 251, 94, 34});
    ligne("BitBtn1", "Client", {524, 251, 89, 34});
    ligne("Panel2", "Client", {0, 329, 223, 28});
    ligne("Panel3", "Client", {222, 329, 213, 28});
    ligne("Panel4", "Client", {434, 329, 195, 28});
    ligne("SlideBar1", "Panel4", {73 + 2, 5 + 2, 90, 15});
    ligne("btnNouvelleSerie", "Client", {337, 251, 100, 34});
    ligne("Button1", "Client", {457, 251, 51, 34});
    ligne("MovPanel1", "Client", {318, 51, 257, 222});
    ligne("Label1", "MovPanel1", {42 + 2, 15 + 2, 169, 16});
    ligne("FileListBox1", "MovPanel1", {16 + 2, 34 + 2, 225, 154});
    ligne("Bevel1", "Client", {17, 36, 172, 247});
    ligne("Shape1", "Client", {20, 39, 165, 241});
}

// The data tag doubles as the object name. Geometry is checked straight after construction,
// without show(). The client area sits just below the caption bar, whose height comes from
// TGradientCaption.
void TestUpend::controlesALeurPlace()
{
    QFETCH(QString, parent);
    QFETCH(QRect, place);
    m_dlg = std::make_unique<TPendForm>(*m_plateforme);
    const QWidget* client = controle<QWidget>("Client");
    QCOMPARE(client->geometry(), QRect(0, TGradientCaption::HauteurBarre(), 629, 356));
    const QWidget* w = controle<QWidget>(QTest::currentDataTag());
    QCOMPARE(w->parentWidget()->objectName(), parent);
    QCOMPARE(w->geometry(), place);
}

void TestUpend::policesDesControles_data()
{
    QTest::addColumn<QString>("famille");
    QTest::addColumn<int>("pixels");
    QTest::addColumn<bool>("gras");
    QTest::addColumn<bool>("souligne");
    QTest::newRow("Label1") << "Liberation Sans" << 13 << false << false;
    QTest::newRow("Label2") << "Liberation Sans" << 19 << false << false;
    QTest::newRow("Label3") << "Liberation Sans" << 16 << true << false;
    QTest::newRow("Label4") << "Liberation Sans" << 13 << false << true;
    QTest::newRow("edtLettre") << "Liberation Sans" << 27 << false << false;
    QTest::newRow("edtMot") << "Liberation Mono" << 29 << true << false;
    QTest::newRow("BConf") << "Liberation Sans" << 13 << false << false;
    QTest::newRow("Panel3") << "Liberation Sans" << 13 << true << false;
    QTest::newRow("FileListBox1") << "Liberation Sans" << 13 << false << false;
}

// QFontInfo gives the font actually matched rather than the one asked for, so a family that is not
// installed fails here.
void TestUpend::policesDesControles()
{
    QFETCH(QString, famille);
    QFETCH(int, pixels);
    QFETCH(bool, gras);
    QFETCH(bool, souligne);
    m_dlg = std::make_unique<TPendForm>(*m_plateforme);
    const QWidget* w = controle<QWidget>(QTest::currentDataTag());
    const QFontInfo police(w->font());
    QCOMPARE(police.family(), famille);
    QCOMPARE(police.pixelSize(), pixels);
    QCOMPARE(police.bold(), gras);
    QCOMPARE(police.underline(), souligne);
}

// Walks the focus chain once round from the letter box, keeping only widgets that Tab can reach.
// The do-while stops when the chain comes back to the letter box.
void TestUpend::ordreDeTabulation()
{
    m_dlg = std::make_unique<TPendForm>(*m_plateforme);
    QStringList ordre;
    QWidget* w = lettre();
    do {
        if (w->focusPolicy() & Qt::TabFocus)
            ordre << w->objectName();
        w = w->nextInFocusChain();
    } while (w != lettre());
    QCOMPARE(ordre, QStringList({"edtLettre", "edtMot", "BConf", "btnNouveauMot", "BitBtn1", "SlideBar1",
                                 "btnNouvelleSerie", "FileListBox1", "Button1"}));
}

// Only widget children are kept, since children() can also hold objects that have no place in the
// stacking.
void TestUpend::empilement()
{
    m_dlg = std::make_unique<TPendForm>(*m_plateforme);
    // From the bottom up: the drawing beneath everything, the series picker above everything.
    QStringList ordre;
    for (const QObject* enfant : controle<QWidget>("Client")->children())
        if (enfant->isWidgetType())
            ordre << enfant->objectName();
    QCOMPARE(ordre, QStringList({"Bevel1",    "Shape1",        "Shape12",  "Shape3",     "Shape5",
                                 "Shape6",    "Shape7",        "Shape2",   "Shape13",    "Shape14",
                                 "Shape15",   "Shape8",        "Shape9",   "Shape11",    "Shape10",
                                 "Shape4",    "Label2",        "Image1",   "Label3",     "Label4",
                                 "edtLettre", "edtMot",        "BConf",    "btnNouveauMot", "BitBtn1",
                                 "Panel2",    "Panel3",        "Panel4",   "btnNouvelleSerie", "Button1",
                                 "MovPanel1"}));
}

// --- Play -----------------------------------------------------------------------------------------

void TestUpend::gagnerPuisPerdreAvecUneNouvelleSerie()
{
    // Chat.pdu holds CHAT. c hits, x misses and shows shape 2, h and a hit, and t finishes the
    // word.
    QVERIFY(ouvrir());
    QVERIFY(choisirSerie(QStringLiteral("Chat.pdu")));
    QCOMPARE(label("Label2")->text(), QStringLiteral("Chat"));
    QVERIFY(!choix()->isVisible());
    QCOMPARE(mot()->text(), QStringLiteral("••••"));
    QVERIFY(lettre()->isEnabled());
    // The focus is back in the letter box after each proposal, so the player can type the next
    // letter straight away.
    QCOMPARE(QApplication::focusWidget(), lettre());
    QVERIFY(!bouton("btnNouveauMot")->isEnabled() && !bouton("btnNouvelleSerie")->isEnabled());

    proposer(QStringLiteral("c"));
    proposer(QStringLiteral("x"));
    QCOMPARE(mot()->text(), QStringLiteral("C•••"));
    QCOMPARE(formesVisibles(), QSet<int>({1, 2}));
    proposer(QStringLiteral("h"));
    proposer(QStringLiteral("a"));
    QCOMPARE(mot()->text(), QStringLiteral("CHA•"));
    QCOMPARE(QApplication::focusWidget(), lettre());

    // While "BRAVO !" is open the score is counted but not the game, and the panels are not written.
    bool vuPendantBoite = false;
    // Runs while the box is open, to see the state at that moment: one word found counted, none
    // played yet, the panels not yet rewritten, and the whole word shown.
    m_plateforme->pendantBoite = [&](const FaussePlateforme::Boite&) {
        vuPendantBoite = true;
        QCOMPARE(m_dlg->Totaux().NbMotsTrouves, 1);
        QCOMPARE(m_dlg->Totaux().NbMotsJoues, 0);
        QCOMPARE(controle<TStatusPanel>("Panel2")->text(), QStringLiteral(" Juste : "));
        QCOMPARE(mot()->text(), QStringLiteral("CHAT"));
    };
    proposer(QStringLiteral("t"));
    QVERIFY(vuPendantBoite);
    m_plateforme->pendantBoite = nullptr;
    QCOMPARE(m_plateforme->boites.size(), 1);
    QCOMPARE(m_plateforme->boites[0].type, Type::Information);
    QCOMPARE(m_plateforme->boites[0].texte, QStringLiteral("BRAVO !"));
    // 4 letters won at level 1 after 1 miss: 8 + 14 - 1.
    QCOMPARE(controle<TStatusPanel>("Panel2")->text(), QStringLiteral(" Juste(s) : 1/1"));
    QCOMPARE(controle<TStatusPanel>("Panel3")->text(), QStringLiteral(" Score : 21"));
    // Once the box closes, the word field empties, the letter box and confirm button turn off, and
    // the buttons for a new word and a new series turn on.
    QCOMPARE(mot()->text(), QString());
    QVERIFY(!lettre()->isEnabled() && !bouton("BConf")->isEnabled());
    QVERIFY(bouton("btnNouveauMot")->isEnabled() && bouton("btnNouvelleSerie")->isEnabled());
    // The shapes stay after a win until the next word is drawn.
    QCOMPARE(formesVisibles(), QSet<int>({1, 2}));

    QTest::mouseClick(bouton("btnNouvelleSerie"), Qt::LeftButton);
    QVERIFY(choix()->isVisible());
    // While the picker is up, neither button can be pressed.
    QVERIFY(!bouton("btnNouveauMot")->isEnabled() && !bouton("btnNouvelleSerie")->isEnabled());
    QVERIFY(choisirSerie(QStringLiteral("Z.pdu")));
    // Choosing the new series draws a word and hides every shape but the board.
    QCOMPARE(formesVisibles(), QSet<int>{1});
    // Z.pdu holds only Z, so the fourteen misses lose at level 1.
    for (int i = 0; i < 14; ++i)
        proposer(kMisses.mid(i, 1));
    QCOMPARE(m_plateforme->boites.size(), 2);
    QCOMPARE(m_plateforme->boites[1].texte, QStringLiteral("Perdu ! C'était : Z"));
    // A 1-letter word lost at level 1 costs 1 point.
    QCOMPARE(controle<TStatusPanel>("Panel2")->text(), QStringLiteral(" Juste(s) : 1/2"));
    QCOMPARE(controle<TStatusPanel>("Panel3")->text(), QStringLiteral(" Score : 20"));
    // Neither hits nor misses beep.
    QCOMPARE(m_plateforme->bips, 0);
}

void TestUpend::perdreAvecLesFormesDuNiveau_data()
{
    QTest::addColumn<int>("niveau");
    QTest::addColumn<Formes>("parErreur");
    QTest::newRow("niveau 1") << 1 << kFormesNiveau1;
    QTest::newRow("niveau 2") << 2 << kFormesNiveau2;
    QTest::newRow("niveau 3") << 3 << kFormesNiveau3;
}

// Before each miss, no box may have opened yet, so the game must last exactly as many misses as
// the level's table lists. After each miss, the visible set grows by that miss's shapes. Ending at
// 15 proves the table shows every shape once the game is lost.
void TestUpend::perdreAvecLesFormesDuNiveau()
{
    QFETCH(int, niveau);
    QFETCH(Formes, parErreur);
    QVERIFY(ouvrir());
    glissiere()->setPosition(niveau);
    QCOMPARE(controle<TStatusPanel>("Panel4")->text(), QStringLiteral(" Niveau %1").arg(niveau));
    QVERIFY(choisirSerie(QStringLiteral("Z.pdu")));

    QSet<int> attendues{1};
    for (int erreur = 0; erreur < parErreur.size(); ++erreur) {
        QVERIFY(m_plateforme->boites.isEmpty());
        proposer(kMisses.mid(erreur, 1));
        for (const int forme : parErreur[erreur])
            attendues.insert(forme);
        QCOMPARE(formesVisibles(), attendues);
    }
    QCOMPARE(attendues.size(), 15);
    QCOMPARE(m_plateforme->boites.size(), 1);
    QCOMPARE(m_plateforme->boites[0].type, Type::Information);
    QCOMPARE(m_plateforme->boites[0].texte, QStringLiteral("Perdu ! C'était : Z"));
    QCOMPARE(controle<TStatusPanel>("Panel2")->text(), QStringLiteral(" Juste(s) : 0/1"));
    // A 1-letter word lost at level 1 costs 1 point, but the score shows 0, not -1.
    QCOMPARE(controle<TStatusPanel>("Panel3")->text(), QStringLiteral(" Score : 0"));
    QCOMPARE(mot()->text(), QString());
    QVERIFY(!lettre()->isEnabled());
    QVERIFY(bouton("btnNouveauMot")->isEnabled());

    // The next word hides the figure again.
    QTest::mouseClick(bouton("btnNouveauMot"), Qt::LeftButton);
    // Z.pdu's only word is used up, so the next word gives the warning box.
    QCOMPARE(m_plateforme->boites.size(), 2);
    QCOMPARE(m_plateforme->boites[1].texte, QStringLiteral("Il n'y a plus de mots dans cette série !"));
}

void TestUpend::lettreDejaEssayeeNeCoutePasEtSeffaceAvecLeMinuteur()
{
    QVERIFY(ouvrir());
    QVERIFY(choisirSerie(QStringLiteral("Chat.pdu")));
    // A minute's interval keeps the notice from clearing itself during the checks. Setting it to 1
    // ms later makes it expire on demand.
    minuteur()->setInterval(60'000);
    proposer(QStringLiteral("c"));
    proposer(QStringLiteral("z"));
    const QSet<int> formes = formesVisibles();

    for (const QString& deja : {QStringLiteral("z"), QStringLiteral("c")}) {
        const int bips = m_plateforme->bips;
        // Backspace empties the box first: after the first repeat, the refused letter stays in it,
        // and the box takes one character.
        QTest::keyClick(lettre(), Qt::Key_Backspace);
        proposer(deja);
        // Each repeat beeps once and shows the notice, but counts no miss, shows no shape, leaves
        // the letter in the box, keeps the confirm button on, and runs the timer.
        QCOMPARE(m_plateforme->bips, bips + 1);
        QCOMPARE(label("Label3")->text(), QStringLiteral("Lettre déjà essayée !"));
        QCOMPARE(partie().NbErreurs, 1);
        QCOMPARE(formesVisibles(), formes);
        QCOMPARE(lettre()->text(), deja.toUpper());
        QVERIFY(bouton("BConf")->isEnabled());
        QVERIFY(minuteur()->isActive());
    }
    // Repeating again does not restart the count.
    const int restant = minuteur()->remainingTime();
    QTest::qWait(100);
    entree();
    // At least 50 of the 100 ms waited must have passed. A restart would have put the time left
    // back near 60 000 ms.
    QVERIFY(minuteur()->remainingTime() <= restant - 50);
    // A repeat never opens a box.
    QCOMPARE(m_plateforme->boites.size(), 0);

    // The repeated letter stays: the next key replaces it, and stays when the notice goes; left
    // alone, the repeated letter goes with the notice.
    for (const bool frappe : {true, false}) {
        proposer(QStringLiteral("c"));
        QCOMPARE(lettre()->text(), QStringLiteral("C"));
        if (frappe) {
            taper(QStringLiteral("q"));
            QCOMPARE(lettre()->text(), QStringLiteral("Q"));
        }
        minuteur()->setInterval(1);
        QTRY_COMPARE(label("Label3")->text(), QString());
        QCOMPARE(lettre()->text(), frappe ? QStringLiteral("Q") : QString());
        QCOMPARE(bouton("BConf")->isEnabled(), frappe);
        QVERIFY(!minuteur()->isActive());
        QCOMPARE(QApplication::focusWidget(), lettre());
        // Q was typed while the notice showed but never confirmed, so it is not marked as played.
        QVERIFY(!partie().LettresJouees['Q' - 32]);
        if (frappe)
            QTest::keyClick(lettre(), Qt::Key_Backspace);
        minuteur()->setInterval(60'000);
    }
}

void TestUpend::entreeSansLettreNeConfirmeRien()
{
    QVERIFY(ouvrir());
    QVERIFY(choisirSerie(QStringLiteral("Chat.pdu")));
    entree();
    // Nor does it press any other button: the dialog has no default button.
    QTest::qWait(300);
    QCOMPARE(m_plateforme->boites.size(), 0);
    QCOMPARE(m_plateforme->ouvertures.size(), 0);
    QVERIFY(m_dlg->isVisible());
    QCOMPARE(m_plateforme->bips, 0);
    QCOMPARE(partie().NbErreurs, 0);
    for (const bool drapeau : partie().LettresJouees)
        QVERIFY(!drapeau);
    QVERIFY(partie().EnCours());
    QCOMPARE(mot()->text(), QStringLiteral("••••"));
}

void TestUpend::entreeAppuieSeulementLeBoutonQuiALeFocus()
{
    QVERIFY(ouvrir());
    QVERIFY(choisirSerie(QStringLiteral("Deux.pdu")));
    // Deux.pdu's first word is won, so the buttons for the next word and for help are on.
    QVERIFY(gagner());
    for (const QPushButton* b : m_dlg->findChildren<QPushButton*>())
        QVERIFY2(!b->isDefault(), qPrintable(b->objectName()));
    mot()->setFocus();
    // Enter in the read-only word field does nothing: no game starts and no address opens.
    QTest::keyClick(mot(), Qt::Key_Return);
    QVERIFY(!partie().EnCours());
    QCOMPARE(m_plateforme->ouvertures.size(), 0);

    bouton("Button1")->setFocus();
    // Enter on a focused button presses it. Help opens one address, and a new word starts from
    // keypad Enter too.
    QTest::keyClick(bouton("Button1"), Qt::Key_Return);
    QCOMPARE(m_plateforme->ouvertures.size(), 1);
    bouton("btnNouveauMot")->setFocus();
    QTest::keyClick(bouton("btnNouveauMot"), Qt::Key_Enter);
    QVERIFY(partie().EnCours());
}

void TestUpend::touchesDeLaBoiteLettre_data()
{
    // Columns: the key, its modifiers, the text the event carries, what the box must then hold,
    // and the beeps expected.
    QTest::addColumn<int>("cle");
    QTest::addColumn<int>("mods");
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QString>("dansLaBoite");
    QTest::addColumn<int>("bips");
    const int aucun = Qt::NoModifier, ctrl = Qt::ControlModifier;
    // Letters are upper-cased, accented ones included. Control codes, characters outside
    // Windows-1252, shortcuts that would paste or select all, and Alt with a letter no button uses
    // all leave the box empty and beep once. An arrow carries no text and goes to the edit without
    // a beep.
    QTest::newRow("a devient A") << int(Qt::Key_A) << aucun << "a" << "A" << 0;
    QTest::newRow("é devient É") << int(Qt::Key_Eacute) << aucun << "é" << "É" << 0;
    QTest::newRow("œ devient Œ") << int(Qt::Key_unknown) << aucun << "œ" << "Œ" << 0;
    QTest::newRow("blanc") << int(Qt::Key_Space) << aucun << " " << " " << 0;
    QTest::newRow("Ctrl+V ne colle rien") << int(Qt::Key_V) << ctrl << "\x16" << "" << 1;
    QTest::newRow("Ctrl+V sans texte") << int(Qt::Key_V) << ctrl << "" << "" << 1;
    QTest::newRow("Maj+Inser ne colle rien") << int(Qt::Key_Insert) << int(Qt::ShiftModifier) << "" << "" << 1;
    QTest::newRow("Ctrl+A") << int(Qt::Key_A) << ctrl << "\x01" << "" << 1;
    QTest::newRow("code de contrôle") << int(Qt::Key_unknown) << aucun << "\x07" << "" << 1;
    QTest::newRow("hors de Windows-1252") << int(Qt::Key_unknown) << aucun << "Ж" << "" << 1;
    QTest::newRow("Alt+lettre sans bouton") << int(Qt::Key_Q) << int(Qt::AltModifier) << "q" << "" << 1;
    QTest::newRow("flèche") << int(Qt::Key_Left) << aucun << "" << "" << 0;
}

void TestUpend::touchesDeLaBoiteLettre()
{
    QFETCH(int, cle);
    QFETCH(int, mods);
    QFETCH(QString, texte);
    QFETCH(QString, dansLaBoite);
    QFETCH(int, bips);
    QVERIFY(ouvrir());
    QVERIFY(choisirSerie(QStringLiteral("Chat.pdu")));
    // The clipboard holds "x", so a paste that slipped through would leave X in the box.
    QGuiApplication::clipboard()->setText(QStringLiteral("x"));
    QTest::sendKeyEvent(QTest::Click, lettre(), static_cast<Qt::Key>(cle), texte,
                        static_cast<Qt::KeyboardModifiers>(mods));
    QCOMPARE(lettre()->text(), dansLaBoite);
    QCOMPARE(m_plateforme->bips, bips);
    // The confirm button is on exactly when the box holds a letter.
    QCOMPARE(bouton("BConf")->isEnabled(), !dansLaBoite.isEmpty());

    // The box keeps its one character.
    if (!dansLaBoite.isEmpty()) {
        taper(QStringLiteral("b"));
        QCOMPARE(lettre()->text(), dansLaBoite);
    }
}

void TestUpend::collerPasseParLeMemeFiltre_data()
{
    QTest::addColumn<QString>("pressePapiers");
    QTest::addColumn<QString>("dansLaBoite");
    // Pasting goes through the same filter as typing. It keeps at most the first character,
    // upper-cased: "abc" gives A and the euro sign is kept, while a tab, an ideograph or a
    // character outside the basic plane gives nothing.
    QTest::newRow("minuscule accentuée") << "ö" << "Ö";
    QTest::newRow("plusieurs lettres") << "abc" << "A";
    QTest::newRow("tabulation") << "\t" << "";
    QTest::newRow("euro") << "€" << "€";
    QTest::newRow("idéogramme") << "字" << "";
    QTest::newRow("hors du plan de base") << "😀" << "";
}

void TestUpend::collerPasseParLeMemeFiltre()
{
    QFETCH(QString, pressePapiers);
    QFETCH(QString, dansLaBoite);
    QVERIFY(ouvrir());
    QVERIFY(choisirSerie(QStringLiteral("Chat.pdu")));
    // The way the context menu pastes.
    QGuiApplication::clipboard()->setText(pressePapiers);
    lettre()->paste();
    QCOMPARE(lettre()->text(), dansLaBoite);
    QCOMPARE(bouton("BConf")->isEnabled(), !dansLaBoite.isEmpty());
}

void TestUpend::toucheDeControleNeConfirmeNiNeFerme_data()
{
    QTest::addColumn<int>("cle");
    QTest::addColumn<int>("mods");
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("bips");
    // The dialog has no cancel button; in the letter box Escape is code 27.
    QTest::newRow("Échap dans la boîte") << int(Qt::Key_Escape) << int(Qt::NoModifier) << "\x1b" << "edtLettre" << 1;
    QTest::newRow("Échap sans texte dans la boîte") << int(Qt::Key_Escape) << int(Qt::NoModifier) << "" << "edtLettre" << 1;
    // Ctrl+Enter types code 10, a line feed, not Enter.
    QTest::newRow("Ctrl+Entrée") << int(Qt::Key_Return) << int(Qt::ControlModifier) << "\n" << "edtLettre" << 1;
    // The keypad Enter key gets the same treatment as Return when Ctrl is held.
    QTest::newRow("Ctrl+Entrée du pavé") << int(Qt::Key_Enter) << int(Qt::ControlModifier | Qt::KeypadModifier) << "\n"
                                         << "edtLettre" << 1;
    QTest::newRow("Échap sur un bouton") << int(Qt::Key_Escape) << int(Qt::NoModifier) << "\x1b" << "Button1" << 0;
}

void TestUpend::toucheDeControleNeConfirmeNiNeFerme()
{
    QFETCH(int, cle);
    QFETCH(int, mods);
    QFETCH(QString, texte);
    QFETCH(QString, focus);
    QFETCH(int, bips);
    QVERIFY(ouvrir());
    QVERIFY(choisirSerie(QStringLiteral("Chat.pdu")));
    // Z is typed first and left unconfirmed. After the control key, the box must still hold it,
    // with no miss counted, no box opened and the dialog still up. So the key neither confirmed
    // the letter nor closed the dialog.
    taper(QStringLiteral("z"));
    QWidget* cible = controle<QWidget>(qPrintable(focus));
    cible->setFocus();
    QTest::sendKeyEvent(QTest::Click, cible, static_cast<Qt::Key>(cle), texte, static_cast<Qt::KeyboardModifiers>(mods));
    QTest::qWait(300);  // longer than a button's press animation
    QCOMPARE(m_plateforme->bips, bips);
    QCOMPARE(m_plateforme->boites.size(), 0);
    QVERIFY(m_dlg->isVisible());
    QCOMPARE(lettre()->text(), QStringLiteral("Z"));
    QVERIFY(bouton("BConf")->isEnabled());
    QCOMPARE(partie().NbErreurs, 0);
    // Z, at slot 'Z' - 32 of the played-letter table, must still be unplayed.
    QVERIFY(!partie().LettresJouees['Z' - 32]);
}

void TestUpend::couleurDeLaBoiteLettreSuitLeFocus()
{
    QVERIFY(ouvrir());
    QVERIFY(choisirSerie(QStringLiteral("Chat.pdu")));
    const auto fond = [this] { return lettre()->palette().color(QPalette::Base); };
    // Light yellow while the letter box has the focus, white once another control has it.
    QCOMPARE(fond(), QColor(255, 255, 204));
    mot()->setFocus(Qt::TabFocusReason);
    QCOMPARE(fond(), QColor(Qt::white));
    lettre()->setFocus(Qt::TabFocusReason);
    QCOMPARE(fond(), QColor(255, 255, 204));
    // Without a window manager the dialog may be inactive when the game ends: no focus-out arrives,
    // yet a disabled box has no focus and turns white.
    // Qt 6.5 deprecates this without a public way to leave every window inactive.
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    QApplication::setActiveWindow(nullptr);
    QT_WARNING_POP
    lettre()->setEnabled(false);
    QCOMPARE(fond(), QColor(Qt::white));
}

// The confirmation is a window of its own: while it is open the dialog is inactive, and the focus
// comes back to the letter box with the dialog's reactivation.
void TestUpend::boiteLettreJauneApresFermerPuisNon()
{
    QVERIFY(ouvrir());
    QVERIFY(choisirSerie(QStringLiteral("Chat.pdu")));
    // A separate top-level window is shown and made active while the confirmation is open, so the
    // dialog really goes inactive, as it would behind a message box.
    QWidget boite;
    m_plateforme->pendantBoite = [&](const FaussePlateforme::Boite&) {
        boite.show();
        boite.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&boite));
    };
    QTest::mouseClick(bouton("BitBtn1"), Qt::LeftButton);
    QCOMPARE(m_plateforme->boites.size(), 1);
    QCOMPARE(m_plateforme->boites[0].type, Type::Confirmation);
    boite.hide();
    m_dlg->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_dlg.get()));
    // Reactivating the dialog gives the focus back to the letter box, and the box is yellow again.
    QCOMPARE(QApplication::focusWidget(), lettre());
    QCOMPARE(lettre()->palette().color(QPalette::Base), QColor(255, 255, 204));
}

// Each time the game empties the letter box, the letter is gone for good: "Annuler" in the box's
// menu brings back no letter already played, and no undo history piles up over a long evening.
void TestUpend::boiteLettreVideeNeGardeRienAAnnuler()
{
    QVERIFY(ouvrir());
    QVERIFY(choisirSerie(QStringLiteral("Deux.pdu")));
    // undo() then text(): an empty result means there was nothing left to bring back.
    const auto annuler = [this] {
        lettre()->undo();
        return lettre()->text();
    };
    proposer(QStringLiteral("c"));
    QCOMPARE(annuler(), QString());  // a hit
    proposer(QStringLiteral("z"));
    QCOMPARE(annuler(), QString());  // a miss
    // Already tried: the notice's timer empties the box.
    minuteur()->setInterval(1);
    proposer(QStringLiteral("c"));
    QTRY_COMPARE(lettre()->text(), QString());
    QCOMPARE(annuler(), QString());
    // The word found, and the next one drawn.
    QVERIFY(gagner());
    QCOMPARE(annuler(), QString());
    bouton("btnNouveauMot")->click();
    QVERIFY(partie().EnCours());
    QCOMPARE(annuler(), QString());
    // The undo history is empty, not just without a letter in it.
    QVERIFY(!lettre()->isUndoAvailable());
}

void TestUpend::glissiereDeNiveau_data()
{
    QTest::addColumn<bool>("entreDeuxParties");
    QTest::addColumn<int>("position");
    // Columns: whether the level changes between two games, and the new position. The last row
    // moves to the position already set.
    QTest::newRow("pendant une partie") << false << 3;
    QTest::newRow("entre deux parties") << true << 2;
    QTest::newRow("entre deux parties, même position") << true << 1;
}

// During a game, the new level shows in Panel4 at once, but the running word keeps level 1. One
// miss shows only shape 2, not shapes 2 to 4 as at level 3. Between games, moving the slider draws
// Deux.pdu's other word straight away, leaving none to draw.
void TestUpend::glissiereDeNiveau()
{
    QFETCH(bool, entreDeuxParties);
    QFETCH(int, position);
    QVERIFY(ouvrir());
    QVERIFY(choisirSerie(QStringLiteral("Deux.pdu")));
    if (entreDeuxParties)
        QVERIFY(gagner());
    const pendu::Texte avant = partie().MotATrouver;
    const QString panneau3 = controle<TStatusPanel>("Panel3")->text();

    glissiere()->setPosition(position);
    QCOMPARE(controle<TStatusPanel>("Panel4")->text(), QStringLiteral(" Niveau %1").arg(position));
    // The score panel is left unchanged by a level change.
    QCOMPARE(controle<TStatusPanel>("Panel3")->text(), panneau3);
    QVERIFY(partie().EnCours());
    QVERIFY(lettre()->isEnabled());
    if (entreDeuxParties) {
        QVERIFY(partie().MotATrouver != avant);
        QCOMPARE(m_dlg->Totaux().Niveau, position);
        QCOMPARE(m_dlg->MotsATirer().Nombre(), 0);
    } else {
        // The running game keeps the level read at its draw.
        QCOMPARE(partie().MotATrouver, avant);
        QCOMPARE(m_dlg->Totaux().Niveau, 1);
        QCOMPARE(m_dlg->MotsATirer().Nombre(), 1);
        proposer(QStringLiteral("z"));
        QCOMPARE(formesVisibles(), QSet<int>({1, 2}));
    }
}

void TestUpend::serieEpuiseeDesactiveNouveauMot()
{
    // The empty line between the two words is not a word, so two wins use the series up.
    ecrireSerie(QStringLiteral("Trois.pdu"), "chat\r\n\r\nchien");
    QVERIFY(ouvrir());
    QVERIFY(choisirSerie(QStringLiteral("Trois.pdu")));
    QVERIFY(gagner());
    QTest::mouseClick(bouton("btnNouveauMot"), Qt::LeftButton);
    QVERIFY(partie().EnCours());
    QVERIFY(gagner());
    QCOMPARE(m_plateforme->boites.size(), 2);

    // The third click finds no word left. It warns, turns the new-word button off and leaves the
    // picker hidden until a new series is asked for.
    QTest::mouseClick(bouton("btnNouveauMot"), Qt::LeftButton);
    QCOMPARE(m_plateforme->boites.size(), 3);
    QCOMPARE(m_plateforme->boites[2].type, Type::Avertissement);
    QCOMPARE(m_plateforme->boites[2].texte, QStringLiteral("Il n'y a plus de mots dans cette série !"));
    QVERIFY(!bouton("btnNouveauMot")->isEnabled());
    QVERIFY(bouton("btnNouvelleSerie")->isEnabled());
    QVERIFY(!lettre()->isEnabled());
    QVERIFY(!choix()->isVisible());
    QCOMPARE(controle<TStatusPanel>("Panel2")->text(), QStringLiteral(" Juste(s) : 2/2"));
}

void TestUpend::serieSansAucunMotRameneLeChoix()
{
    // Only blanks and empty lines, so the series has no word at all and the warning comes as soon
    // as it is chosen.
    ecrireSerie(QStringLiteral("Vide.pdu"), "   \r\n\r\n  ");
    QVERIFY(ouvrir());
    QVERIFY(choisirSerie(QStringLiteral("Vide.pdu")));
    QCOMPARE(m_plateforme->boites.size(), 1);
    QCOMPARE(m_plateforme->boites[0].type, Type::Avertissement);
    QCOMPARE(m_plateforme->boites[0].texte, QStringLiteral("Il n'y a plus de mots dans cette série !"));
    QVERIFY(!partie().EnCours());
    QVERIFY(!lettre()->isEnabled());
    // Without the picker back the player would have nothing left to start a game with.
    QVERIFY(choix()->isVisible());
    // Nothing stays selected in the list, so clicking the same or another entry chooses again.
    QVERIFY(fichiers()->selectedItems().isEmpty());
    QVERIFY(!bouton("btnNouveauMot")->isEnabled() && !bouton("btnNouvelleSerie")->isEnabled());

    QVERIFY(choisirSerie(QStringLiteral("Chat.pdu")));
    QVERIFY(partie().EnCours());
    QVERIFY(!choix()->isVisible());
    QCOMPARE(label("Label2")->text(), QStringLiteral("Chat"));
}

void TestUpend::seulsLesMotsQuiSeTapentSontJoues()
{
    // DEL and an undefined byte: no key gives them, so no player could finish those entries.
    ecrireSerie(QStringLiteral("Longs.pdu"), "abc\x7F\r\nabc\x81\r\n  abcdefghi  jklmnopqr  \r\n");
    QVERIFY(ouvrir());
    QVERIFY(choisirSerie(QStringLiteral("Longs.pdu")));
    QVERIFY(partie().EnCours());
    // The trailing DEL and undefined byte rule out the first two entries. The third is trimmed,
    // its inner run of two blanks becomes one, and it is upper-cased.
    QCOMPARE(partie().MotATrouver, pendu::Texte("ABCDEFGHI JKLMNOPQR"));

    QVERIFY(gagner());
    QTest::mouseClick(bouton("btnNouveauMot"), Qt::LeftButton);
    QCOMPARE(m_plateforme->boites.size(), 2);
    QCOMPARE(m_plateforme->boites[1].texte, QStringLiteral("Il n'y a plus de mots dans cette série !"));
    // Only one entry was playable, so the series is used up after one win.
    QVERIFY(!partie().EnCours());
}

void TestUpend::motLongJoueJusquAuGainEtALaPerte_data()
{
    QTest::addColumn<int>("longueur");
    QTest::addColumn<QByteArray>("entree");
    // Columns: the entry's length and the entry. The first fills the field exactly, and the others
    // are longer than the field.
    QTest::newRow("19, as wide as the field") << 19 << QByteArray("il pleut des cordes");
    QTest::newRow("20") << 20 << QByteArray("le temps des cerises");
    QTest::newRow("27") << 27 << QByteArray("il pleut des cordes ce soir");
    QTest::newRow("60") << 60 << QByteArray("il ne faut pas vendre la peau de l'ours avant de l'avoir tue");
}

// Any entry that can be typed is played whatever its length: the field shows each letter as it is
// found, the loss box gives the whole word, and the score counts every character.
void TestUpend::motLongJoueJusquAuGainEtALaPerte()
{
    QFETCH(int, longueur);
    QFETCH(QByteArray, entree);
    QCOMPARE(entree.size(), longueur);
    const QString motEntier = QString::fromLatin1(entree).toUpper();
    ecrireSerie(QStringLiteral("Long.pdu"), entree + "\r\n");
    QVERIFY(ouvrir());
    QVERIFY(choisirSerie(QStringLiteral("Long.pdu")));
    QVERIFY(partie().EnCours());
    QCOMPARE(VersQString(partie().MotATrouver), motEntier);
    QCOMPARE(partie().LongueurMot, longueur);
    // The word is worth twice its length: 38 points for 19 characters.
    QCOMPARE(partie().ValeurMot, 2 * longueur);
    QCOMPARE(mot()->text(), QString(longueur, QChar(0x2022)));
    QCOMPARE(positionsVues().first, 0);

    // Each proposal shows at least one of the places it reveals, the last one while "BRAVO !" is open.
    const auto revelees = [](const QString& avant, const QString& apres) {
        QList<int> r;
        for (int i = 0; i < apres.size(); ++i)
            if (i < avant.size() && avant[i] != apres[i])
                r << i;
        return r;
    };
    // A place p is whole in view when first <= p and p + 1 <= end, since end is exclusive. It
    // warns with the first place and the view on failure, to make the log readable.
    const auto uneEstVue = [&](const QList<int>& places) {
        const auto [premiere, fin] = positionsVues();
        for (const int p : places)
            if (premiere <= p && p + 1 <= fin)
                return true;
        qWarning("places %s, whole in view %d to %d", qPrintable(QString::number(places.value(0))), premiere, fin);
        return false;
    };
    QString avant = mot()->text();
    bool vueALaFin = false;
    m_plateforme->pendantBoite = [&](const FaussePlateforme::Boite&) {
        QCOMPARE(mot()->text(), motEntier);
        vueALaFin = uneEstVue(revelees(avant, mot()->text()));
    };
    QString essayees;
    // Proposes each distinct character of the word once, lower-cased, blanks and apostrophes
    // included, until the word is won. After each proposal that leaves the game running, at least
    // one revealed place must be fully in view.
    for (const QChar c : motEntier) {
        if (!partie().EnCours())
            break;
        if (essayees.contains(c))
            continue;
        essayees += c;
        avant = mot()->text();
        proposer(QString(c).toLower());
        if (partie().EnCours())
            QVERIFY2(uneEstVue(revelees(avant, mot()->text())), qPrintable(QStringLiteral("after ") + c));
    }
    m_plateforme->pendantBoite = nullptr;
    QVERIFY(vueALaFin);
    QCOMPARE(m_plateforme->boites.size(), 1);
    QCOMPARE(m_plateforme->boites[0].texte, QStringLiteral("BRAVO !"));
    // Won at level 1 with no miss: twice the length, plus the 14 misses allowed.
    const int gain = 2 * longueur + 14;
    QCOMPARE(controle<TStatusPanel>("Panel3")->text(), QStringLiteral(" Score : %1").arg(gain));

    // The same entry again, lost: a miss leaves the view where it was.
    QTest::mouseClick(bouton("btnNouvelleSerie"), Qt::LeftButton);
    QVERIFY(choisirSerie(QStringLiteral("Long.pdu")));
    QVERIFY(partie().EnCours());
    QString absentes;
    // The unaccented and French accented capitals. Those missing from the word give the misses
    // that lose the game.
    for (const QChar c : QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZÀÂÇÈÉÊËÎÏÔÙÛÜ"))
        if (!motEntier.contains(c))
            absentes += c;
    // Fourteen misses are needed to lose at level 1.
    QVERIFY(absentes.size() >= 14);
    const QPair<int, int> vue = positionsVues();
    for (int i = 0; i < 14; ++i) {
        proposer(absentes.mid(i, 1).toLower());
        if (partie().EnCours())
            QCOMPARE(positionsVues(), vue);
    }
    QCOMPARE(m_plateforme->boites.size(), 2);
    QCOMPARE(m_plateforme->boites[1].texte, QStringLiteral("Perdu ! C'était : ") + motEntier);
    // Lost at level 1: the length comes off the score.
    QCOMPARE(controle<TStatusPanel>("Panel3")->text(), QStringLiteral(" Score : %1").arg(gain - longueur));
    QCOMPARE(controle<TStatusPanel>("Panel2")->text(), QStringLiteral(" Juste(s) : 1/2"));
}

// With the focus in the word field, the arrow keys, Home and End scroll it as in any edit, and the
// next proposal's letters are shown from wherever the player left the view.
void TestUpend::champDuMotDefileAuClavier()
{
    const QByteArray entree("il ne faut pas vendre la peau de l'ours avant de l'avoir tue");
    ecrireSerie(QStringLiteral("Long.pdu"), entree + "\r\n");
    QVERIFY(ouvrir());
    QVERIFY(choisirSerie(QStringLiteral("Long.pdu")));
    const int longueur = static_cast<int>(entree.size());
    // A new word shows its start, and this 60-character entry does not fit in the field.
    const auto [debut, finDebut] = positionsVues();
    QCOMPARE(debut, 0);
    QVERIFY2(finDebut < longueur, "the word is longer than the field");

    mot()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(mot(), Qt::Key_End);
    QCOMPARE(positionsVues().second, longueur);
    QTest::keyClick(mot(), Qt::Key_Home);
    QCOMPARE(positionsVues().first, 0);
    // Right pressed once per character also brings the cursor to the end, scrolling the view just
    // as End does.
    for (int i = 0; i < longueur; ++i)
        QTest::keyClick(mot(), Qt::Key_Right);
    QCOMPARE(positionsVues().second, longueur);

    // Back in the letter box, the view at the end of the word: "T" is found at 9, 44 and 57, and the
    // view stays where 57 already shows.
    lettre()->setFocus(Qt::TabFocusReason);
    const QPair<int, int> vue = positionsVues();
    proposer(QStringLiteral("t"));
    QCOMPARE(mot()->text().at(57), QLatin1Char('T'));
    QCOMPARE(positionsVues(), vue);
    // "P" is at 11 and 25 only: the view comes back to 25, the nearer one.
    proposer(QStringLiteral("p"));
    const auto [premiere, fin] = positionsVues();
    // The view shows place 25 and starts past 11, so it moved to the nearer place rather than to
    // the first one.
    QVERIFY2(premiere <= 25 && 26 <= fin && premiere > 11, qPrintable(QStringLiteral("%1 to %2").arg(premiere).arg(fin)));
}

void TestUpend::serieIllisibleLaisseToutCommeAvant_data()
{
    QTest::addColumn<bool>("dossier");
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QString>("nomAffiche");
    QTest::newRow("remplacé par un dossier après la liste") << true << "Illisible.pdu" << "Illisible.pdu";
    QTest::newRow("effacé après la liste") << false << "Illisible.pdu" << "Illisible.pdu";
    // The message is a game text: a control character in the path shows as '?'.
    QTest::newRow("nom avec une fin de ligne") << false << "Deux\nlignes.pdu" << "Deux?lignes.pdu";
}

// The series is listed at activation and then removed, or replaced by a folder, before being
// chosen, so the failure only appears when it is read. The series loaded before stays: Deux still
// names the dialog, and its one remaining word is still there to draw.
void TestUpend::serieIllisibleLaisseToutCommeAvant()
{
    QFETCH(bool, dossier);
    QFETCH(QString, nom);
    QFETCH(QString, nomAffiche);
    const QString chemin = m_dossier->filePath(nom);
    ecrireSerie(nom, "mot");
    QVERIFY(ouvrir());
    QVERIFY(choisirSerie(QStringLiteral("Deux.pdu")));
    QVERIFY(gagner());
    QTest::mouseClick(bouton("btnNouvelleSerie"), Qt::LeftButton);
    QVERIFY(QFile::remove(chemin));
    if (dossier)
        QVERIFY(QDir().mkdir(chemin));

    QVERIFY(choisirSerie(nom));
    QCOMPARE(m_plateforme->boites.size(), 2);
    QCOMPARE(m_plateforme->boites[1].type, Type::Erreur);
    QCOMPARE(m_plateforme->boites[1].texte, QStringLiteral("Impossible d'ouvrir le fichier %1.")
                                               .arg(QDir::toNativeSeparators(m_dossier->filePath(nomAffiche))));
    QCOMPARE(m_dlg->MotsATirer().Nombre(), 1);
    QCOMPARE(label("Label2")->text(), QStringLiteral("Deux"));
    QVERIFY(choix()->isVisible());
    QVERIFY(!partie().EnCours());
    QVERIFY(!lettre()->isEnabled());

    // Another series still works.
    QVERIFY(choisirSerie(QStringLiteral("Chat.pdu")));
    QVERIFY(partie().EnCours());
}

void TestUpend::seriesDuJoueurListeesEtJoueesAvecCellesDuJeu()
{
    // Writes a file in the player's folder, with the same checks as ecrireSerie.
    const auto ecrireJoueur = [this](const char* nom, const QByteArray& octets) {
        QFile f(m_joueur->filePath(QString::fromUtf8(nom)));
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(octets), octets.size());
    };
    ecrireJoueur("Oiseaux.pdu", "merle\r\n");
    ecrireJoueur("Chat.pdu", "tigre\r\n");  // replaces the program's series of that name
    ecrireJoueur("Vide.pdu", "");
    QVERIFY(ouvrir());
    QStringList noms;
    for (int i = 0; i < fichiers()->count(); ++i)
        noms << fichiers()->item(i)->text();
    // The player's files are listed together with the program's, sorted, with one entry per name.
    // The empty Vide.pdu is listed too.
    QCOMPARE(noms, QStringList({"Chat.pdu", "Deux.pdu", "Oiseaux.pdu", "Vide.pdu", "Z.pdu"}));

    QVERIFY(choisirSerie(QStringLiteral("Oiseaux.pdu")));
    QCOMPARE(partie().MotATrouver, pendu::Texte("MERLE"));
    QCOMPARE(label("Label2")->text(), QStringLiteral("Oiseaux"));
    QVERIFY(gagner());
    QTest::mouseClick(bouton("btnNouvelleSerie"), Qt::LeftButton);
    QVERIFY(choisirSerie(QStringLiteral("Chat.pdu")));
    // The player's Chat.pdu is read, not the program's one of the same name.
    QCOMPARE(partie().MotATrouver, pendu::Texte("TIGRE"));
    QCOMPARE(label("Label2")->text(), QStringLiteral("Chat"));
    QVERIFY(gagner());

    // A player's file that went away is reported with its own path.
    QTest::mouseClick(bouton("btnNouvelleSerie"), Qt::LeftButton);
    QVERIFY(QFile::remove(m_joueur->filePath(QStringLiteral("Oiseaux.pdu"))));
    const qsizetype boites = m_plateforme->boites.size();
    QVERIFY(choisirSerie(QStringLiteral("Oiseaux.pdu")));
    QCOMPARE(m_plateforme->boites.size(), boites + 1);
    QCOMPARE(m_plateforme->boites.back().type, Type::Erreur);
    QCOMPARE(m_plateforme->boites.back().texte, QStringLiteral("Impossible d'ouvrir le fichier %1.")
                                                   .arg(QDir::toNativeSeparators(m_joueur->filePath(QStringLiteral("Oiseaux.pdu")))));
}

// --- Series handed over: a file named when the game starts or sent by a second start, a file dropped

void TestUpend::serieOuverteJoueeAussitotOuApresLeMot()
{
    // The name holds a non-ASCII letter, which must come through both into the label and into the
    // path.
    const QString rangee = m_joueur->filePath(QStringLiteral("Rangée.pdu"));
    QFile f(rangee);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("loup\r\n");
    f.close();
    const QString ailleurs = m_dossier->filePath(QStringLiteral("Deux.pdu"));

    // Named before the dialog shows: played instead of waiting in the picker.
    m_dlg = std::make_unique<TPendForm>(*m_plateforme);
    m_dlg->setDossierProgramme(m_dossier->path());
    m_dlg->setDossierJoueur(m_joueur->path());
    m_dlg->setGraine(2024);
    m_dlg->OuvrirSerie(rangee);
    // Events are processed before show() to prove that the request waits for activation.
    QCoreApplication::processEvents();
    QVERIFY(!partie().EnCours());  // nothing is played before the dialog is set up
    m_dlg->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_dlg.get()));
    // The series is played once the dialog is up, without any box and with the picker hidden.
    QTRY_VERIFY(partie().EnCours());
    QCOMPARE(partie().MotATrouver, pendu::Texte("LOUP"));
    QCOMPARE(label("Label2")->text(), QStringLiteral("Rangée"));
    QVERIFY(!choix()->isVisible());
    QVERIFY(lettre()->isEnabled());
    QVERIFY(m_plateforme->boites.isEmpty());

    // While a word is in play, the next series waits for its end and says so; the word goes on.
    proposer(QStringLiteral("o"));
    m_dlg->OuvrirSerie(ailleurs);
    // Label3 tells which series comes next, and its accessible name says the same in words.
    QTRY_COMPARE(label("Label3")->text(), QStringLiteral("Ensuite : Deux"));
    QCOMPARE(label("Label3")->accessibleName(), QStringLiteral("Série suivante : Deux"));
    QVERIFY(partie().EnCours());
    QCOMPARE(partie().MotATrouver, pendu::Texte("LOUP"));
    QCOMPARE(partie().MotAffiche, pendu::Texte("\x95O\x95\x95"));
    QCOMPARE(label("Label2")->text(), QStringLiteral("Rangée"));
    QVERIFY(m_plateforme->boites.isEmpty());

    // A letter already tried shows its notice for a while, then the next series again.
    proposer(QStringLiteral("o"));
    QCOMPARE(label("Label3")->text(), VersQString(pendu::kTexteDejaEssayee));
    // The notice lasts the timer's 2500 ms interval, well within the 5000 ms allowed here.
    QTRY_COMPARE_WITH_TIMEOUT(label("Label3")->text(), QStringLiteral("Ensuite : Deux"), 5000);

    // The file changes meanwhile: what was read when it came is played.
    QFile change(ailleurs);
    QVERIFY(change.open(QIODevice::WriteOnly | QIODevice::Truncate));
    change.write("zebre\r\n");
    change.close();

    QVERIFY(gagner());
    QTRY_COMPARE(label("Label2")->text(), QStringLiteral("Deux"));
    QVERIFY(partie().EnCours());
    // The seed decides which of Deux.pdu's two words comes first, so either is accepted.
    QVERIFY(partie().MotATrouver == pendu::Texte("CHAT") || partie().MotATrouver == pendu::Texte("CHIEN"));
    // The series was read when it was handed over, before the rewrite to zebre, so one word of the
    // old contents is left.
    QCOMPARE(m_dlg->MotsATirer().Nombre(), 1);
    QVERIFY(label("Label3")->text().isEmpty());
    QVERIFY(!choix()->isVisible());

    // Between two words it is played at once, as a choice in the picker would.
    QVERIFY(gagner());
    // With no word in play, the series is played at once, with no "Ensuite" notice.
    m_dlg->OuvrirSerie(rangee);
    QTRY_COMPARE(label("Label2")->text(), QStringLiteral("Rangée"));
    QCOMPARE(partie().MotATrouver, pendu::Texte("LOUP"));
}

void TestUpend::serieOuverteIllisibleRefusee_data()
{
    QTest::addColumn<QString>("quoi");
    QTest::newRow("absent") << "absent";
    QTest::newRow("dossier") << "dossier";
    QTest::newRow("tube") << "tube";
    QTest::newRow("trop gros") << "gros";
}

// Creates, in the player's folder, a path that cannot be played: nothing at all, a folder, a named
// pipe, or a file one byte over pendu::kTailleMaxSerie. OuvrirSerie must report it in an error box
// and leave the picker up with no game.
void TestUpend::serieOuverteIllisibleRefusee()
{
    QFETCH(QString, quoi);
    const QString chemin = m_joueur->filePath(QStringLiteral("Piège.pdu"));
    if (quoi == QLatin1String("dossier"))
        QVERIFY(QDir().mkdir(chemin));
    if (quoi == QLatin1String("tube"))
        QCOMPARE(::mkfifo(QFile::encodeName(chemin).constData(), 0600), 0);
    if (quoi == QLatin1String("gros")) {
        QFile f(chemin);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // resize() sets the length without writing the contents.
        QVERIFY(f.resize(static_cast<qint64>(pendu::kTailleMaxSerie) + 1));
    }
    QVERIFY(ouvrir());
    m_dlg->OuvrirSerie(chemin);
    QTRY_COMPARE(m_plateforme->boites.size(), 1);
    QCOMPARE(m_plateforme->boites[0].type, Type::Erreur);
    const QString natif = QDir::toNativeSeparators(chemin);
    // A file that is too large gets its own message, built by pendu::MessageTropGros from the
    // native path. Every other case gets the cannot-open message.
    QCOMPARE(m_plateforme->boites[0].texte,
             quoi == QLatin1String("gros")
                 ? VersQString(pendu::MessageTropGros(std::filesystem::path(QFile::encodeName(natif).toStdString())))
                 : QStringLiteral("Impossible d'ouvrir le fichier %1.").arg(natif));
    QVERIFY(choix()->isVisible());
    QVERIFY(!partie().EnCours());
    QVERIFY(label("Label2")->text().isEmpty());
    QVERIFY(label("Label3")->text().isEmpty());
    // The picker still serves.
    QVERIFY(choisirSerie(QStringLiteral("Chat.pdu")));
    QVERIFY(partie().EnCours());
}

void TestUpend::fichierDeposeCopieListeEtJoue_data()
{
    QTest::addColumn<QString>("depose");
    QTest::addColumn<QStringList>("dejaLa");
    QTest::addColumn<QString>("copie");
    QTest::newRow("une série") << "Animaux.pdu" << QStringList{} << "Animaux.pdu";
    QTest::newRow("une série du même nom déjà là") << "Animaux.pdu" << QStringList{"Animaux.pdu"} << "Animaux (2).pdu";
    QTest::newRow("deux déjà là") << "Animaux.pdu" << QStringList{"Animaux.pdu", "Animaux (2).pdu"} << "Animaux (3).pdu";
    QTest::newRow("un texte") << "liste.txt" << QStringList{} << "liste.pdu";
    QTest::newRow("un texte dont la série est là") << "liste.txt" << QStringList{"liste.pdu"} << "liste (2).pdu";
}

// A dropped file is copied into the player's folder under a free name, added to the list and
// played at once, with no box. The files already there keep their contents, and the source stays
// in place.
void TestUpend::fichierDeposeCopieListeEtJoue()
{
    QFETCH(QString, depose);
    QFETCH(QStringList, dejaLa);
    QFETCH(QString, copie);
    for (const QString& nom : dejaLa) {
        QFile f(m_joueur->filePath(nom));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("ours\r\n");
    }
    QTemporaryDir ailleurs;
    const QString source = ailleurs.filePath(depose);
    QFile f(source);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("girafe\r\n");
    f.close();
    QVERIFY(ouvrir());
    // The copy's name is not listed before the drop, so listing it afterwards proves the list was
    // read again.
    QVERIFY(!listees().contains(copie));
    deposer(source);
    QTRY_VERIFY(partie().EnCours());
    QVERIFY(m_plateforme->boites.isEmpty());
    QFile copiee(m_joueur->filePath(copie));
    QVERIFY(copiee.open(QIODevice::ReadOnly));
    QCOMPARE(copiee.readAll(), QByteArray("girafe\r\n"));
    for (const QString& nom : dejaLa) {
        QFile f(m_joueur->filePath(nom));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("ours\r\n"));  // never overwritten
    }
    QVERIFY(QFileInfo::exists(source));  // copied, not moved
    QVERIFY(listees().contains(copie));
    QCOMPARE(partie().MotATrouver, pendu::Texte("GIRAFE"));
    QCOMPARE(label("Label2")->text(), QFileInfo(copie).completeBaseName());
    QVERIFY(!choix()->isVisible());
}

void TestUpend::fichierDeposeRefuseNeChangeRien_data()
{
    QTest::addColumn<QString>("quoi");
    QTest::newRow("trop gros") << "gros";
    QTest::newRow("tube") << "tube";
    QTest::newRow("dossier") << "dossier";
    QTest::newRow("absent") << "absent";
}

// A refused drop opens one error box. The fingerprint of the player's folder and the list must
// match those taken before it, so no copy, not even a partial one, was left behind. The picker
// stays up with no game.
void TestUpend::fichierDeposeRefuseNeChangeRien()
{
    QFETCH(QString, quoi);
    QFile deja(m_joueur->filePath(QStringLiteral("Animaux.pdu")));
    QVERIFY(deja.open(QIODevice::WriteOnly));
    deja.write("ours\r\n");
    deja.close();
    QTemporaryDir ailleurs;
    // The source has the same name as a series already in the player's folder, which must stay
    // untouched.
    const QString source = ailleurs.filePath(QStringLiteral("Animaux.pdu"));
    if (quoi == QLatin1String("gros")) {
        QFile f(source);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QVERIFY(f.resize(static_cast<qint64>(pendu::kTailleMaxSerie) + 1));
    } else if (quoi == QLatin1String("tube")) {
        QCOMPARE(::mkfifo(QFile::encodeName(source).constData(), 0600), 0);
    } else if (quoi == QLatin1String("dossier")) {
        QVERIFY(QDir().mkdir(source));
    }
    QVERIFY(ouvrir());
    const QString avant = empreinteJoueur();
    const QStringList listeesAvant = listees();
    deposer(source);
    QTRY_COMPARE(m_plateforme->boites.size(), 1);
    QCOMPARE(m_plateforme->boites[0].type, Type::Erreur);
    const QString natif = QDir::toNativeSeparators(source);
    QCOMPARE(m_plateforme->boites[0].texte,
             quoi == QLatin1String("gros")
                 ? VersQString(pendu::MessageTropGros(std::filesystem::path(QFile::encodeName(natif).toStdString())))
                 : QStringLiteral("Impossible d'ouvrir le fichier %1.").arg(natif));
    QCOMPARE(empreinteJoueur(), avant);
    QCOMPARE(listees(), listeesAvant);
    QVERIFY(choix()->isVisible());
    QVERIFY(!partie().EnCours());
}

void TestUpend::dossierDuJoueurCreeALActivation()
{
    QTemporaryDir donnees;
    // XDG_DATA_HOME is redirected only around the constructor, and DossierJoueur still gives the
    // redirected path afterwards, so the player's folder is fixed at construction. The folder
    // itself is created only at activation.
    const QByteArray avant = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(donnees.path()));
    m_dlg = std::make_unique<TPendForm>(*m_plateforme);
    qputenv("XDG_DATA_HOME", avant);
    m_dlg->setDossierProgramme(m_dossier->path());
    const QString series = donnees.filePath(QStringLiteral("jeu-du-pendu/series"));
    QCOMPARE(m_dlg->DossierJoueur(), series);
    QVERIFY(!QFileInfo::exists(series));
    m_dlg->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_dlg.get()));
    const QFileInfo cree(series);
    QVERIFY(cree.isDir());
    // The user bits are masked out because Qt reports them for whoever runs the test. What remains
    // must be exactly the owner's read, write and execute, that is, mode 0700.
    QCOMPARE(cree.permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
             QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    // Filled by the player, it is read again at the next activation; an existing folder keeps its mode.
    QFile serie(QDir(series).filePath(QStringLiteral("Oiseaux.pdu")));
    QVERIFY(serie.open(QIODevice::WriteOnly));
    serie.write("merle\n");
    serie.close();
    // The folder is widened to 0755 by hand. The next activation must keep that mode and list the
    // file added in the meantime.
    QVERIFY(QFile::setPermissions(series, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadUser
                                             | QFile::WriteUser | QFile::ExeUser | QFile::ReadOther | QFile::ExeOther));
    // Hiding and showing again triggers a new activation.
    m_dlg->hide();
    m_dlg->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_dlg.get()));
    QVERIFY(!fichiers()->findItems(QStringLiteral("Oiseaux.pdu"), Qt::MatchExactly).isEmpty());
    QVERIFY(QFileInfo(series).permissions().testFlag(QFile::ReadOther));
}

// Choosing a used-up series again reads the file anew, so its two words are back: one in play and
// one left to draw.
void TestUpend::memeSerieChoisieDeNouveauEstRechargee()
{
    QVERIFY(ouvrir());
    QVERIFY(choisirSerie(QStringLiteral("Deux.pdu")));
    QCOMPARE(m_dlg->MotsATirer().Nombre(), 1);
    QVERIFY(gagner());
    QTest::mouseClick(bouton("btnNouveauMot"), Qt::LeftButton);
    QCOMPARE(m_dlg->MotsATirer().Nombre(), 0);
    QVERIFY(gagner());
    QTest::mouseClick(bouton("btnNouvelleSerie"), Qt::LeftButton);
    QVERIFY(choisirSerie(QStringLiteral("Deux.pdu")));
    QVERIFY(partie().EnCours());
    QCOMPARE(m_dlg->MotsATirer().Nombre(), 1);
}

void TestUpend::nomDeSerieMontreTelQuel()
{
    // A file name is not markup: the label shows every character of it.
    ecrireSerie(QStringLiteral("<b>Gras.pdu"), "mot");
    QVERIFY(ouvrir());
    QVERIFY(choisirSerie(QStringLiteral("<b>Gras.pdu")));
    QLabel* nom = label("Label2");
    QCOMPARE(nom->text(), QStringLiteral("<b>Gras"));
    // The label's size hint is wide enough for the whole name, so nothing is cut off.
    QVERIFY(nom->sizeHint().width() >= QFontMetrics(nom->font()).horizontalAdvance(nom->text()));
}

void TestUpend::choixAuClavierChargeLePremierFichierAtteint()
{
    QVERIFY(ouvrir());
    // The picker has the focus first; Tab goes into its list.
    QTest::keyClick(m_dlg.get(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), fichiers());
    // The arrows browse; Enter chooses.
    QTest::keyClick(fichiers(), Qt::Key_Down);
    // Moving in the list with the arrows chooses nothing and leaves the focus in the list.
    QVERIFY(!partie().EnCours());
    QVERIFY(label("Label2")->text().isEmpty());
    QCOMPARE(QApplication::focusWidget(), fichiers());
    QTest::keyClick(fichiers(), Qt::Key_Return);
    // Return chooses the entry reached, Chat.pdu, the first one, and moves the focus to the letter
    // box.
    QCOMPARE(label("Label2")->text(), QStringLiteral("Chat"));
    QVERIFY(partie().EnCours());
    QCOMPARE(QApplication::focusWidget(), lettre());
}

void TestUpend::serieVideChoisieAuClavierNAvertitQuUneFois_data()
{
    QTest::addColumn<Qt::Key>("touche");
    // The empty series sorts last, so that End and Page Down reach it from the first entry.
    QTest::newRow("Fin") << Qt::Key_End;
    QTest::newRow("Page suivante") << Qt::Key_PageDown;
    QTest::newRow("Début") << Qt::Key_Home;
    QTest::newRow("Page précédente") << Qt::Key_PageUp;
}

void TestUpend::serieVideChoisieAuClavierNAvertitQuUneFois()
{
    QFETCH(Qt::Key, touche);
    // End and Page Down move to the last entry, Home and Page Up to the first. The empty series is
    // named so that it sorts at the end being reached.
    const bool versLaFin = touche == Qt::Key_End || touche == Qt::Key_PageDown;
    // "0" sorts first, "zz" last.
    ecrireSerie(versLaFin ? QStringLiteral("zz.pdu") : QStringLiteral("0.pdu"), "\r\n");
    QVERIFY(ouvrir());
    QTest::keyClick(m_dlg.get(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), fichiers());
    // The focus frame on the entry at the other end, nothing chosen yet.
    fichiers()->setCurrentRow(versLaFin ? 0 : fichiers()->count() - 1, QItemSelectionModel::NoUpdate);
    QVERIFY(fichiers()->selectedItems().isEmpty());
    QTest::keyClick(fichiers(), touche);
    QVERIFY(m_plateforme->boites.isEmpty());
    // Space chooses the entry reached: one warning, no game, and the picker still up.
    QTest::keyClick(fichiers(), Qt::Key_Space);
    QCOMPARE(m_plateforme->boites.size(), 1);
    QCOMPARE(m_plateforme->boites[0].texte, QStringLiteral("Il n'y a plus de mots dans cette série !"));
    QVERIFY(!partie().EnCours());
    QVERIFY(choix()->isVisible());
    // Nothing stays chosen: the player picks another series.
    QVERIFY(fichiers()->selectedItems().isEmpty());
    QVERIFY(choisirSerie(QStringLiteral("Chat.pdu")));
    QVERIFY(partie().EnCours());
    // Choosing another series after the warning adds no second box.
    QCOMPARE(m_plateforme->boites.size(), 1);
}

void TestUpend::clicDroitNeChoisitAucuneSerie()
{
    QVERIFY(ouvrir());
    const QList<QListWidgetItem*> items = fichiers()->findItems(QStringLiteral("Chat.pdu"), Qt::MatchExactly);
    QCOMPARE(items.size(), 1);
    const QPoint centre = fichiers()->visualItemRect(items[0]).center();
    // Right and middle clicks on an entry neither choose it nor hide the picker. A left click on
    // the same point then does.
    for (const Qt::MouseButton bouton : {Qt::RightButton, Qt::MiddleButton}) {
        QTest::mouseClick(fichiers()->viewport(), bouton, {}, centre);
        QVERIFY(!partie().EnCours());
        QVERIFY(choix()->isVisible());
        QVERIFY(label("Label2")->text().isEmpty());
    }
    QTest::mouseClick(fichiers()->viewport(), Qt::LeftButton, {}, centre);
    QVERIFY(partie().EnCours());
}

// --- Closing, help, link, keys, screen readers ----------------------------------------------------

void TestUpend::fermetureDemandeConfirmation_data()
{
    // Columns: the way to ask for closing. 0 is the Close button, 1 its Alt+F accelerator, 3 the
    // caption's close signal, and 4, reached by the default branch, QWidget::close as the system's
    // Alt+F4 would do.
    QTest::addColumn<int>("maniere");
    QTest::newRow("bouton Fermer") << 0;
    QTest::newRow("Alt+F") << 1;
    QTest::newRow("case de fermeture de la barre") << 3;
    QTest::newRow("Alt+F4 du système") << 4;
}

void TestUpend::fermetureDemandeConfirmation()
{
    QFETCH(int, maniere);
    QVERIFY(ouvrir());
    QVERIFY(choisirSerie(QStringLiteral("Chat.pdu")));
    proposer(QStringLiteral("a"));
    const auto demander = [&] {
        switch (maniere) {
        case 0: QTest::mouseClick(bouton("BitBtn1"), Qt::LeftButton); break;
        case 1: QTest::keyClick(m_dlg.get(), Qt::Key_F, Qt::AltModifier); break;
        case 3: emit controle<TGradientCaption>("RxGradientCaption1")->closeRequested(); break;
        default: m_dlg->close(); break;
        }
    };

    // The next confirmation is answered No: the dialog stays, the game goes on with its letters,
    // and the focus returns to the letter box.
    m_plateforme->reponses = {Reponse::Non};
    demander();
    // An accelerator presses its button for a moment before the click.
    QTRY_COMPARE(m_plateforme->boites.size(), 1);
    QCOMPARE(m_plateforme->boites[0].type, Type::Confirmation);
    QCOMPARE(m_plateforme->boites[0].texte, QStringLiteral("Voulez-vous vraiment quitter le jeu"));
    QVERIFY(m_dlg->isVisible());
    QVERIFY(partie().EnCours());
    QCOMPARE(mot()->text(), QStringLiteral("••A•"));
    QVERIFY(lettre()->isEnabled());
    QCOMPARE(QApplication::focusWidget(), lettre());

    m_plateforme->reponses = {Reponse::Oui};
    demander();
    QTRY_COMPARE(m_plateforme->boites.size(), 2);
    QVERIFY(!m_dlg->isVisible());
    QVERIFY(!lettre()->isEnabled());
    // Answered Yes, the dialog closes as rejected and turns the letter box off.
    QCOMPARE(m_dlg->result(), int(QDialog::Rejected));
}

void TestUpend::accelerateursSeulementSiBoutonActif()
{
    QVERIFY(ouvrir());
    QVERIFY(choisirSerie(QStringLiteral("Deux.pdu")));
    // During a game Alt+M and Alt+S do nothing: their buttons are disabled.
    const pendu::Texte enJeu = partie().MotATrouver;
    // Alt+M and Alt+S would draw a new word or bring back the picker. During a game, the word must
    // stay the same and the picker hidden.
    QTest::keyClick(m_dlg.get(), Qt::Key_M, Qt::AltModifier);
    QTest::keyClick(m_dlg.get(), Qt::Key_S, Qt::AltModifier);
    QTest::qWait(300);  // longer than a button's press animation
    QCOMPARE(partie().MotATrouver, enJeu);
    QVERIFY(!choix()->isVisible());

    QVERIFY(gagner());
    QTest::keyClick(m_dlg.get(), Qt::Key_M, Qt::AltModifier);
    QTRY_VERIFY(partie().EnCours());
    QVERIFY(partie().MotATrouver != enJeu);
    QVERIFY(gagner());
    QTest::keyClick(m_dlg.get(), Qt::Key_S, Qt::AltModifier);
    QTRY_VERIFY(choix()->isVisible());
    // Alt+A reaches a button that opens an address, and one address is recorded.
    QTest::keyClick(m_dlg.get(), Qt::Key_A, Qt::AltModifier);
    QTRY_COMPARE(m_plateforme->ouvertures.size(), 1);
}

void TestUpend::aideEtLienOuvrentLeursAdresses()
{
    QVERIFY(ouvrir());
    QTest::mouseClick(bouton("Button1"), Qt::LeftButton);
    QTest::mouseClick(label("Label4"), Qt::LeftButton);
    QCOMPARE(m_plateforme->ouvertures.size(), 2);
    // Help opens GibettoDoc.htm from the program's folder as a local file URL. The link opens a
    // remote address, checked here only by one query field.
    QCOMPARE(m_plateforme->ouvertures[0], QUrl::fromLocalFile(m_dossier->filePath(QStringLiteral("GibettoDoc.htm"))));
    const QUrl site = m_plateforme->ouvertures[1];
    QVERIFY(site.isValid() && !site.isLocalFile());
    QVERIFY2(site.query().split(QLatin1Char('&')).contains(QStringLiteral("o=gibetto14")), qPrintable(site.toString()));
    // The help button works through the strip that the series picker leaves visible.
    QVERIFY(choix()->isVisible());
    const QWidget* aide = bouton("Button1");
    // The picker's bottom edge is at y 51 + 222 = 273, and Button1 starts at y 251. So at y 5 in
    // the button, row 256 of the client, the picker covers it, while at y 30, row 281, the button
    // itself is hit.
    QCOMPARE(m_dlg->childAt(aide->mapTo(m_dlg.get(), QPoint(25, 30))), aide);
    QVERIFY(m_dlg->childAt(aide->mapTo(m_dlg.get(), QPoint(25, 5))) != aide);
}

void TestUpend::lienEnGrasSousLaSouris()
{
    QVERIFY(ouvrir());
    QLabel* lien = label("Label4");
    QCOMPARE(lien->cursor().shape(), Qt::PointingHandCursor);
    QVERIFY(!lien->font().bold() && lien->font().underline());
    // Mouse moves are sent straight to a widget, so no enter or leave event comes. The link has to
    // lose its bold from a move seen by another widget.
    const auto bouger = [](QWidget* w, QPoint p) {
        QMouseEvent e(QEvent::MouseMove, p, w->mapToGlobal(p), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    };
    bouger(lien, QPoint(100, 8));
    QVERIFY(lien->font().bold() && lien->font().underline());
    bouger(controle<QWidget>("Panel3"), QPoint(10, 10));
    QVERIFY(!lien->font().bold() && lien->font().underline());
    bouger(lien, QPoint(300, 8));
    bouger(controle<QWidget>("Client"), QPoint(5, 5));
    QVERIFY(!lien->font().bold() && lien->font().underline());
}

void TestUpend::lecteurDEcranLitLeMotEtLaPotence()
{
    ecrireSerie(QStringLiteral("Expression.pdu"), "la vie");
    QVERIFY(ouvrir());
    glissiere()->setPosition(2);
    QVERIFY(choisirSerie(QStringLiteral("Expression.pdu")));
    proposer(QStringLiteral("i"));
    proposer(QStringLiteral(" "));
    for (const QString& rate : {QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z")})
        proposer(rate);
    const auto nom = [](QWidget* w) {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
        return a ? a->text(QAccessible::Name) : QString();
    };
    QCOMPARE(nom(mot()), QStringLiteral("Mot à trouver : lettre cachée, lettre cachée, espace, lettre cachée, I, lettre cachée"));
    QCOMPARE(nom(m_dlg->Dessin().Shape(1)), QStringLiteral("Potence : 3 erreurs sur 10"));
    // No control is left for a screen reader to guess.
    for (QWidget* w : m_dlg->findChildren<QWidget*>()) {
        if (w->objectName().isEmpty() || w->objectName().startsWith(QLatin1String("qt_")))
            continue;
        QVERIFY2(!w->accessibleName().isEmpty(), qPrintable(w->objectName()));
        QVERIFY2(!w->accessibleDescription().isEmpty(), qPrintable(w->objectName()));
    }
}

void TestUpend::menuContextuelDeLaBoiteLettreEnFrancais()
{
    // The French translations are installed, so the edit's standard menu must read in French.
    InstallerTraductionsFrancaises(*QCoreApplication::instance());
    QVERIFY(ouvrir());
    QVERIFY(choisirSerie(QStringLiteral("Chat.pdu")));
    const std::unique_ptr<QMenu> menu(lettre()->createStandardContextMenu());
    QStringList textes;
    for (const QAction* action : menu->actions())
        if (!action->isSeparator())
            textes << action->text().remove(QLatin1Char('&')).section(QLatin1Char('\t'), 0, 0);
    QVERIFY2(textes.contains(QStringLiteral("Coller")), qPrintable(textes.join(QStringLiteral(" | "))));
    QVERIFY2(textes.contains(QStringLiteral("Tout sélectionner")), qPrintable(textes.join(QStringLiteral(" | "))));
}

namespace {

// The first interface below `racine`, depth first, with that role and name: how a reader walks the tree.
QAccessibleInterface* Trouver(QAccessibleInterface* racine, QAccessible::Role role, const QString& nom)
{
    // A null interface, such as a missing child, ends that branch of the search.
    if (racine == nullptr)
        return nullptr;
    if (racine->role() == role && racine->text(QAccessible::Name) == nom)
        return racine;
    for (int i = 0; i < racine->childCount(); ++i)
        if (QAccessibleInterface* trouve = Trouver(racine->child(i), role, nom))
            return trouve;
    return nullptr;
}

QString Texte(QAccessibleInterface* a)
{
    // Gives a marker text when there is no text interface, so a failed comparison shows why.
    QAccessibleTextInterface* t = a ? a->textInterface() : nullptr;
    return t ? t->text(0, t->characterCount()) : QStringLiteral("(pas de texte)");
}

void Appuyer(QAccessibleInterface* a)
{
    // QVERIFY returns from this helper only. The caller goes on after a failure, which is still
    // recorded.
    QVERIFY(a && a->actionInterface());
    QVERIFY(a->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    a->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
}

}  // namespace

void TestUpend::lecteurDEcranJoueUnePartieEntiere()
{
    QVERIFY(ouvrir());
    QAccessibleInterface* fenetre = QAccessible::queryAccessibleInterface(m_dlg.get());
    QVERIFY(fenetre);

    // The level, through the slider's value.
    QAccessibleInterface* niveau = Trouver(fenetre, QAccessible::Slider, QStringLiteral("Niveau"));
    QVERIFY(niveau && niveau->valueInterface());
    QCOMPARE(niveau->valueInterface()->minimumValue().toInt(), 1);
    QCOMPARE(niveau->valueInterface()->maximumValue().toInt(), 3);
    QCOMPARE(niveau->valueInterface()->currentValue().toInt(), 1);
    niveau->valueInterface()->setCurrentValue(3);
    QCOMPARE(glissiere()->Position(), 3);
    QCOMPARE(label("Panel4")->text(), QStringLiteral(" Niveau 3"));
    QCOMPARE(niveau->text(QAccessible::Value), QStringLiteral("Niveau 3"));

    // The series, chosen from the picker's list.
    QAccessibleInterface* liste = Trouver(fenetre, QAccessible::List, QStringLiteral("Séries de mots"));
    QVERIFY(liste && !liste->state().invisible);
    // An entry's name adds its place in the list: Chat is first of the three series, and Z third.
    QAccessibleInterface* chat = Trouver(liste, QAccessible::ListItem, QStringLiteral("Chat, 1 sur 3"));
    QVERIFY(chat && !chat->state().invisible);
    Appuyer(chat);
    QVERIFY(choix()->isHidden());
    QCOMPARE(partie().MotATrouver, pendu::Texte("CHAT"));
    // The hidden picker and its entries are gone for the reader too.
    QVERIFY(liste->state().invisible);
    // Each entry of the hidden list must also report itself invisible, not just the list.
    for (int i = 0; i < liste->childCount(); ++i)
        QVERIFY2(liste->child(i)->state().invisible, qPrintable(liste->child(i)->text(QAccessible::Name)));

    // The word, read as its spoken form, in its name and as its text.
    QAccessibleInterface* motLu = QAccessible::queryAccessibleInterface(mot());
    QVERIFY(motLu);
    QCOMPARE(motLu->role(), QAccessible::EditableText);
    QVERIFY(motLu->state().readOnly);
    const QString cache = QStringLiteral("lettre cachée, lettre cachée, lettre cachée, lettre cachée");
    // The word field's name is the label plus the spoken word, and its text and value are the
    // spoken word alone. A found letter is read as itself and a hidden one as words, updated after
    // each proposal.
    QCOMPARE(motLu->text(QAccessible::Name), QStringLiteral("Mot à trouver : ") + cache);
    QCOMPARE(Texte(motLu), cache);
    proposer(QStringLiteral("h"));
    QCOMPARE(Texte(motLu), QStringLiteral("lettre cachée, H, lettre cachée, lettre cachée"));
    QCOMPARE(motLu->text(QAccessible::Value), Texte(motLu));
    QVERIFY(gagner());
    QCOMPARE(Texte(motLu), QStringLiteral("aucun mot en jeu"));

    // Another series, asked for with its button: the picker and its entries show again.
    QAccessibleInterface* nouvelleSerie = Trouver(fenetre, QAccessible::Button, QStringLiteral("Nouvelle série"));
    QVERIFY(nouvelleSerie && !nouvelleSerie->state().disabled);
    Appuyer(nouvelleSerie);
    QTRY_VERIFY(!choix()->isHidden());
    QVERIFY(!liste->state().invisible);
    QAccessibleInterface* z = Trouver(liste, QAccessible::ListItem, QStringLiteral("Z, 3 sur 3"));
    QVERIFY(z && !z->state().invisible);
    Appuyer(z);
    QCOMPARE(Texte(motLu), QStringLiteral("lettre cachée"));
    // The misses go on until the game ends; at level 3, six are enough.
    for (const QChar rate : kMisses) {
        if (!partie().EnCours())
            break;
        proposer(rate);
    }
    QVERIFY(m_plateforme->boites.back().texte.startsWith(QStringLiteral("Perdu !")));
    QCOMPARE(Texte(motLu), QStringLiteral("aucun mot en jeu"));
    // The level set at the start is still in force after two games.
    QCOMPARE(niveau->valueInterface()->currentValue().toInt(), 3);

    // Leaving through the caption's close box asks first, as a click on it does.
    QAccessibleInterface* barre = QAccessible::queryAccessibleInterface(m_dlg->findChild<TGradientCaption*>());
    QAccessibleInterface* fermer = Trouver(barre, QAccessible::Button, QStringLiteral("Fermer"));
    QVERIFY(fermer);
    // The caption bar must be a child of the window in the accessibility tree, and the close
    // button a child of the caption bar, for a reader to reach it.
    QVERIFY(fenetre->indexOfChild(barre) >= 0);
    QCOMPARE(fermer->parent()->object(), barre->object());
    const qsizetype avant = m_plateforme->boites.size();
    // Pressing the close button through accessibility must ask for confirmation, just as a click
    // does.
    Appuyer(fermer);
    QTRY_COMPARE(m_plateforme->boites.size(), avant + 1);
    QCOMPARE(m_plateforme->boites.back().type, Type::Confirmation);
    QVERIFY(m_dlg->isVisible());  // answered no
}

QTEST_MAIN(TestUpend)
#include "tst_upend.moc"

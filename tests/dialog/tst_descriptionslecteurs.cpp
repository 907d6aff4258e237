// What the player hears after each move: the dialog announces each result once, through an object of
// the notification role that appears, without moving the focus.
#include <QAccessible>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include "FaussePlateforme.h"
#include "FileListBox.h"
#include "SlideBar.h"
#include "Upend.h"

class TestDescriptionsLecteurs : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void chaqueResultatAnnonceUneFois_data();
    void chaqueResultatAnnonceUneFois();

private:
    void jouer(const QString& coup);

    std::unique_ptr<QTemporaryDir> m_dossier;
    std::unique_ptr<FaussePlateforme> m_plateforme;
    std::unique_ptr<TPendForm> m_dlg;
};

namespace {

// Each appearance of the announcement, with what it said then.
class Ecoute final : public QObject {
public:
    QStringList dits;

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override
    {
        if (evenement->type() == QEvent::Show)
            dits << static_cast<QWidget*>(objet)->accessibleName();
        return false;
    }
};

QWidget* Annonce(QWidget& dialogue)
{
    QWidget* trouvee = nullptr;
    for (QWidget* w : dialogue.findChildren<QWidget*>()) {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
        if (a && a->role() == QAccessible::Notification) {
            if (trouvee)
                return nullptr;  // one place only
            trouvee = w;
        }
    }
    return trouvee;
}

}  // namespace

void TestDescriptionsLecteurs::init()
{
    m_dossier = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dossier->isValid());
    for (const auto& [nom, mots] : {std::pair{"Chat.pdu", "chat\r\n"}, std::pair{"Deux.pdu", "chat\r\nchien\r\n"},
                                 std::pair{"Long.pdu", "abcdefghijklmnopqrstu\r\n"},
                                 std::pair{"Arc.pdu", "arc-en-ciel\r\n"}}) {
        QFile f(m_dossier->filePath(QString::fromLatin1(nom)));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(mots);
    }
    m_plateforme = std::make_unique<FaussePlateforme>();
    m_dlg = std::make_unique<TPendForm>(*m_plateforme);
    m_dlg->setDossierProgramme(m_dossier->path());
    m_dlg->setDossierJoueur(QString());
    m_dlg->setGraine(2024);
    m_dlg->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_dlg.get()));
    m_dlg->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_dlg.get()));
}

void TestDescriptionsLecteurs::cleanup()
{
    m_dlg.reset();
    m_plateforme.reset();
    m_dossier.reset();
}

// A move: "serie:Chat.pdu" (chosen in the picker), "lettre:h" (typed, then Enter), "niveau:2" (the
// bar set as a click would), "gagner" (the remaining letters of the word in play), "ouvrir:Deux.pdu"
// (the file handed over, as a second start or a drop does).
void TestDescriptionsLecteurs::jouer(const QString& coup)
{
    const QString quoi = coup.section(QLatin1Char(':'), 0, 0);
    const QString valeur = coup.section(QLatin1Char(':'), 1);
    auto* lettre = m_dlg->findChild<QLineEdit*>(QStringLiteral("edtLettre"));
    const auto proposer = [lettre](QChar c) {
        QTest::sendKeyEvent(QTest::Click, lettre, static_cast<Qt::Key>(c.toUpper().unicode()), QString(c),
                            Qt::NoModifier);
        QTest::keyClick(lettre, Qt::Key_Return);
    };
    if (quoi == QLatin1String("serie")) {
        auto* fichiers = m_dlg->findChild<TFileListBox*>(QStringLiteral("FileListBox1"));
        const QList<QListWidgetItem*> items = fichiers->findItems(valeur, Qt::MatchExactly);
        QCOMPARE(items.size(), 1);
        QTest::mouseClick(fichiers->viewport(), Qt::LeftButton, {}, fichiers->visualItemRect(items[0]).center());
    } else if (quoi == QLatin1String("lettre")) {
        proposer(valeur.at(0));
    } else if (quoi == QLatin1String("niveau")) {
        m_dlg->findChild<TSlideBar*>(QStringLiteral("SlideBar1"))->setPosition(valeur.toInt());
    } else if (quoi == QLatin1String("ouvrir")) {
        m_dlg->OuvrirSerie(m_dossier->filePath(valeur));
        QTest::qWait(50);
    } else if (quoi == QLatin1String("gagner")) {
        const std::string mot(m_dlg->PartieEnCours().MotATrouver);
        for (const char c : mot)
            if (m_dlg->PartieEnCours().EnCours())
                proposer(QChar(QLatin1Char(c)).toLower());
    } else {
        QFAIL(qPrintable(QStringLiteral("coup inconnu : ") + coup));
    }
}

void TestDescriptionsLecteurs::chaqueResultatAnnonceUneFois_data()
{
    const QString nouveauChat = QStringLiteral("Série Chat : 4 caractères à trouver");
    QTest::addColumn<QStringList>("coups");
    QTest::addColumn<QStringList>("dits");
    QTest::newRow("nouveau mot") << QStringList{"serie:Chat.pdu"} << QStringList{nouveauChat};
    QTest::newRow("lettre trouvée : le mot tel qu'il est")
        << QStringList{"serie:Chat.pdu", "lettre:h", "lettre:t"}
        << QStringList{nouveauChat, "H : une fois. 1 cachée, H, 2 cachées", "T : une fois. 1 cachée, H, 1 cachée, T"};
    QTest::newRow("lettres ratées : erreurs sur le maximum du niveau")
        << QStringList{"serie:Chat.pdu", "lettre:z", "lettre:x"}
        << QStringList{nouveauChat, "1 erreur sur 14", "2 erreurs sur 14"};
    QTest::newRow("niveau 3 choisi avant la partie")
        << QStringList{"niveau:3", "serie:Chat.pdu", "lettre:z"}
        << QStringList{"Niveau 3", nouveauChat, "1 erreur sur 6"};
    QTest::newRow("déjà essayée, dite à chaque fois")
        << QStringList{"serie:Chat.pdu", "lettre:c", "lettre:c", "lettre:c"}
        << QStringList{nouveauChat, "C : une fois. C, 3 cachées", "Lettre déjà essayée !",
                       "Lettre déjà essayée !"};
    QTest::newRow("niveau pendant la partie")
        << QStringList{"serie:Chat.pdu", "niveau:2"} << QStringList{nouveauChat, "Niveau 2"};
    // Past what the word field shows, every position is counted all the same.
    QTest::newRow("mot plus long que le champ, dit en entier")
        << QStringList{"serie:Long.pdu", "lettre:u"}
        << QStringList{"Série Long : 21 caractères à trouver", "U : une fois. 20 cachées, U"};
    // A hyphen is said as a word, as is every character found more than once.
    QTest::newRow("trait d'union et lettre trouvés deux fois")
        << QStringList{"serie:Arc.pdu", "lettre:-", "lettre:c"}
        << QStringList{"Série Arc : 11 caractères à trouver",
                       "trait d'union : deux fois. 3 cachées, trait d'union, 2 cachées, trait d'union, 4 cachées",
                       "C : deux fois. 2 cachées, C, trait d'union, 2 cachées, trait d'union, C, 3 cachées"};
    // The message box says the end of a game; the level between games draws the next word at once.
    QTest::newRow("niveau entre deux parties")
        << QStringList{"serie:Deux.pdu", "gagner", "niveau:2"}
        << QStringList{"Série Deux : 5 caractères à trouver", "C : une fois. C, 4 cachées", "H : une fois. C, H, 3 cachées",
                       "I : une fois. C, H, I, 2 cachées", "E : une fois. C, H, I, E, 1 cachée",
                       "Niveau 2. Série Deux : 4 caractères à trouver"};
    // A series handed over during a word is said at once, and said again when it starts.
    QTest::newRow("série suivante pendant un mot")
        << QStringList{"serie:Chat.pdu", "ouvrir:Deux.pdu", "gagner"}
        << QStringList{nouveauChat, "Série suivante : Deux, dès la fin de ce mot", "C : une fois. C, 3 cachées",
                       "H : une fois. C, H, 2 cachées", "A : une fois. C, H, A, 1 cachée",
                       "Série Deux : 5 caractères à trouver"};
}

void TestDescriptionsLecteurs::chaqueResultatAnnonceUneFois()
{
    QFETCH(QStringList, coups);
    QFETCH(QStringList, dits);
    QWidget* annonce = Annonce(*m_dlg);
    QVERIFY2(annonce, "une seule annonce, de rôle notification");
    // Right under the application: a reader says a notification after all its ancestors.
    QCOMPARE(QAccessible::queryAccessibleInterface(annonce)->parent(), QAccessible::queryAccessibleInterface(qApp));
    Ecoute ecoute;
    annonce->installEventFilter(&ecoute);
    for (const QString& coup : coups) {
        jouer(coup);
        QVERIFY(QApplication::focusWidget() != annonce);  // said where the player is
    }
    QTest::qWait(50);  // what waits for the end of the move
    QVERIFY2(ecoute.dits == dits, qPrintable(ecoute.dits.join(QStringLiteral(" | "))));
    // Nothing on screen: no size, whatever is said.
    QVERIFY(annonce->size().isEmpty());
}

QTEST_MAIN(TestDescriptionsLecteurs)
#include "tst_descriptionslecteurs.moc"

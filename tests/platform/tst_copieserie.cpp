// A file dropped on the game becomes one of the player's series: the name its copy takes, and a copy
// that never replaces a file, never reads what is not a regular file, and leaves nothing behind when it
// is refused.

#include "CopieSerie.h"

#include "ListeMots.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

// Each _data slot fills a table whose rows QtTest runs one by one through the slot of the same
// name, so every row is its own case with its own temporary folders.
class TestCopieSerie : public QObject {
    Q_OBJECT
private slots:
    void nomDeLaCopie_data();
    void nomDeLaCopie();
    void copieSousLePremierNomLibre_data();
    void copieSousLePremierNomLibre();
    void copieRefuseeNeLaisseRien_data();
    void copieRefuseeNeLaisseRien();
};

namespace {

// A failed QVERIFY or QCOMPARE here returns from this helper only: the failure is recorded, but
// the calling test goes on until its own next check.
void Ecrire(const QString& chemin, const QByteArray& octets)
{
    QFile f(chemin);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(octets), octets.size());
}

// Anything that does not open, such as a link whose target is absent, reads as this marker, so it
// still shows up as a distinct entry when two listings are compared.
QByteArray Lire(const QString& chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<illisible>");
}

// Every name in the folder with its content.
QStringList Contenu(const QString& dossier)
{
    // System is what makes QDir list a dangling link and Hidden a dot-name. Sorting by name lets
    // two listings be compared in order, and hex keeps CR and non-ASCII bytes intact in a Latin-1
    // string.
    QStringList contenu;
    for (const QString& nom : QDir(dossier).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name))
        contenu << nom + QLatin1Char('=') + QString::fromLatin1(Lire(QDir(dossier).filePath(nom)).toHex());
    return contenu;
}

}  // namespace

void TestCopieSerie::nomDeLaCopie_data()
{
    QTest::addColumn<QString>("depose");
    QTest::addColumn<int>("essai");
    QTest::addColumn<QString>("copie");
    QTest::newRow("une série garde son nom") << "Animaux.pdu" << 1 << "Animaux.pdu";
    // Try 1 keeps the bare name, and a try n from 2 up puts " (n)" before ".pdu".
    QTest::newRow("deuxième essai") << "Animaux.pdu" << 2 << "Animaux (2).pdu";
    QTest::newRow("dixième essai") << "Animaux.pdu" << 10 << "Animaux (10).pdu";
    QTest::newRow("un texte devient une série") << "liste.txt" << 1 << "liste.pdu";
    QTest::newRow("un texte, deuxième essai") << "liste.txt" << 2 << "liste (2).pdu";
    QTest::newRow("sans extension") << "mots" << 1 << "mots.pdu";
    QTest::newRow("seule la dernière extension change") << "a.b.txt" << 1 << "a.b.pdu";
    // Only the extension is rewritten to lower-case ".pdu"; the base keeps its capitals.
    QTest::newRow("extension en capitales") << "MOTS.PDU" << 1 << "MOTS.pdu";
    QTest::newRow("accents et blancs gardés") << "Fruits et légumes.pdu" << 2 << "Fruits et légumes (2).pdu";
    // A name starting with a dot would be hidden from the list.
    QTest::newRow("fichier caché") << ".mots.txt" << 1 << "mots.pdu";
    QTest::newRow("fichier caché sans extension") << ".pdu" << 1 << "pdu.pdu";
    // Once the dots are dropped nothing is left, so the name falls back to "Série", and try 2
    // gives "Série (2).pdu".
    QTest::newRow("rien que des points") << "..." << 2 << "Série (2).pdu";
}

void TestCopieSerie::nomDeLaCopie()
{
    QFETCH(QString, depose);
    QFETCH(int, essai);
    QFETCH(QString, copie);
    QCOMPARE(NomDeCopie(depose, essai), copie);
}

void TestCopieSerie::copieSousLePremierNomLibre_data()
{
    QTest::addColumn<QString>("depose");
    QTest::addColumn<QStringList>("dejaLa");
    QTest::addColumn<QString>("copie");
    QTest::newRow("dossier vide") << "Animaux.pdu" << QStringList{} << "Animaux.pdu";
    QTest::newRow("même nom") << "Animaux.pdu" << QStringList{"Animaux.pdu"} << "Animaux (2).pdu";
    // The copy takes the first free name, not one past the highest: "Animaux.pdu" is taken and
    // "(2)" is free, so "(3)" is never reached.
    QTest::newRow("trou dans la suite") << "Animaux.pdu" << QStringList{"Animaux.pdu", "Animaux (3).pdu"}
                                        << "Animaux (2).pdu";
    QTest::newRow("texte") << "liste.txt" << QStringList{"liste.pdu", "liste (2).pdu"} << "liste (3).pdu";
    // A folder, or a link to nowhere, holds a name as much as a file does.
    QTest::newRow("dossier du même nom") << "Animaux.pdu" << QStringList{"Animaux.pdu/"} << "Animaux (2).pdu";
    QTest::newRow("lien cassé du même nom") << "Animaux.pdu" << QStringList{"Animaux.pdu@"} << "Animaux (2).pdu";
}

void TestCopieSerie::copieSousLePremierNomLibre()
{
    QFETCH(QString, depose);
    QFETCH(QStringList, dejaLa);
    QFETCH(QString, copie);
    QTemporaryDir source;
    QTemporaryDir joueur;
    // The literal is split because "\xE8bre" would read the b as a third hex digit. The CR bytes
    // and the non-ASCII byte make any conversion during the copy fail the byte comparison.
    const QByteArray mots = "girafe\r\nz\xE8" "bre\r\n";
    Ecrire(source.filePath(depose), mots);
    // Each name is taken by value so chop does not touch the table. A trailing '/' makes a folder
    // and '@' makes a link to a never-created "absent".
    for (QString nom : dejaLa) {
        if (nom.endsWith(u'/')) {
            nom.chop(1);
            QVERIFY(QDir(joueur.path()).mkdir(nom));
        } else if (nom.endsWith(u'@')) {
            nom.chop(1);
            QVERIFY(QFile::link(joueur.filePath(QStringLiteral("absent")), joueur.filePath(nom)));
        } else {
            Ecrire(joueur.filePath(nom), "ours\n");
        }
    }
    const QStringList avant = Contenu(joueur.path());

    const auto issue = CopierSerie(source.filePath(depose), joueur.path());
    const auto* refus = std::get_if<pendu::Texte>(&issue);
    // get_if lets the refusal text be printed as the failure message, where std::get on the wrong
    // alternative would throw instead.
    QVERIFY2(refus == nullptr, refus ? refus->c_str() : "");
    QCOMPARE(std::get<QString>(issue), joueur.filePath(copie));
    QCOMPARE(Lire(joueur.filePath(copie)), mots);
    // Only the copy was added; the source is where it was.
    QStringList apres = Contenu(joueur.path());
    // Removing exactly the copy's name and bytes leaves the listing equal to the one taken before
    // only if nothing else was added or changed.
    apres.removeOne(copie + QLatin1Char('=') + QString::fromLatin1(mots.toHex()));
    QCOMPARE(apres, avant);
    // The source still holding its bytes shows it was copied, not moved.
    QCOMPARE(Lire(source.filePath(depose)), mots);
}

void TestCopieSerie::copieRefuseeNeLaisseRien_data()
{
    QTest::addColumn<QString>("quoi");
    QTest::newRow("trop gros") << "gros";
    QTest::newRow("tube") << "tube";
    QTest::newRow("dossier") << "dossier";
    QTest::newRow("absent") << "absent";
    QTest::newRow("illisible") << "illisible";
    QTest::newRow("dossier du joueur où l'on ne peut écrire") << "protege";
}

void TestCopieSerie::copieRefuseeNeLaisseRien()
{
    QFETCH(QString, quoi);
    QTemporaryDir source;
    QTemporaryDir joueur;
    // With "Animaux.pdu" already taken, a copy into the protected folder would aim for "Animaux
    // (2).pdu", which is the path the expected message names.
    Ecrire(joueur.filePath(QStringLiteral("Animaux.pdu")), "ours\n");
    const QString chemin = source.filePath(QStringLiteral("Animaux.pdu"));
    if (quoi == QLatin1String("gros")) {
        QFile f(chemin);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Extending the file sets its size one byte over the limit without writing its content.
        QVERIFY(f.resize(static_cast<qint64>(pendu::kTailleMaxSerie) + 1));
    } else if (quoi == QLatin1String("tube")) {
        // A named pipe opened for reading in the usual way waits for a writer, and none ever comes
        // here.
        QCOMPARE(::mkfifo(QFile::encodeName(chemin).constData(), 0600), 0);
    } else if (quoi == QLatin1String("dossier")) {
        QVERIFY(QDir().mkdir(chemin));
    } else if (quoi == QLatin1String("illisible") || quoi == QLatin1String("protege")) {
        Ecrire(chemin, "loup\n");
    }
    if (quoi == QLatin1String("illisible"))
        QVERIFY(QFile::setPermissions(chemin, QFile::WriteOwner));
    if (quoi == QLatin1String("protege"))
        QVERIFY(QFile::setPermissions(joueur.path(), QFile::ReadOwner | QFile::ExeOwner));
    if ((quoi == QLatin1String("illisible") || quoi == QLatin1String("protege")) && ::geteuid() == 0)
        QSKIP("root reads and writes whatever the permissions say");
    const QStringList avant = Contenu(joueur.path());

    const auto issue = CopierSerie(chemin, joueur.path());
    QVERIFY(std::holds_alternative<pendu::Texte>(issue));
    // For the protected folder the message names the destination that could not be created; for
    // every other row it names the source. encodeName gives the bytes the file system uses.
    const std::filesystem::path systeme(QFile::encodeName(quoi == QLatin1String("protege")
                                                              ? joueur.filePath(QStringLiteral("Animaux (2).pdu"))
                                                              : chemin)
                                            .toStdString());
    // Only "gros" gets the size message; the pipe, folder, absent, unreadable and protected rows
    // all get the opening message.
    QCOMPARE(std::get<pendu::Texte>(issue), quoi == QLatin1String("gros") ? pendu::MessageTropGros(systeme)
                                                                          : pendu::MessageOuvertureImpossible(systeme));
    // Giving write permission back lets QTemporaryDir delete the folder; on the other rows it
    // changes nothing.
    QFile::setPermissions(joueur.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QCOMPARE(Contenu(joueur.path()), avant);
}

// No widget is used, so no application object is created.
QTEST_APPLESS_MAIN(TestCopieSerie)
#include "tst_copieserie.moc"

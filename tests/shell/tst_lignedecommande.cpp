// The series named on the command line, as a file manager or the desktop entry hands it over.

#include "LigneDeCommande.h"

#include <QTest>

// Checks SerieDeLaLigneDeCommande, which picks the series file out of the program's arguments and
// returns it as an absolute path against a given working folder. The data rows list only the
// arguments after the program's name. The test slot adds a program path in front and passes a
// fixed folder, so the expected paths of relative names are known. The rows cover skipped options,
// "--" ending the options, only the first file being kept, decoded file: addresses, and no result
// when nothing usable is given.
class TestLigneDeCommande : public QObject {
    Q_OBJECT
private slots:
    void serieDeLaLigneDeCommande_data();
    void serieDeLaLigneDeCommande();
};

void TestLigneDeCommande::serieDeLaLigneDeCommande_data()
{
    QTest::addColumn<QStringList>("arguments");  // after the program's name
    QTest::addColumn<QString>("serie");         // "" for none
    const QString ici = QStringLiteral("/home/joueur/Documents");
    QTest::newRow("rien") << QStringList{} << "";
    QTest::newRow("chemin absolu") << QStringList{"/tmp/Animaux.pdu"} << "/tmp/Animaux.pdu";
    QTest::newRow("chemin relatif") << QStringList{"Animaux.pdu"} << ici + "/Animaux.pdu";
    // The ".." is kept as written and not folded into the folder above.
    QTest::newRow("relatif, dossier au-dessus") << QStringList{"../mots/Animaux.pdu"} << ici + "/../mots/Animaux.pdu";
    QTest::newRow("blancs et accents") << QStringList{"Fruits et légumes.pdu"} << ici + "/Fruits et légumes.pdu";
    QTest::newRow("adresse file:") << QStringList{"file:///tmp/Fruits%20et%20l%C3%A9gumes.pdu"}
                                   << "/tmp/Fruits et légumes.pdu";
    QTest::newRow("option laissée de côté") << QStringList{"--inconnue", "Animaux.pdu"} << ici + "/Animaux.pdu";
    QTest::newRow("option seule") << QStringList{"-v"} << "";
    QTest::newRow("après --, un tiret est un nom") << QStringList{"--", "-moi.pdu"} << ici + "/-moi.pdu";
    QTest::newRow("le premier fichier seul") << QStringList{"a.pdu", "b.pdu"} << ici + "/a.pdu";
    // An empty argument is passed over instead of being taken as the file.
    QTest::newRow("argument vide") << QStringList{"", "a.pdu"} << ici + "/a.pdu";
}

void TestLigneDeCommande::serieDeLaLigneDeCommande()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, serie);
    // The function expects the program's own name at index 0, which the table rows leave out.
    arguments.prepend(QStringLiteral("/usr/games/jeu-du-pendu"));
    const std::optional<QString> lue = SerieDeLaLigneDeCommande(arguments, QStringLiteral("/home/joueur/Documents"));
    // An empty string in the table stands for no result, so both the value and its presence are
    // compared; a present but empty result would fail the second check.
    QCOMPARE(lue.value_or(QString()), serie);
    QCOMPARE(lue.has_value(), !serie.isEmpty());
}

QTEST_APPLESS_MAIN(TestLigneDeCommande)
#include "tst_lignedecommande.moc"

// The word field as a screen reader reads it: its text interface gives the spoken form, whole, from
// whatever offset the reader asks at.
#include <QAccessible>
#include <QApplication>
#include <QtTest>

#include "ChampMot.h"

class TestChampMot : public QObject {
    Q_OBJECT
private slots:
    void texteLuEnEntierDeChaqueDecalage_data();
    void texteLuEnEntierDeChaqueDecalage();
};

namespace {

QString Cachees(int n)
{
    QStringList parties;
    for (int i = 0; i < n; ++i)
        parties << QStringLiteral("lettre cachée");
    return parties.join(QStringLiteral(", "));
}

}  // namespace

void TestChampMot::texteLuEnEntierDeChaqueDecalage_data()
{
    QTest::addColumn<QString>("lecture");
    QTest::newRow("vide") << QString();
    QTest::newRow("aucun mot en jeu") << QStringLiteral("aucun mot en jeu");
    QTest::newRow("19 lettres cachées") << Cachees(19);
    QTest::newRow("un blanc") << QStringLiteral("lettre cachée, espace, A");
}

// Orca reads a line as the runs of attributes around each offset: a run that does not hold the offset
// asked for, or a line short of the text, cut the word's last character.
void TestChampMot::texteLuEnEntierDeChaqueDecalage()
{
    QFETCH(QString, lecture);
    TChampMot champ;
    champ.setText(QStringLiteral("\x95\x95"));
    champ.setLecture(lecture);
    QAccessibleInterface* acces = QAccessible::queryAccessibleInterface(&champ);
    QVERIFY(acces);
    QAccessibleTextInterface* texte = acces->textInterface();
    QVERIFY(texte);
    const int longueur = static_cast<int>(lecture.size());
    QCOMPARE(texte->characterCount(), longueur);
    QCOMPARE(texte->text(0, longueur), lecture);

    for (int decalage = 0; decalage <= longueur; ++decalage) {
        const QByteArray ou = QByteArray("au decalage ") + QByteArray::number(decalage);
        int debut = -1;
        int fin = -1;
        texte->attributes(decalage, &debut, &fin);
        QVERIFY2(debut == 0 && fin == longueur, ou + " attributs de " + QByteArray::number(debut) + " a "
                                                      + QByteArray::number(fin));

        debut = fin = -1;
        const QString ligne = texte->textAtOffset(decalage, QAccessible::LineBoundary, &debut, &fin);
        QVERIFY2(ligne == lecture && debut == 0 && fin == longueur,
                 ou + " ligne \"" + ligne.toUtf8() + "\" de " + QByteArray::number(debut) + " a "
                     + QByteArray::number(fin));

        if (decalage < longueur) {
            debut = fin = -1;
            const QString caractere = texte->textAtOffset(decalage, QAccessible::CharBoundary, &debut, &fin);
            QVERIFY2(caractere == lecture.mid(decalage, 1) && debut == decalage && fin == decalage + 1,
                     ou + " caractere \"" + caractere.toUtf8() + "\"");
        }
    }
}

QTEST_MAIN(TestChampMot)
#include "tst_champmot.moc"

// The player's series folder by the base-directory rules: which environment gives which folder, and
// none at all rather than one in the working folder or at the root of the file system.

#include "DossierJoueur.h"

#include <QTemporaryDir>
#include <QtTest>

#include <map>

namespace {
// Stands for a variable that is not set at all.
const QString kNonDefinie = QStringLiteral("<non définie>");
}  // namespace

class TestDossierJoueur : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void leDossierSuitLesReglesDuBureau_data();
    void leDossierSuitLesReglesDuBureau();
    void leJeuLitSonEnvironnementEtLeCompte();

private:
    // Two real homes: "<maison>" and "<autre>" in the table stand for them.
    QTemporaryDir m_maison;
    QTemporaryDir m_autre;
    // The table can hold fixed strings while the folders checked for existence are real:
    // "<maison>/x" becomes the first temporary path followed by "/x".
    QString Remplacer(QString texte) const
    {
        texte.replace(QStringLiteral("<maison>"), m_maison.path());
        texte.replace(QStringLiteral("<autre>"), m_autre.path());
        return texte;
    }
};

void TestDossierJoueur::initTestCase()
{
    // Rows expecting a folder under a home need that home to exist; "jamais-creee" stays uncreated
    // as the contrasting case.
    QVERIFY(m_maison.isValid() && m_autre.isValid());
}

void TestDossierJoueur::leDossierSuitLesReglesDuBureau_data()
{
    // The columns are XDG_DATA_HOME, HOME, the account's home and the expected folder, where an
    // empty folder means none.
    QTest::addColumn<QString>("donnees");
    QTest::addColumn<QString>("maison");
    QTest::addColumn<QString>("compte");
    QTest::addColumn<QString>("dossier");
    const QString series = QStringLiteral("/.local/share/jeu-du-pendu/series");
    QTest::newRow("XDG_DATA_HOME absolu") << "/donnees" << "<maison>" << "<autre>" << "/donnees/jeu-du-pendu/series";
    QTest::newRow("XDG_DATA_HOME absolu, sans maison") << "/donnees" << kNonDefinie << "" << "/donnees/jeu-du-pendu/series";
    // A relative or empty XDG_DATA_HOME is passed over, and HOME plus ".local/share" is used
    // instead.
    QTest::newRow("XDG_DATA_HOME relatif: ignore") << "donnees-relatives" << "<maison>" << "<autre>" << "<maison>" + series;
    QTest::newRow("XDG_DATA_HOME vide: ignore") << "" << "<maison>" << "<autre>" << "<maison>" + series;
    QTest::newRow("XDG_DATA_HOME non definie") << kNonDefinie << "<maison>" << "<autre>" << "<maison>" + series;
    QTest::newRow("HOME non definie: celle du compte") << kNonDefinie << kNonDefinie << "<autre>" << "<autre>" + series;
    QTest::newRow("HOME vide: celle du compte") << kNonDefinie << "" << "<autre>" << "<autre>" + series;
    // Both variables are relative here, so the account's home is used.
    QTest::newRow("HOME relative: celle du compte") << "relatif" << "maison" << "<autre>" << "<autre>" + series;
    QTest::newRow("ni HOME ni compte: aucun") << kNonDefinie << kNonDefinie << "" << "";
    QTest::newRow("maison du compte absente: aucun") << kNonDefinie << kNonDefinie << "<autre>/jamais-creee" << "";
    QTest::newRow("maison a la racine: aucun") << kNonDefinie << "/" << "<autre>" << "";
    // A home of "." and an account home of "/" both fail, so there is no folder at all.
    QTest::newRow("HOME relative et compte a la racine: aucun") << "" << "." << "/" << "";
}

void TestDossierJoueur::leDossierSuitLesReglesDuBureau()
{
    QFETCH(QString, donnees);
    QFETCH(QString, maison);
    QFETCH(QString, compte);
    QFETCH(QString, dossier);
    // An absent key stands for an unset variable, which lire reports as a null QString, unlike a
    // row's empty string.
    std::map<QByteArray, QString> environnement;
    if (donnees != kNonDefinie)
        environnement["XDG_DATA_HOME"] = Remplacer(donnees);
    if (maison != kNonDefinie)
        environnement["HOME"] = Remplacer(maison);
    const auto lire = [&](const char* nom) {
        const auto trouve = environnement.find(nom);
        return trouve == environnement.end() ? QString() : trouve->second;
    };
    QCOMPARE(DossierSeriesSelon(lire, [&] { return Remplacer(compte); }), Remplacer(dossier));
}

void TestDossierJoueur::leJeuLitSonEnvironnementEtLeCompte()
{
    const QByteArray donneesAvant = qgetenv("XDG_DATA_HOME");
    const QByteArray maisonAvant = qgetenv("HOME");
    // The relative value is ignored, so this first call goes by HOME.
    qputenv("XDG_DATA_HOME", "donnees-relatives");
    qputenv("HOME", QFile::encodeName(m_maison.path()));
    const QString parLaMaison = DossierSeriesJoueur();
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_autre.path()));
    const QString parLesDonnees = DossierSeriesJoueur();
    // Restoring before the checks matters because a failing QCOMPARE returns at once and would
    // otherwise leave the process environment changed.
    qputenv("XDG_DATA_HOME", donneesAvant);
    qputenv("HOME", maisonAvant);
    QCOMPARE(parLaMaison, m_maison.path() + QStringLiteral("/.local/share/jeu-du-pendu/series"));
    QCOMPARE(parLesDonnees, m_autre.path() + QStringLiteral("/jeu-du-pendu/series"));
}

// Only a core application object is created; no window is needed.
QTEST_GUILESS_MAIN(TestDossierJoueur)
#include "tst_dossierjoueur.moc"

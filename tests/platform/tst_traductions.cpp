// Qt's own texts in French once the translations are installed.

#include "Traductions.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include <memory>

class TestTraductions : public QObject {
    Q_OBJECT
private slots:
    void menuDuChampDeSaisieEnFrancais();
};

void TestTraductions::menuDuChampDeSaisieEnFrancais()
{
    // The set-up script installs them (qt6-translations-l10n).
    QVERIFY(QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_fr.qm")));
    QLineEdit champ;
    // A new menu is built on each call because its texts are set when it is created; the caller
    // owns it, hence the unique_ptr. section drops the shortcut shown after the tab.
    const auto entrees = [&champ] {
        const std::unique_ptr<QMenu> menu(champ.createStandardContextMenu());
        QStringList textes;
        for (const QAction* action : menu->actions())
            if (!action->isSeparator())
                textes << action->text().section(QLatin1Char('\t'), 0, 0);
        return textes;
    };
    // Checking the English text first shows that the later French texts come from the installation
    // and not from an environment that was already French.
    QVERIFY(entrees().contains(QStringLiteral("&Paste")));

    InstallerTraductionsFrancaises(*qApp);
    const QStringList francais = entrees();
    QVERIFY2(francais.contains(QStringLiteral("Co&ller")), qPrintable(francais.join(QLatin1Char('|'))));
    QVERIFY(francais.contains(QStringLiteral("Tout s\u00E9lectionner")));
    QVERIFY(!francais.contains(QStringLiteral("&Paste")));
}

QTEST_MAIN(TestTraductions)
#include "tst_traductions.moc"

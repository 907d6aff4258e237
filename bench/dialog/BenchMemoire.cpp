// A long evening through the game dialog, offscreen: a series of 1,200 words chosen in the picker,
// then 1,100 words played in a row, letters typed as key presses then Enter, every third word lost, the game's own message boxes answered once
// painted, each next word asked for with "Nouveau mot". The heap in use (the interface thread's) and
// the data segment (VmData: every thread's heap, a Wayland connection's reader among them) are sampled
// every ten words; after the first hundred their growth per word, the slope of a least-squares line,
// must stay under the goal; the resident size, which pages blur, is printed beside them. Prints the
// figures and "ok" or "not ok"; exits non-zero above the goal. memoire-x11.sh runs it again under X11,
// e2e_soiree_gnome on GNOME's Wayland session, where the dialog is declared modal as the game does it.

#include <malloc.h>
#include <unistd.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "FileListBox.h"
#include "ModaleGnome.h"
#include "Partie.h"
#include "Upend.h"

namespace {

constexpr int kMotsSerie = 1200;
constexpr int kMotsRodage = 100;  // caches and pools fill up during these
constexpr int kMotsMesures = 1000;
constexpr int kPas = 10;
constexpr double kCroissanceMax = 200;  // bytes a word

// Bytes the allocator has handed out and not had back: the main arena (the interface thread's) and
// the blocks large enough to be mapped on their own.
double TasEnUsage()
{
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd);
}

// The process's data segment, in kB.
double DonneesKio()
{
    double kio = 0;
    if (std::FILE* f = std::fopen("/proc/self/status", "r")) {
        char ligne[256];
        while (std::fgets(ligne, sizeof ligne, f) != nullptr)
            if (std::sscanf(ligne, "VmData: %lf", &kio) == 1)
                break;
        std::fclose(f);
    }
    return kio;
}

double RssKio()
{
    long pages = 0, resident = 0;
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1024.0;
}

// Least-squares slope of y over x.
double Pente(const std::vector<double>& x, const std::vector<double>& y)
{
    const double n = static_cast<double>(x.size());
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        sx += x[i];
        sy += y[i];
        sxx += x[i] * x[i];
        sxy += x[i] * y[i];
    }
    return (n * sxy - sx * sy) / (n * sxx - sx * sx);
}

// Words of 4 to 11 capitals, the same every run.
std::string Serie()
{
    std::string s;
    std::uint32_t x = 12345;
    for (int i = 0; i < kMotsSerie; ++i) {
        x = x * 1664525u + 1013904223u;
        for (int n = 4 + static_cast<int>(x >> 29); n > 0; --n) {
            x = x * 1664525u + 1013904223u;
            s.push_back(static_cast<char>('A' + (x >> 24) % 26));
        }
        s += "\r\n";
    }
    return s;
}

// A letter typed into the letter box, then Enter, as the player does it. Capitals, as with Caps Lock:
// a small letter is upper-cased by the box, which then forgets what it could undo.
void Proposer(QLineEdit& lettre, char c)
{
    const auto taper = [&](int touche, const QString& texte) {
        QKeyEvent appui(QEvent::KeyPress, touche, Qt::NoModifier, texte);
        QCoreApplication::sendEvent(&lettre, &appui);
        QKeyEvent relache(QEvent::KeyRelease, touche, Qt::NoModifier, texte);
        QCoreApplication::sendEvent(&lettre, &relache);
    };
    taper(c, QString(QChar(c)));
    taper(Qt::Key_Return, QStringLiteral("\r"));
}

// Answers each message box once its default button has been painted and the box has the focus, as a
// player answers a box they have seen: a box answered before it shows anything would skip what
// painting keeps, and one answered before the desktop gave it the focus what the desktop says then.
class Repondeur final : public QObject {
public:
    bool eventFilter(QObject* objet, QEvent* event) override
    {
        QMessageBox* boite = nullptr;
        if (event->type() == QEvent::Paint) {
            auto* bouton = qobject_cast<QPushButton*>(objet);
            boite = bouton ? qobject_cast<QMessageBox*>(bouton->window()) : nullptr;
            if (boite && bouton == boite->defaultButton())
                boite->setProperty("peinte", true);
        } else if (event->type() == QEvent::WindowActivate) {
            boite = qobject_cast<QMessageBox*>(objet);
        }
        if (boite && boite->property("peinte").toBool() && boite->isActiveWindow()
            && !boite->property("repondue").toBool()) {
            boite->setProperty("repondue", true);
            QTimer::singleShot(0, boite, [boite] { boite->defaultButton()->click(); });
        }
        return false;
    }
};

// Offscreen, each message box warns that the platform cannot pass size hints: a line a word would
// bury the figures.
void SansAvertissementDeTaille(QtMsgType type, const QMessageLogContext& contexte, const QString& message)
{
    if (type == QtWarningMsg && message.contains(QLatin1String("propagateSizeHints")))
        return;
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, contexte, message)));
}

}  // namespace

int main(int argc, char** argv)
{
    // The allocator grows the data segment with 128 kB to spare: one such step anywhere in a thousand
    // words reads as up to 200 bytes a word on its own. Grown by the page, it follows what is used.
    mallopt(M_TOP_PAD, 0);
    // Offscreen unless told otherwise (QT_QPA_PLATFORM=xcb under an X server measures that too).
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(SansAvertissementDeTaille);
    QApplication app(argc, argv);
    Repondeur repondeur;
    app.installEventFilter(&repondeur);

    const auto dossier = std::filesystem::temp_directory_path() / ("pendu-memoire-" + std::to_string(getpid()));
    std::filesystem::create_directories(dossier);
    std::ofstream(dossier / "Soiree.pdu", std::ios::binary) << Serie();

    TPendForm dialogue;
    dialogue.setDossierProgramme(QString::fromStdString(dossier.string()));
    dialogue.setDossierJoueur(QString());
    dialogue.setGraine(11);
    new ModaleGnome(dialogue);
    dialogue.show();
    QCoreApplication::processEvents();
    auto* fichiers = dialogue.findChild<TFileListBox*>(QStringLiteral("FileListBox1"));
    auto* lettre = dialogue.findChild<QLineEdit*>(QStringLiteral("edtLettre"));
    auto* nouveauMot = dialogue.findChild<QPushButton*>(QStringLiteral("btnNouveauMot"));
    fichiers->setCurrentRow(0);
    dialogue.FileListBox1Click();  // loads the series and draws the first word

    std::vector<double> mots, tas, donnees, rss;
    int joues = 0, echecs = 0;
    // One word a turn of the event loop, so that whatever is deleted later is deleted as in the game.
    std::function<void()> jouer = [&] {
        const pendu::Partie& partie = dialogue.PartieEnCours();
        if (!partie.EnCours()) {
            ++echecs;
            QCoreApplication::exit(2);
            return;
        }
        // Every third word lost: letters the word lacks, the gallows drawn up to the end.
        const bool perdre = joues % 3 == 2;
        const std::string mot(partie.MotATrouver);
        // A word of at most 11 letters lacks at least 15: enough misses to lose at any level.
        for (char c = 'A'; partie.EnCours() && c <= 'Z'; ++c)
            if ((mot.find(c) != std::string::npos) != perdre)
                Proposer(*lettre, c);
        ++joues;
        if (joues >= kMotsRodage && joues % kPas == 0) {
            mots.push_back(joues);
            tas.push_back(TasEnUsage());
            donnees.push_back(DonneesKio());
            rss.push_back(RssKio());
        }
        if (joues == kMotsRodage + kMotsMesures) {
            QCoreApplication::exit(0);
            return;
        }
        nouveauMot->click();
        QTimer::singleShot(0, &dialogue, jouer);
    };
    QTimer::singleShot(0, &dialogue, jouer);
    const int sortie = app.exec();
    dialogue.hide();
    std::filesystem::remove_all(dossier);
    if (sortie != 0 || echecs != 0 || mots.size() < 2) {
        std::printf("not ok: the game stopped after %d words\n", joues);
        return EXIT_FAILURE;
    }

    const double penteTas = Pente(mots, tas);
    const double penteDonnees = Pente(mots, donnees) * 1024.0;
    const double penteRss = Pente(mots, rss) * 1024.0;
    std::printf("%d words played, measured over words %d to %d; windows declared modal to GNOME's compositor: %s\n",
                joues, kMotsRodage, joues, ModaleGnome::Offerte() ? "yes" : "no");
    std::printf("  heap in use  %9.1f kB -> %9.1f kB   growth %7.1f bytes a word\n", tas.front() / 1024,
                tas.back() / 1024, penteTas);
    std::printf("  data (VmData)%9.1f kB -> %9.1f kB   growth %7.1f bytes a word\n", donnees.front(),
                donnees.back(), penteDonnees);
    std::printf("  resident     %9.1f kB -> %9.1f kB   growth %7.1f bytes a word\n", rss.front(), rss.back(),
                penteRss);
    const bool ok = penteTas < kCroissanceMax && penteDonnees < kCroissanceMax;
    std::printf("%s - heap growth %.1f, data growth %.1f bytes a word (goal < %.0f)\n", ok ? "ok" : "not ok", penteTas,
                penteDonnees, kCroissanceMax);
    return ok ? EXIT_SUCCESS : EXIT_FAILURE;
}

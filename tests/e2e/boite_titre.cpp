// One of the game's message boxes over a game window, with first, alone, a wide window of the same
// title, so that screen pictures show the title whole as the desktop draws it and then the box. The
// game window is dark, for the box to stand out from it. Steps, each announced on standard output
// and left at the next line read on standard input:
//   "reference <r> <g> <b>"  the wide window is shown, alone; Qt's title bar has that colour;
//   "sans"       it is gone, and nothing is shown;
//   "jeu"        the game window is shown;
//   "boite <w>"  the box is shown over it, <w> pixels wide; the next line answers it, and the
//                program ends.
// Usage: boite_titre avertissement|information|confirmation|erreur

#include "Plateforme.h"

#include <QAbstractButton>
#include <QApplication>
#include <QIcon>
#include <QMessageBox>
#include <QPalette>
#include <QPixmap>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

void Dire(const QByteArray& ligne)
{
    std::printf("%s\n", ligne.constData());
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    const QList<QPair<const char*, Plateforme::TypeMessage>> types{
        {"avertissement", Plateforme::TypeMessage::Avertissement},
        {"information", Plateforme::TypeMessage::Information},
        {"confirmation", Plateforme::TypeMessage::Confirmation},
        {"erreur", Plateforme::TypeMessage::Erreur}};
    auto type = Plateforme::TypeMessage::Information;
    for (const auto& [nom, valeur] : types)
        if (argc > 1 && std::strcmp(argv[1], nom) == 0)
            type = valeur;
    // The game's windows carry an icon, which takes room in Qt's own title bar.
    QPixmap icone(32, 32);
    icone.fill(Qt::darkRed);
    QApplication::setWindowIcon(QIcon(icone));

    QWidget jeu;
    jeu.setWindowTitle(QStringLiteral("Jeu du pendu"));
    jeu.resize(400, 300);
    QPalette sombre = jeu.palette();
    sombre.setColor(QPalette::Window, QColor(32, 48, 64));
    jeu.setPalette(sombre);
    jeu.setAutoFillBackground(true);
    QWidget reference;
    reference.setWindowTitle(PlateformeQt::Titre(type));
    reference.resize(640, 60);
    reference.show();

    int etape = 0;
    QPointer<QMessageBox> boite;
    QTimer guet;
    guet.setInterval(50);
    const auto exposee = [](QWidget& w) { return w.windowHandle() != nullptr && w.windowHandle()->isExposed(); };
    QObject::connect(&guet, &QTimer::timeout, [&] {
        if (etape == 0 && exposee(reference)) {
            etape = 1;
            guet.stop();
            // The colour of Qt's title bar, where the compositor leaves it to Qt.
            const QColor barre = QPalette().color(QPalette::Active, QPalette::Window);
            Dire(QStringLiteral("reference %1 %2 %3").arg(barre.red()).arg(barre.green()).arg(barre.blue()).toLatin1());
        } else if (etape == 3 && exposee(jeu)) {
            etape = 4;
            guet.stop();
            Dire("jeu");
        } else if (etape == 5) {
            boite = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!boite.isNull() && exposee(*boite)) {
                etape = 6;
                guet.stop();
                Dire("boite " + QByteArray::number(boite->width()));
            }
        }
    });
    guet.start();

    QSocketNotifier entree(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&entree, &QSocketNotifier::activated, [&] {
        char ligne[64];
        if (::read(STDIN_FILENO, ligne, sizeof ligne) <= 0) {
            entree.setEnabled(false);
            return;
        }
        if (etape == 1) {
            reference.hide();
            QTimer::singleShot(300, [&] {
                Dire("sans");
                etape = 2;
            });
        } else if (etape == 2) {
            etape = 3;
            jeu.show();
            guet.start();
        } else if (etape == 4) {
            etape = 5;
            guet.start();
            QTimer::singleShot(0, [&] {
                PlateformeQt plateforme;
                plateforme.MessageBox(&jeu, type, QStringLiteral("BRAVO !"));
                application.quit();
            });
        } else if (etape == 6 && !boite.isNull()) {
            boite->buttons().constFirst()->click();
        }
    });
    QTimer::singleShot(60000, &application, [] {
        Dire("trop long");
        std::exit(1);
    });
    return application.exec();
}

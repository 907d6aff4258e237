// A game window and its modal box, the box then minimised as a window decoration's minimise button
// does it: Qt's own decoration (on Wayland) asks the box's window for the minimised state
// ("decoration"), a program asks the widget ("widget"). Prints "reduite" once the request is made,
// "revenue" when the box is shown anew (on Wayland the client's idea of the state says nothing: the
// compositor keeps its own), then answers the box and exits 0; exits 1 if the box is not shown again
// within 10 s.
// Usage: boite_reduite decoration|widget

#include "Plateforme.h"

#include <QApplication>
#include <QEvent>
#include <QAbstractButton>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <cstring>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    const bool parDecoration = argc > 1 && std::strcmp(argv[1], "decoration") == 0;
    QWidget jeu;
    jeu.setWindowTitle(QStringLiteral("Jeu du pendu"));
    jeu.resize(400, 300);
    jeu.show();

    QPointer<QMessageBox> boite;
    bool reduite = false;
    bool remontree = false;
    // Watches the box's Show events once it is minimised.
    class Guetteur final : public QObject {
    public:
        explicit Guetteur(bool& drapeau) : m_drapeau(drapeau) {}
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Show)
                m_drapeau = true;
            return false;
        }
    private:
        bool& m_drapeau;
    } guetteur(remontree);
    QTimer guet;
    guet.setInterval(50);
    QObject::connect(&guet, &QTimer::timeout, [&] {
        if (boite.isNull()) {
            boite = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            return;
        }
        QWindow* fenetre = boite->windowHandle();
        if (fenetre == nullptr || !fenetre->isExposed())
            return;
        if (!reduite) {
            reduite = true;
            boite->installEventFilter(&guetteur);
            if (parDecoration)
                fenetre->setWindowState(Qt::WindowMinimized);
            else
                boite->showMinimized();
            std::printf("reduite\n");
            std::fflush(stdout);
        } else if (remontree) {
            std::printf("revenue\n");
            std::fflush(stdout);
            boite->button(QMessageBox::Yes)->click();
        }
    });
    guet.start();
    QTimer::singleShot(10000, &application, [] {
        std::printf("la boite reste hors de vue\n");
        std::exit(1);
    });

    PlateformeQt plateforme;
    const auto reponse = plateforme.MessageBox(&jeu, Plateforme::TypeMessage::Confirmation,
                                               QStringLiteral("Voulez-vous vraiment quitter le jeu"));
    return reponse == Plateforme::Reponse::Oui ? 0 : 1;
}

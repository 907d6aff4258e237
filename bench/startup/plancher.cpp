// The floor the game's start-up is measured against: a bare Qt Widgets program that shows one
// frameless 629 x 356 dialog holding about twenty ordinary widgets.

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QDialog dialogue(nullptr, Qt::Dialog | Qt::FramelessWindowHint);
    dialogue.setWindowTitle(QStringLiteral("Plancher"));
    dialogue.setFixedSize(629, 356);
    for (int i = 0; i < 6; ++i)
        (new QLabel(QStringLiteral("Étiquette %1").arg(i), &dialogue))->setGeometry(10, 10 + 30 * i, 150, 24);
    for (int i = 0; i < 4; ++i)
        (new QLineEdit(&dialogue))->setGeometry(170, 10 + 30 * i, 120, 24);
    for (int i = 0; i < 6; ++i)
        (new QPushButton(QStringLiteral("Bouton %1").arg(i), &dialogue))->setGeometry(300 + 105 * (i % 3), 300 - 40 * (i / 3), 100, 30);
    auto* liste = new QListWidget(&dialogue);
    liste->setGeometry(320, 20, 280, 180);
    for (int i = 0; i < 6; ++i)
        liste->addItem(QStringLiteral("Série %1.pdu").arg(i));
    for (int i = 0; i < 3; ++i)
        (new QLabel(&dialogue))->setGeometry(10 + 40 * i, 250, 30, 30);
    return dialogue.exec();
}

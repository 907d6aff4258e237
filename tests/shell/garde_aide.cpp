// Helper process for the guard's tests: waits for "go" on stdin, runs the guard under the title
// given as argument (with the word series given after it, if any), prints "premiere" or "autre",
// then holds the marker until killed or until stdin closes (a first instance) or ends at once (a
// later instance).

#include "OnlyOne.h"

#include <QApplication>
#include <QFile>
#include <QSocketNotifier>

#include <cstdio>
#include <iostream>
#include <string>
#include <unistd.h>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    QApplication::setApplicationDisplayName(QString::fromLocal8Bit(argv[1]));
    if (argc >= 3)
        TOnlyOne::setSerieAPasser(QFile::decodeName(argv[2]));
    std::cout << "pret" << std::endl;
    std::string ligne;
    if (!std::getline(std::cin, ligne) || ligne != "go")
        return 3;

    TOnlyOne garde(nullptr);
    std::cout << (garde.AutreInstance() ? "autre" : "premiere") << std::endl;
    if (garde.AutreInstance())
        return 0;
    QSocketNotifier entree(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&entree, &QSocketNotifier::activated, &app, [&] {
        char c;
        if (::read(STDIN_FILENO, &c, 1) <= 0)
            QCoreApplication::quit();
    });
    return app.exec();
}

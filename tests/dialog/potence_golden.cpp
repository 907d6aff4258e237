// Rewrites the golden picture of the complete gallows drawing. Run on purpose only:
//   cmake --build <build dir> --target regen-gallows-golden
#include "DessinPotence.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: potence_golden <potence.png>\n");
        return 2;
    }
    dessin::Surface surface;
    surface.MontrerTout();
    const QImage image = surface.Rendu().copy(dessin::kCadreDessin);
    if (!image.save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "potence_golden: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}

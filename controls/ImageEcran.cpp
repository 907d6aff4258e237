#include "ImageEcran.h"

#include <QFileInfo>
#include <QPixmap>
#include <QString>

QPixmap ImageEcran(const QString& chemin, double rapportEcran)
{
    // At 1.5 the fine picture brought down by Qt beats the plain one brought up.
    if (rapportEcran > 1.0) {
        const QFileInfo fichier(chemin);
        const QString fine = fichier.path() + QLatin1Char('/') + fichier.completeBaseName() + QStringLiteral("@2x.")
            + fichier.suffix();
        QPixmap image(fine);
        if (!image.isNull()) {
            image.setDevicePixelRatio(2.0);
            return image;
        }
    }
    QPixmap image(chemin);
    image.setDevicePixelRatio(1.0);
    return image;
}

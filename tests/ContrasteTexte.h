#pragma once
// The WCAG contrast of a text with what lies behind it, read from a picture of the screen or of a
// widget: the ground is the rectangle's most frequent colour, the text the colour that stands out
// most from it among those covering at least a few pixels (antialiasing leaves stray ones).

#include <QHash>
#include <QImage>
#include <QRect>

#include <algorithm>
#include <cmath>

namespace contraste {

inline double Lineaire(int composante)
{
    const double c = composante / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

inline double Ratio(QRgb a, QRgb b)
{
    const auto luminance = [](QRgb c) {
        return 0.2126 * Lineaire(qRed(c)) + 0.7152 * Lineaire(qGreen(c)) + 0.0722 * Lineaire(qBlue(c));
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

struct Mesure {
    double ratio = 1.0;
    QRgb texte = 0, fond = 0;
};

inline Mesure Mesurer(const QImage& image, const QRect& zone)
{
    constexpr int kPixelsTexte = 3;
    QHash<QRgb, int> nombres;
    for (int y = zone.top(); y <= zone.bottom(); ++y)
        for (int x = zone.left(); x <= zone.right(); ++x)
            ++nombres[image.pixel(x, y)];
    Mesure m;
    int plus = 0;
    for (auto it = nombres.cbegin(); it != nombres.cend(); ++it)
        if (it.value() > plus) {
            plus = it.value();
            m.fond = it.key();
        }
    m.texte = m.fond;
    for (auto it = nombres.cbegin(); it != nombres.cend(); ++it)
        if (it.value() >= kPixelsTexte && Ratio(it.key(), m.fond) > m.ratio) {
            m.ratio = Ratio(it.key(), m.fond);
            m.texte = it.key();
        }
    return m;
}

}  // namespace contraste

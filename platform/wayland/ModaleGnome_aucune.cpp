#include "ModaleGnome.h"

#include <QWidget>

// Built without GNOME's shell protocol: nothing to declare.

ModaleGnome::ModaleGnome(QWidget& fenetre)
    : QObject(&fenetre)
{
}

bool ModaleGnome::Offerte()
{
    return false;
}

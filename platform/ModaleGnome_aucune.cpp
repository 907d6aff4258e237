#include "ModaleGnome.h"

#include <QWidget>

// Built without GNOME's shell protocol: nothing to declare.

ModaleGnome::ModaleGnome(QWidget& fenetre)
    : QObject(&fenetre)
{
}

ModaleGnome::~ModaleGnome() = default;

bool ModaleGnome::Offerte()
{
    return false;
}

bool ModaleGnome::eventFilter(QObject*, QEvent*)
{
    return false;
}

void ModaleGnome::Suivre(QWindow*) {}
void ModaleGnome::Declarer() {}
void ModaleGnome::Oublier() {}

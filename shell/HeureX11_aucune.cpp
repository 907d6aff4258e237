#include "HeureX11.h"

void RafraichirHeureX11(QWidget&) {}

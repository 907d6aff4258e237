#pragma once
// The game's pictures for the screen they are shown on: where a picture has a version twice as fine
// ("name@2x.ext" beside "name.ext"), a screen finer than 1 takes that one, marked with its ratio so
// that Qt draws it at the picture's own size.

class QPixmap;
class QString;

QPixmap ImageEcran(const QString& chemin, double rapportEcran);

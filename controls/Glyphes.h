#pragma once
// Small pictures of our own for the platform's stock glyphs, drawn for a screen at the given scale
// (the same drawing on a grid that many times finer, at the same size on screen).

class QPixmap;

QPixmap GlypheFermer(bool actif, int echelle = 1);  // 18 x 18 open door of the close button; greyed when not active
QPixmap GlypheFichier(int echelle = 1);             // 16 x 15 blank page with a folded corner

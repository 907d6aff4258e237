#pragma once
// Small pictures of our own for the platform's stock glyphs.

class QPixmap;

QPixmap GlypheFermer(bool actif);  // 18 x 18 open door of the close button; greyed when not active
QPixmap GlypheFichier();           // 16 x 15 blank page with a folded corner

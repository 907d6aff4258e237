#pragma once
// The letter box's keys: which ones type, which ones are refused with a beep before they reach the
// box, and which one confirms the letter.

class QKeyEvent;

enum class ToucheLettre {
    Laisser,    // goes on to the box (typing, editing, focus moves)
    Refuser,    // swallowed, with a beep
    Confirmer,  // Enter: the letter is proposed
};

ToucheLettre FiltrerToucheLettre(const QKeyEvent& touche);

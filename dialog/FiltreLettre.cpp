/*
 * Sorts a key pressed in the letter box into one of three outcomes. Tab keys pass. Enter confirms.
 * Control codes, editing shortcuts and Alt keys that would type text are refused. Any other key
 * with text passes only if every character of it exists in Windows-1252 at or above the first
 * typable code.
 */
#include "FiltreLettre.h"

#include <QKeyEvent>
#include <QKeySequence>

#include <optional>

#include "Cp1252.h"
#include "Texte8.h"

ToucheLettre FiltrerToucheLettre(const QKeyEvent& touche)
{
    const int cle = touche.key();
    // Focus moves are not typing.
    if (cle == Qt::Key_Tab || cle == Qt::Key_Backtab)
        return ToucheLettre::Laisser;

    const Qt::KeyboardModifiers mods = touche.modifiers();
    // Ctrl and Alt held together count as neither, so such a combination falls through to the text
    // test below.
    const bool ctrl = mods.testFlag(Qt::ControlModifier) && !mods.testFlag(Qt::AltModifier);
    const bool alt = mods.testFlag(Qt::AltModifier) && !mods.testFlag(Qt::ControlModifier);
    static constexpr QKeySequence::StandardKey kEdition[] = {
        QKeySequence::Paste, QKeySequence::Cut,  QKeySequence::Copy,
        QKeySequence::Undo,  QKeySequence::Redo, QKeySequence::SelectAll,
    };
    const bool entree = cle == Qt::Key_Return || cle == Qt::Key_Enter;
    // Escape types code 27 and Ctrl+Enter code 10, whatever text the platform gives with them.
    bool refusee = cle == Qt::Key_Escape || (ctrl && entree) || (ctrl && cle >= Qt::Key_At && cle <= Qt::Key_Underscore)
        || (alt && !touche.text().isEmpty());
    for (const QKeySequence::StandardKey sequence : kEdition)
        refusee = refusee || touche.matches(sequence);
    if (refusee)
        return ToucheLettre::Refuser;

    if (entree)
        return ToucheLettre::Confirmer;
    const QString texte = touche.text();
    // Backspace may carry a control character as its text; it is let through here so that the byte
    // test below cannot refuse it.
    if (texte.isEmpty() || cle == Qt::Key_Backspace)
        return ToucheLettre::Laisser;
    const std::optional<pendu::Texte> octets = DepuisQString(texte);
    bool accepte = octets.has_value() && !octets->empty();
    if (accepte)
        for (const char octet : *octets)
            accepte = accepte && static_cast<unsigned char>(octet) >= pendu::kPremierCodeTapable;
    return accepte ? ToucheLettre::Laisser : ToucheLettre::Refuser;
}

#pragma once
// A file the player hands the game (dropped on the dialog) becomes a series of his own: copied into
// his series folder under a name of its own, never in place of a file that is there.

#include <QString>

#include <variant>

#include "Cp1252.h"

// The name of the copy of `nomDepose` in the player's folder, try `essai` (from 1): the name with
// ".pdu" for its extension (".pdu" kept, another one replaced, one added where there is none), and
// from the second try on, " (2)", " (3)"… before it. Leading dots go (the list hides such files).
QString NomDeCopie(const QString& nomDepose, int essai);

// Copies the series file at `source` into the folder `dossier` under the first free name of
// NomDeCopie. The source is opened as the picker opens a series (a regular file only, of at most
// the series size limit); nothing is written unless it can be read whole, and a copy that cannot be
// written whole is taken away again. Gives the copy's path, or the message to show.
std::variant<QString, pendu::Texte> CopierSerie(const QString& source, const QString& dossier);

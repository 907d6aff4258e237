#pragma once
// What the command line asks of the game: a word series to play ("jeu-du-pendu FILE", as a file
// manager or the desktop entry's %f hands it over).

#include <QString>
#include <QStringList>

#include <optional>

// The series file named by the arguments (the program's name first, Qt's own options already taken
// out), made absolute from `dossierCourant`; nothing when none is named. A "file:" address stands for
// its local file; any other argument beginning with '-' is left aside, and "--" ends the options. Only
// the first file counts: the desktop starts the game once per file.
std::optional<QString> SerieDeLaLigneDeCommande(const QStringList& arguments, const QString& dossierCourant);

#pragma once
// The player's own word-series folder, beside the program's one: series added there need no
// administrator rights.

#include <QString>

#include <functional>

// Reads one environment variable; empty when unset.
using LireVariable = std::function<QString(const char* nom)>;

// The folder by the base-directory rules: "$XDG_DATA_HOME/jeu-du-pendu/series" when that variable
// holds an absolute path, else "<home>/.local/share/jeu-du-pendu/series". The home is $HOME when it is
// absolute, else the account's (maisonDuCompte); it must be an existing folder other than the root.
// Empty when there is no usable home: then no folder is made.
QString DossierSeriesSelon(const LireVariable& lire, const std::function<QString()>& maisonDuCompte);

// The folder for this process: by the rules above on Unix (the account's home from the account
// database), %LOCALAPPDATA%\jeu-du-pendu\series on Windows; empty when there is none.
QString DossierSeriesJoueur();

// Creates the folder when it is missing, readable by its owner only. Leaves an existing one as it is.
// Returns whether the folder now exists.
bool CreerDossierSeries(const QString& dossier);

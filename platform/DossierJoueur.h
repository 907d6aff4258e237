#pragma once
// The player's own word-series folder, beside the program's one: series added there need no
// administrator rights.

#include <QString>

// "<per-user data folder>/jeu-du-pendu/series" ($XDG_DATA_HOME on Linux), or empty when the system
// gives no per-user data folder.
QString DossierSeriesJoueur();

// Creates the folder when it is missing, readable by its owner only. Leaves an existing one as it is.
// Returns whether the folder now exists.
bool CreerDossierSeries(const QString& dossier);

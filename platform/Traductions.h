#pragma once
// Qt's own texts (context menus, standard buttons) in French, where the translations are installed.

class QCoreApplication;

void InstallerTraductionsFrancaises(QCoreApplication& app);

#pragma once
// A path Qt names, in the system's own bytes: what the series opener (pendu::OuvrirSerie) takes.

#include <filesystem>

class QString;

std::filesystem::path CheminSysteme(const QString& chemin);

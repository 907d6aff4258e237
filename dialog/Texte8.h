#pragma once
// The game's Windows-1252 texts at the edge where Qt shows or reads them.

#include <QString>

#include <optional>
#include <string_view>

#include "Cp1252.h"

QString VersQString(std::string_view texte);
// Nothing when the text holds a character that Windows-1252 lacks.
std::optional<pendu::Texte> DepuisQString(const QString& texte);

#pragma once
// The caption is stored scrambled: each byte's bits are rotated by an amount drawn from a key.

#include <cstdint>
#include <string_view>

#include "Cp1252.h"

unsigned char RotOctet(unsigned char octet, std::int32_t pas);
pendu::Texte BrouilleTexte(std::string_view texte, std::string_view cle, bool sens);
pendu::Texte DebrouilleTexte(std::string_view cle, std::string_view texte);

// The dialog's caption: key and scrambled literal, made by tools/brouiller_titre.
extern const char kCleTitre[];
extern const char kTitreBrouille[];
pendu::Texte TitreDialogue();  // DebrouilleTexte(kCleTitre, kTitreBrouille)

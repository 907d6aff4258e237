/*
 * Decides what the letter box accepts. An empty box passes. Text that converts to exactly one
 * Windows-1252 byte, at or above the first typable code, is rewritten upper-cased in place. fixup
 * clears anything validate refuses.
 */
#include "ValidateurLettre.h"

#include "Texte8.h"

QValidator::State ValidateurLettre::validate(QString& texte, int& position) const
{
    if (texte.isEmpty())
        return Acceptable;
    const std::optional<pendu::Texte> octets = DepuisQString(texte);
    if (!octets || octets->size() != 1 || static_cast<unsigned char>(octets->front()) < pendu::kPremierCodeTapable)
        return Invalid;
    texte = VersQString(pendu::Majuscules(*octets));
    position = std::min(position, static_cast<int>(texte.size()));
    return Acceptable;
}

void ValidateurLettre::fixup(QString& texte) const
{
    int position = 0;
    if (validate(texte, position) == Invalid)
        texte.clear();
}

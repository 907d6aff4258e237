#pragma once
// The entries of the chosen series not drawn yet, in file order (the dialog's hidden list ListBox1).

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "Cp1252.h"
#include "LecteurSerie.h"

namespace pendu {

class ListeMots {
public:
    int Nombre() const;
    // The entry, without a copy; valid until the list is replaced. 0 <= index < Nombre(), else
    // std::out_of_range.
    std::string_view Vue(int index) const;
    void Retirer(int index);  // 0 <= index < Nombre(), else std::out_of_range

    // Replaces every entry by the ones the series rules play (LecteurSerie.h). On failure the list is
    // left as it was and the result is the message to show: MessageTropGros over kTailleMaxSerie
    // bytes, else MessageOuvertureImpossible.
    std::optional<Texte> Charger(const std::filesystem::path& chemin, const OuvreurSerie& ouvrir = OuvrirSerie);

private:
    EntreesSerie m_entrees;  // every entry of the file; debuts holds those not drawn yet
    void Verifier(int index) const;
};

// Texts of the errors that Charger gives for this path: a file that cannot be read, and one over
// kTailleMaxSerie bytes.
Texte MessageOuvertureImpossible(const std::filesystem::path& chemin);
Texte MessageTropGros(const std::filesystem::path& chemin);

// The series name shown to the player: the file name without its last extension ("a.b.pdu" -> "a.b").
std::string NomSerie(std::string_view nomFichier);

}  // namespace pendu

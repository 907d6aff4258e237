#pragma once
// Reads a series file piece by piece and keeps only its playable entries: whatever the file, memory
// holds one piece of it and what the game can play, never the file whole.

#include <cstddef>
#include <memory>
#include <span>
#include <string_view>

#include "DetecteurEncodage.h"
#include "PaquetEntrees.h"

namespace pendu {

// A playable entry of more bytes than this (blanks make it so) is kept with its blanks folded:
// leading ones dropped, each run made one. NettoyerEspaces gives the same word, and no line of a
// series then needs more memory than its word.
inline constexpr std::size_t kLongueurMaxEntree = 254;

// The longest word played. The word field scrolls, so any length can be read; this bound only lets
// a folded line and its last blank wait for the reader's next piece in kLongueurMaxEntree bytes.
inline constexpr std::size_t kLongueurMaxMot = kLongueurMaxEntree - 1;

// Whether the draw can play this entry: once upper-cased and cleaned of blanks (NettoyerEspaces) it
// holds 1 to kLongueurMaxMot characters, each of them one the letter box can hold (Tapable).
bool EntreeJouable(std::string_view entree);

class LecteurSerie {
public:
    static constexpr std::size_t kMorceau = std::size_t{256} << 10;

    // capacite: about the bytes of the file, so that the entries kept need no copy as they grow.
    explicit LecteurSerie(Encodage encodage, std::size_t capacite = 0);
    // Read as UTF-8: whether the content so far (up to a NUL) is not well-formed UTF-8, so that the
    // file is in fact Windows-1252.
    bool MalForme() const { return m_malForme; }

    // Where the file's next bytes go: read up to Place().size() of them there, then call Ecrit.
    std::span<char> Place();
    // False once a NUL has ended the content: the rest of the file counts for nothing.
    bool Ecrit(std::size_t octets);
    // Ecrit of a copy of these bytes, whatever their number.
    bool Ajouter(std::string_view octets);
    // The playable entries, in file order, after the last bytes given.
    PaquetEntrees Terminer();

private:
    Encodage m_encodage;
    std::unique_ptr<char[]> m_tampon;
    std::size_t m_ligne = 0;    // the start of the line not ended yet, at the start of the buffer
    std::size_t m_attente = 0;  // then the bytes of a character not whole yet, not decoded
    bool m_marque = true;       // a byte-order mark may still be ahead
    bool m_fini = false;
    bool m_pliee = false;
    bool m_malForme = false;       // that line was folded: it is kept folded
    PaquetEntrees m_entrees;
    bool Traiter(std::size_t octets, bool fin);
};

}  // namespace pendu

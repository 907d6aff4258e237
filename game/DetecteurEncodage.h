#pragma once
// Which encoding a series file is in, from its bytes given in order in pieces of any size, so that a
// file need never be held whole: a UTF-16 byte-order mark (little- or big-endian); UTF-8 for its
// byte-order mark, or for well-formed UTF-8 holding at least one multi-byte sequence before the first
// NUL; else Windows-1252.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pendu {

enum class Encodage { Windows1252, Utf8, Utf16Petit, Utf16Gros };

class DetecteurEncodage {
public:
    // False once the encoding is known: the bytes after these cannot change it.
    bool Ajouter(std::string_view morceau);
    // The encoding of all the bytes given.
    Encodage Terminer();

private:
    std::string m_debut;  // the first bytes, for a byte-order mark
    std::optional<Encodage> m_resultat;
    std::uint8_t m_etat = 0;  // of the UTF-8 check; 0 between characters
    bool m_haut = false;  // a byte of 0x80 or more came before the content's end
    void Verifier(std::string_view octets);
    bool VerifierMarque(bool fin);
};

}  // namespace pendu

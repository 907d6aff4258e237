#include "DetecteurEncodage.h"

#include <algorithm>
#include <cstring>

#include "Cp1252.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace pendu {

namespace {

constexpr std::string_view kBom8 = "\xEF\xBB\xBF";

// The states of the UTF-8 check (the table of well-formed byte sequences of the Unicode standard):
// how many continuation bytes are still due, and the range the next one must lie in.
enum Etat : std::uint8_t { kEntre, kReste1, kReste2, kReste3, kApresE0, kApresED, kApresF0, kApresF4, kRejet };

// The state after byte o in state e.
Etat Suivant(Etat e, unsigned char o) {
    const auto dans = [o](unsigned bas, unsigned haut) { return o >= bas && o <= haut; };
    switch (e) {
        case kEntre:
            if (o < 0x80) return kEntre;
            if (dans(0xC2, 0xDF)) return kReste1;
            if (o == 0xE0) return kApresE0;
            if (o == 0xED) return kApresED;
            if (dans(0xE1, 0xEF)) return kReste2;
            if (o == 0xF0) return kApresF0;
            if (dans(0xF1, 0xF3)) return kReste3;
            if (o == 0xF4) return kApresF4;
            return kRejet;
        case kReste1: return dans(0x80, 0xBF) ? kEntre : kRejet;
        case kReste2: return dans(0x80, 0xBF) ? kReste1 : kRejet;
        case kReste3: return dans(0x80, 0xBF) ? kReste2 : kRejet;
        case kApresE0: return dans(0xA0, 0xBF) ? kReste1 : kRejet;
        case kApresED: return dans(0x80, 0x9F) ? kReste1 : kRejet;
        case kApresF0: return dans(0x90, 0xBF) ? kReste2 : kRejet;
        case kApresF4: return dans(0x80, 0x8F) ? kReste2 : kRejet;
        case kRejet: break;
    }
    return kRejet;
}

// Whether every byte is below 0x80.
bool EstAscii(std::string_view s) {
    std::size_t i = 0;
#if defined(__SSE2__)
    for (; i + 16 <= s.size(); i += 16) {
        if (_mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s.data() + i))) != 0) return false;
    }
#endif
    for (; i < s.size(); ++i) {
        if (static_cast<unsigned char>(s[i]) >= 0x80) return false;
    }
    return true;
}

}  // namespace

bool DetecteurEncodage::Ajouter(std::string_view morceau) {
    if (m_resultat) return false;
    if (m_debut.size() < kBom8.size()) {
        const std::size_t pris = std::min(kBom8.size() - m_debut.size(), morceau.size());
        m_debut.append(morceau.substr(0, pris));
        morceau.remove_prefix(pris);
        if (m_debut.size() < kBom8.size() || VerifierMarque(false) || m_resultat) return !m_resultat;
    }
    Verifier(morceau);
    return !m_resultat;
}

Encodage DetecteurEncodage::Terminer() {
    if (!m_resultat && m_debut.size() < kBom8.size()) VerifierMarque(true);
    if (!m_resultat) m_resultat = m_etat == kEntre && m_haut ? Encodage::Utf8 : Encodage::Windows1252;
    return *m_resultat;
}

// Looks at the first bytes once: gives whether they were a byte-order mark; if not, checks them as UTF-8.
bool DetecteurEncodage::VerifierMarque(bool fin) {
    if (m_debut.starts_with("\xFF\xFE")) m_resultat = Encodage::Utf16Petit;
    else if (m_debut.starts_with("\xFE\xFF")) m_resultat = Encodage::Utf16Gros;
    else if (m_debut == kBom8) m_resultat = Encodage::Utf8;
    if (m_resultat) return true;
    if (fin || m_debut.size() == kBom8.size()) Verifier(m_debut);
    return false;
}

void DetecteurEncodage::Verifier(std::string_view octets) {
    auto etat = static_cast<Etat>(m_etat);
    // First the end of a character begun in the piece before.
    std::size_t i = 0;
    for (; etat != kEntre && i < octets.size(); ++i) {
        etat = Suivant(etat, static_cast<unsigned char>(octets[i]));
        if (etat == kRejet) {
            m_resultat = Encodage::Windows1252;
            return;
        }
    }
    // Then whole characters, all at once: the well-formed start, where a NUL would end the content.
    const std::string_view reste = octets.substr(i);
    const std::size_t valide = PrefixeUtf8(reste);
    const void* nul = std::memchr(reste.data(), 0, valide);
    const std::size_t avant = nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - reste.data()) : valide;
    m_haut = m_haut || !EstAscii(reste.substr(0, avant));
    if (nul) {
        m_resultat = m_haut ? Encodage::Utf8 : Encodage::Windows1252;
        return;
    }
    // Then what stopped the start: a byte UTF-8 never has there, or a character the next piece ends.
    for (std::size_t k = valide; k < reste.size(); ++k) {
        const auto o = static_cast<unsigned char>(reste[k]);
        m_haut = m_haut || o >= 0x80;
        etat = Suivant(etat, o);
        if (etat == kRejet || (o == 0 && etat == kEntre)) {
            m_resultat = etat == kRejet || !m_haut ? Encodage::Windows1252 : Encodage::Utf8;
            return;
        }
    }
    m_etat = etat;
}

}  // namespace pendu

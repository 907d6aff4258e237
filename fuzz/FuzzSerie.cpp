// Any bytes as a series file: no crash, and the same entries as a plain reference that reads the
// file one byte at a time, written apart from the game's own reader and decoders. The reader takes
// the file in pieces of 64 bytes to 4 KiB, their size drawn from the input, so that every input
// spans several pieces.

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Cp1252.h"
#include "LecteurSerie.h"
#include "ListeMots.h"
#include "ReferenceSerie.h"

namespace {

using pendu::Texte;
using Lignes = std::vector<Texte>;

constexpr std::size_t kTailleMax = 64 * 1024;
// Stands for whatever Windows-1252 cannot hold: a code point with no byte, a surrogate, a
// malformed UTF-8 byte, or an odd last byte in UTF-16.
constexpr char kSub = '\x1A';

// Aborting makes the fuzzer record the input as a crash, with the broken property named on stderr.
void Exiger(bool condition, const char* quoi) {
    if (!condition) {
        std::fprintf(stderr, "broken: %s\n", quoi);
        std::abort();
    }
}

// ---- The reference --------------------------------------------------------------------------

// The byte of each code point that Windows-1252 holds, from the byte-to-code-point table alone.
const std::array<int, 0x2200>& Octets() {
    // Built once, by inverting the game's byte-to-code-point table. Entries left at -1 are code
    // points that no byte reaches. The size covers U+2122, the highest code point the code page
    // holds.
    static const auto table = [] {
        std::array<int, 0x2200> t;
        t.fill(-1);
        for (int o = 0; o < 256; ++o) t[pendu::VersUnicode(static_cast<unsigned char>(o))] = o;
        return t;
    }();
    return table;
}

char Octet(std::uint32_t c) {
    // Example: U+20AC gives byte 0x80, while U+0100 has no byte and gives kSub.
    return c < Octets().size() && Octets()[c] >= 0 ? static_cast<char>(Octets()[c]) : kSub;
}

// The default bounds accept any continuation byte. Callers narrow them after E0, ED, F0 and F4 to
// refuse overlong forms, surrogates and code points past U+10FFFF.
bool Suite(unsigned char o, unsigned char bas = 0x80, unsigned char haut = 0xBF) { return o >= bas && o <= haut; }

// Length of the well-formed UTF-8 sequence at b[i] (the table of well-formed byte sequences of
// the Unicode standard), or 0.
std::size_t SequenceUtf8(std::string_view b, std::size_t i) {
    // Past the end this reads 0, which fails every continuation test, so a truncated sequence
    // yields 0.
    const auto o = [&](std::size_t k) { return i + k < b.size() ? static_cast<unsigned char>(b[i + k]) : 0; };
    const unsigned char a = o(0);
    if (a <= 0x7F) return 1;
    if (a >= 0xC2 && a <= 0xDF) return Suite(o(1)) ? 2 : 0;
    if (a == 0xE0) return Suite(o(1), 0xA0) && Suite(o(2)) ? 3 : 0;
    if ((a >= 0xE1 && a <= 0xEC) || a == 0xEE || a == 0xEF) return Suite(o(1)) && Suite(o(2)) ? 3 : 0;
    if (a == 0xED) return Suite(o(1), 0x80, 0x9F) && Suite(o(2)) ? 3 : 0;
    if (a == 0xF0) return Suite(o(1), 0x90) && Suite(o(2)) && Suite(o(3)) ? 4 : 0;
    if (a >= 0xF1 && a <= 0xF3) return Suite(o(1)) && Suite(o(2)) && Suite(o(3)) ? 4 : 0;
    if (a == 0xF4) return Suite(o(1), 0x80, 0x8F) && Suite(o(2)) && Suite(o(3)) ? 4 : 0;
    // Lead bytes C0, C1, F5 to FF and stray continuation bytes.
    return 0;
}

// Expects n from SequenceUtf8. It keeps the lead byte's payload bits and the low six bits of each
// continuation. Example: C3 A9 gives (0x03 << 6) | 0x29 = 0xE9.
std::uint32_t PointUtf8(std::string_view b, std::size_t i, std::size_t n) {
    const auto o = [&](std::size_t k) { return static_cast<std::uint32_t>(static_cast<unsigned char>(b[i + k])); };
    switch (n) {
        case 1: return o(0);
        case 2: return (o(0) & 0x1F) << 6 | (o(1) & 0x3F);
        case 3: return (o(0) & 0x0F) << 12 | (o(1) & 0x3F) << 6 | (o(2) & 0x3F);
        default: return (o(0) & 0x07) << 18 | (o(1) & 0x3F) << 12 | (o(2) & 0x3F) << 6 | (o(3) & 0x3F);
    }
}

// The reference's reading of a whole file. utf8 is false for UTF-16 and for bytes kept as they
// are.
struct Decodage {
    Texte texte;  // Windows-1252, before the first NUL
    bool utf8 = false;
};

Decodage Decoder(std::string_view b) {
    Decodage d;
    // A byte order mark, FF FE for little-endian or FE FF for big-endian, selects UTF-16.
    if (b.size() >= 2 && ((b[0] == '\xFF' && b[1] == '\xFE') || (b[0] == '\xFE' && b[1] == '\xFF'))) {
        const bool gros = b[0] == '\xFE';
        std::vector<std::uint32_t> unites;
        // Units are taken in pairs after the mark. A last odd byte belongs to no unit and becomes
        // one kSub at the end.
        for (std::size_t i = 2; i + 1 < b.size(); i += 2) {
            const auto x = static_cast<unsigned char>(b[i]), y = static_cast<unsigned char>(b[i + 1]);
            unites.push_back(gros ? (x * 256u + y) : (y * 256u + x));
        }
        for (std::size_t i = 0; i < unites.size(); ++i) {
            const std::uint32_t u = unites[i];
            // A high surrogate followed by a low one is a single code point beyond the basic
            // plane, so the pair becomes one kSub. A lone surrogate also gives kSub.
            if (u >= 0xD800 && u <= 0xDBFF && i + 1 < unites.size() && unites[i + 1] >= 0xDC00 && unites[i + 1] <= 0xDFFF) {
                d.texte.push_back(kSub);
                ++i;
            } else {
                d.texte.push_back(u >= 0xD800 && u <= 0xDFFF ? kSub : Octet(u));
            }
        }
        if (b.size() % 2 == 1) d.texte.push_back(kSub);
        // UTF-16 is cut at its first NUL only after decoding. When there is no NUL, find gives
        // npos and everything is kept.
        d.texte = d.texte.substr(0, d.texte.find('\0'));
        return d;
    }
    // Every other file is cut at its first NUL byte before its encoding is judged.
    b = b.substr(0, b.find('\0'));
    bool valide = true, haut = false;
    // The scan stops at the first malformed sequence. haut records whether any multi-byte sequence
    // was seen.
    for (std::size_t i = 0; i < b.size();) {
        const std::size_t n = SequenceUtf8(b, i);
        if (n == 0) {
            valide = false;
            break;
        }
        haut = haut || n > 1;
        i += n;
    }
    const bool bom = b.size() >= 3 && b.substr(0, 3) == "\xEF\xBB\xBF";
    // Example: "caf\xC3\xA9" is well-formed with a multi-byte sequence, so it is read as UTF-8 and
    // gives byte E9. "caf\xE9" is malformed, and pure ASCII has no multi-byte sequence, so both
    // keep their bytes unless a BOM is present.
    d.utf8 = bom || (valide && haut);
    if (!d.utf8) {
        d.texte = Texte(b);
        return d;
    }
    // Even with a BOM the bytes may be malformed. Each bad byte becomes one kSub, and the scan
    // moves on by a single byte.
    for (std::size_t i = bom ? 3 : 0; i < b.size();) {
        const std::size_t n = SequenceUtf8(b, i);
        if (n == 0) {
            d.texte.push_back(kSub);
            ++i;
        } else {
            d.texte.push_back(Octet(PointUtf8(b, i, n)));
            i += n;
        }
    }
    return d;
}

// A line ends at CR, at LF, or at CR LF taken as one end. Text after the last end counts as a line
// only if it is non-empty. Example: "a\r\n\nb" gives "a", "", "b".
Lignes Couper(std::string_view t) {
    Lignes lignes;
    Texte courante;
    bool ouverte = false;
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (t[i] == '\r' || t[i] == '\n') {
            lignes.push_back(courante);
            courante.clear();
            ouverte = false;
            if (t[i] == '\r' && i + 1 < t.size() && t[i + 1] == '\n') ++i;
        } else {
            courante.push_back(t[i]);
            ouverte = true;
        }
    }
    if (ouverte) lignes.push_back(courante);
    return lignes;
}

// Spaces are folded as the game is expected to fold them: runs become one space and the spaces at
// both ends drop. The folded word must be 1 to 100 bytes long, with no control byte, no DEL, and
// none of the five bytes Windows-1252 leaves unassigned. Example: "  a  b " folds to "a b".
bool Jouable(const Texte& entree) {
    Texte mot;
    for (const char c : entree) {
        if (c == ' ' && (mot.empty() || mot.back() == ' ')) continue;
        mot.push_back(c);
    }
    while (!mot.empty() && mot.back() == ' ') mot.pop_back();
    if (mot.empty() || mot.size() > 100) return false;
    for (const char c : mot) {
        const auto o = static_cast<unsigned char>(c);
        if (o < 32 || o == 0x7F || o == 0x81 || o == 0x8D || o == 0x8F || o == 0x90 || o == 0x9D) return false;
    }
    return true;
}

// ---- The file: in memory only, so that nothing is left behind whatever ends the process. -----

const std::string& Fichier() {
    // An anonymous memory file, opened through its /proc path so that the loader can treat it as a
    // regular file by name. It is made once per process.
    static const std::string chemin = [] {
        const int fd = ::memfd_create("pendu-fuzz", MFD_CLOEXEC);
        Exiger(fd >= 0, "memory file");
        return "/proc/self/fd/" + std::to_string(fd);
    }();
    return chemin;
}

void Ecrire(std::string_view contenu) {
    // Recovers the descriptor number from the path, after its prefix.
    const int fd = std::atoi(Fichier().c_str() + std::string_view("/proc/self/fd/").size());
    // Truncating first keeps a shorter input from leaving the tail of the previous one in the
    // file.
    Exiger(::ftruncate(fd, 0) == 0, "memory file emptied");
    Exiger(::pwrite(fd, contenu.data(), contenu.size(), 0) == static_cast<ssize_t>(contenu.size()), "memory file written");
}

// Each line is followed by the end, the last one too, so an empty line still survives a re-cut.
std::string Joindre(const Lignes& lignes, std::string_view fin) {
    std::string r;
    for (const auto& l : lignes) {
        r += l;
        r += fin;
    }
    return r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
    if (taille > kTailleMax) return 0;
    const std::string_view contenu(reinterpret_cast<const char*>(donnees), taille);
    const Decodage reference = Decoder(contenu);
    const Lignes lignes = Couper(reference.texte);

    // Decoding and the line rules.
    Exiger(pendu::SerieEnUtf8(contenu) == reference.utf8, "UTF-8 recognised as the reference does");
    const Lignes entrees = pendu::DecouperSerie(contenu);
    Exiger(entrees == lignes, "entries as the reference cuts them");
    Exiger(pendu::DecouperLignes(reference.texte) == lignes, "line rules as the reference's");

    // Cutting again what was cut gives the same entries, with any line end.
    Exiger(pendu::DecouperLignes(Joindre(entrees, "\n")) == entrees, "LF re-cut is stable");
    Exiger(pendu::DecouperLignes(Joindre(entrees, "\r\n")) == entrees, "CR LF re-cut is stable");
    Exiger(pendu::DecouperLignes(Joindre(entrees, "\r")) == entrees, "CR re-cut is stable");
    // The BOM forces UTF-8 even when every entry is ASCII. kSub is ASCII, so it comes back as
    // itself.
    std::string utf8 = "\xEF\xBB\xBF";
    for (const auto& e : entrees) utf8 += pendu::VersUtf8(e) + "\r\n";
    Exiger(pendu::DecouperSerie(utf8) == entrees, "UTF-8 round trip is stable");

    // The file loader keeps the playable entries only.
    Lignes jouables;
    // Kept lines are the reference's lines unchanged and in their order; folding is only used for
    // the judgement.
    for (const auto& l : lignes) {
        Exiger(pendu::EntreeJouable(l) == Jouable(l), "playable as the reference judges");
        if (Jouable(l)) jouables.push_back(l);
    }

    // The same, read in pieces whose size comes from the input, the source giving fewer bytes than
    // asked at times.
    const std::size_t morceau = taille < 2 ? 64 : 64 + (donnees[taille - 1] * 256u + donnees[taille - 2]) % (4096 - 64 + 1);
    // The most bytes the source gives per call, 1 up to the piece size, taken from the third-last
    // byte. Example: 0x05 with pieces of 80 gives 6, so the reader must cope with short reads.
    const std::size_t donnes = taille < 3 ? morceau : 1 + donnees[taille - 3] % morceau;
    const auto source = [&](std::size_t plafond) {
        // Each source gets its own position, shared between copies of the callable, so every load
        // starts at byte 0. A call copies the smallest of what was asked, the cap and what is
        // left, and returns 0 at the end.
        auto lus = std::make_shared<std::size_t>(0);
        return pendu::SourceSerie{taille, [contenu, lus, plafond](char* tampon, std::size_t n) -> std::ptrdiff_t {
                                      n = std::min({n, plafond, contenu.size() - *lus});
                                      std::copy_n(contenu.data() + *lus, n, tampon);
                                      *lus += n;
                                      return static_cast<std::ptrdiff_t>(n);
                                  }};
    };
    // The reader must keep the playable entries, each followed by LF, with their starting offsets.
    // Example: "ab" and "c" give "ab\nc\n" with starts 0 and 3.
    const pendu::LecteurSerie::Lecture lecture = pendu::LecteurSerie(morceau).Lire(source(donnes));
    Exiger(lecture.issue == pendu::LecteurSerie::Issue::Lue, "read in pieces");
    const pendu::EntreesSerie& gardees = lecture.entrees;
    Exiger(std::string_view(gardees.texte.get(), gardees.taille) == Joindre(jouables, "\n"), "entries read in pieces");
    Exiger(gardees.debuts.size() == jouables.size(), "one start per entry read in pieces");
    for (std::size_t i = 0, debut = 0; i < jouables.size(); debut += jouables[i].size() + 1, ++i)
        Exiger(gardees.debuts[i] == debut, "where each entry read in pieces starts");
    pendu::ListeMots enMemoire;
    // An empty result from Charger means the load succeeded. The opener ignores the path and hands
    // back a fresh source.
    Exiger(!enMemoire.Charger("memoire.pdu", [&](const std::filesystem::path&) { return source(donnes); }), "a source loads");
    Exiger(enMemoire.Nombre() == static_cast<int>(jouables.size()), "count from a source");

    Ecrire(contenu);
    pendu::ListeMots liste;
    Exiger(!liste.Charger(Fichier()).has_value(), "a regular file loads");
    Exiger(liste.Nombre() == static_cast<int>(jouables.size()), "loaded count");
    for (int i = 0; i < liste.Nombre(); ++i) Exiger(liste.Vue(i) == jouables[static_cast<std::size_t>(i)], "loaded entry");

    // Removing in an order drawn from the input keeps the others in order. A few dozen removals
    // show it: removing every entry of a large input would cost the square of its entries.
    Lignes modele = jouables;
    std::size_t graine = taille;
    // At most 64 removals, so a large input costs no more than that.
    for (int fois = 0; !modele.empty() && fois < 64; ++fois) {
        // A 64-bit linear congruential step. Indices are taken from its high bits, whose cycles
        // are longer than those of the low bits.
        graine = graine * 6364136223846793005u + 1442695040888963407u;
        const std::size_t index = (graine >> 33) % modele.size();
        liste.Retirer(static_cast<int>(index));
        modele.erase(modele.begin() + static_cast<std::ptrdiff_t>(index));
        Exiger(liste.Nombre() == static_cast<int>(modele.size()), "count after a removal");
        if (!modele.empty()) {
            // Bits from another position pick one surviving entry to spot-check after each
            // removal. The full comparison comes once at the end.
            const std::size_t j = (graine >> 17) % modele.size();
            Exiger(liste.Vue(static_cast<int>(j)) == modele[j], "entry after a removal");
        }
    }
    for (std::size_t i = 0; i < modele.size(); ++i) Exiger(liste.Vue(static_cast<int>(i)) == modele[i], "entries left");
    return 0;
}

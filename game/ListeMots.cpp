#include "ListeMots.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <new>
#include <stdexcept>
#include <system_error>

namespace pendu {

namespace {

// Entries per word of the deleted bits, and so per block of the Fenwick tree.
constexpr std::size_t kEntreesParMot = 64;

// A path's name in UTF-8. Elsewhere than on Windows a name is bytes, UTF-8 by custom, and the
// conversion to the code page judges them.
template <typename Unite>
    requires(sizeof(Unite) == 1)
std::string_view EnUtf8(std::basic_string_view<Unite> nom) {
    return nom;
}

// On Windows a name is UTF-16 and may hold lone surrogates, which path::u8string() throws on: they
// become U+FFFD first, which the code page lacks.
template <typename Unite>
    requires(sizeof(Unite) == 2)
std::string EnUtf8(std::basic_string_view<Unite> nom) {
    std::basic_string<Unite> valide(nom);
    for (std::size_t i = 0; i < valide.size(); ++i) {
        const auto c = static_cast<char16_t>(valide[i]);
        const bool suiviDUnBas = i + 1 < valide.size() && (static_cast<char16_t>(valide[i + 1]) & 0xFC00) == 0xDC00;
        if ((c & 0xFC00) == 0xD800 && suiviDUnBas) {
            ++i;
        } else if ((c & 0xF800) == 0xD800) {
            valide[i] = static_cast<Unite>(0xFFFD);
        }
    }
    const std::u8string utf8 = std::filesystem::path(valide).u8string();
    return std::string(utf8.begin(), utf8.end());
}

// A path as a game text: its UTF-8 turned into Windows-1252, '?' for what the message cannot show.
Texte CheminAffiche(const std::filesystem::path& chemin) {
    using Natif = std::basic_string_view<std::filesystem::path::value_type>;
    Texte texte = DepuisUtf8(EnUtf8(Natif(chemin.native())));
    std::replace_if(texte.begin(), texte.end(), [](char c) { return static_cast<unsigned char>(c) < kPremierCodeTapable; }, '?');
    return texte;
}

Encodage EncodageDe(std::string_view contenu) {
    DetecteurEncodage detecteur;
    detecteur.Ajouter(contenu);
    return detecteur.Terminer();
}

enum class Lecture { Lue, TropGros, Impossible, AutreEncodage };

// Reads the rest of the file into the reader, a piece at a time, never past kTailleMaxSerie bytes in
// all (total: those read already): the file may change while it is read. Supposé: the reader reads
// UTF-8 on a guess, and stops at the first byte that shows the file to be Windows-1252.
Lecture Lire(std::ifstream& fichier, LecteurSerie& lecteur, bool suppose, std::size_t total) {
    for (bool suite = !fichier.eof(); suite;) {
        if (!fichier) return Lecture::Impossible;
        const std::span<char> place = lecteur.Place();
        fichier.read(place.data(), static_cast<std::streamsize>(place.size()));
        const auto n = static_cast<std::size_t>(fichier.gcount());
        total += n;
        if (total > kTailleMaxSerie) return Lecture::TropGros;
        if (fichier.bad()) return Lecture::Impossible;
        suite = lecteur.Ecrit(n) && !fichier.eof();
        if (suppose && lecteur.MalForme()) return Lecture::AutreEncodage;
    }
    return Lecture::Lue;
}

}  // namespace

int ListeMots::Count() const { return m_nombre; }

void ListeMots::Verifier(int index) const {
    if (index < 0 || index >= m_nombre) throw std::out_of_range("ListeMots: index hors limites");
}

Texte ListeMots::Item(int index) const { return Texte(Vue(index)); }

std::string_view ListeMots::Vue(int index) const {
    Verifier(index);
    return m_entrees.Vue(Trouver(index));
}

void ListeMots::Delete(int index) {
    Verifier(index);
    const std::size_t pos = Trouver(index);
    m_supprimes[pos / kEntreesParMot] |= std::uint64_t{1} << (pos % kEntreesParMot);
    for (std::size_t i = pos / kEntreesParMot + 1; i <= m_blocs; i += i & (~i + 1)) ++m_arbre[i];
    --m_nombre;
}

void ListeMots::Assign(const std::vector<Texte>& entrees) {
    PaquetEntrees paquet;
    std::size_t total = 0;
    for (const auto& e : entrees) total += e.size() + 5;
    paquet.Reserver(total);
    for (const auto& e : entrees) paquet.Ajouter(e);
    Remplacer(std::move(paquet));
}

void ListeMots::Clear() { Remplacer({}); }

void ListeMots::Liberer::operator()(void* p) const { std::free(p); }

void ListeMots::Remplacer(PaquetEntrees entrees) {
    const std::size_t nombre = entrees.Nombre();
    if (nombre > static_cast<std::size_t>(INT_MAX)) throw std::length_error("ListeMots: trop d'entrees");
    const std::size_t blocs = (nombre + kEntreesParMot - 1) / kEntreesParMot;
    // calloc: memory fresh from the system is zeros already, and is not written over again.
    std::unique_ptr<std::uint64_t[], Liberer> supprimes(static_cast<std::uint64_t*>(std::calloc(blocs + 1, sizeof(std::uint64_t))));
    std::unique_ptr<int[], Liberer> arbre(static_cast<int*>(std::calloc(blocs + 1, sizeof(int))));
    if (!supprimes || !arbre) throw std::bad_alloc();
    m_entrees = std::move(entrees);
    m_supprimes = std::move(supprimes);
    m_arbre = std::move(arbre);
    m_blocs = blocs;
    m_nombre = static_cast<int>(nombre);
}

// The position of the (index + 1)-th live entry: the tree gives its block, the block's bits the rest.
// Past the last entry the bits say "live", but no search goes that far.
std::size_t ListeMots::Trouver(int index) const {
    std::size_t bloc = 0;
    std::int64_t reste = index + 1;
    for (std::size_t pas = std::bit_floor(m_blocs); pas > 0; pas >>= 1) {
        if (bloc + pas > m_blocs) continue;
        // In this descent, node bloc + pas counts blocks bloc + 1 to bloc + pas.
        const std::int64_t vivants = static_cast<std::int64_t>(pas * kEntreesParMot) - m_arbre[bloc + pas];
        if (vivants < reste) {
            bloc += pas;
            reste -= vivants;
        }
    }
    std::uint64_t bits = ~m_supprimes[bloc];
    for (; reste > 1; --reste) bits &= bits - 1;
    return bloc * kEntreesParMot + static_cast<std::size_t>(std::countr_zero(bits));
}

std::optional<Texte> ListeMots::LoadFromFile(const std::filesystem::path& chemin) {
    // Only a regular file: a FIFO or a device could block the game or never end.
    std::error_code erreur;
    if (!std::filesystem::is_regular_file(chemin, erreur)) return MessageOuvertureImpossible(chemin);
    const std::uintmax_t annoncee = std::filesystem::file_size(chemin, erreur);
    if (erreur) return MessageOuvertureImpossible(chemin);
    if (annoncee > kTailleMaxSerie) return MessageTropGros(chemin);
    std::ifstream fichier;
    fichier.rdbuf()->pubsetbuf(nullptr, 0);  // straight into the reader's pieces
    fichier.open(chemin, std::ios::binary);
    if (!fichier) return MessageOuvertureImpossible(chemin);

    // The first piece mostly tells the encoding. When it does not (well-formed UTF-8 so far), the file
    // is read as UTF-8, which reads ASCII as Windows-1252 does; it is read again, as Windows-1252, only
    // if a later byte is not well-formed UTF-8.
    const std::size_t capacite = static_cast<std::size_t>(annoncee);
    std::unique_ptr<LecteurSerie> lecteur;
    std::size_t lus = 0;
    bool suppose = false;
    {
        const auto premier = std::make_unique_for_overwrite<char[]>(LecteurSerie::kMorceau);
        fichier.read(premier.get(), static_cast<std::streamsize>(LecteurSerie::kMorceau));
        if (fichier.bad()) return MessageOuvertureImpossible(chemin);
        lus = static_cast<std::size_t>(fichier.gcount());
        DetecteurEncodage detecteur;
        // Once the whole file is in, the detector knows.
        suppose = detecteur.Ajouter({premier.get(), lus}) && !fichier.eof();
        lecteur = std::make_unique<LecteurSerie>(suppose ? Encodage::Utf8 : detecteur.Terminer(), capacite);
        if (!lecteur->Ajouter({premier.get(), lus})) fichier.setstate(std::ios::eofbit);  // a NUL ended the content
    }
    Lecture lecture = Lire(fichier, *lecteur, suppose, lus);
    PaquetEntrees entrees;
    if (lecture == Lecture::Lue) {
        entrees = lecteur->Terminer();
        // A character cut short at the end is not well-formed either.
        if (suppose && lecteur->MalForme()) lecture = Lecture::AutreEncodage;
    }
    if (lecture == Lecture::AutreEncodage) {
        entrees = {};
        lecteur.reset();  // their memory serves the next reader
        lecteur = std::make_unique<LecteurSerie>(Encodage::Windows1252, capacite);
        fichier.clear();
        fichier.seekg(0);
        lecture = Lire(fichier, *lecteur, false, 0);
        if (lecture == Lecture::Lue) entrees = lecteur->Terminer();
    }
    switch (lecture) {
        case Lecture::Lue: break;
        case Lecture::TropGros: return MessageTropGros(chemin);
        case Lecture::Impossible:
        case Lecture::AutreEncodage: return MessageOuvertureImpossible(chemin);
    }
    Remplacer(std::move(entrees));
    return std::nullopt;
}

Texte MessageOuvertureImpossible(const std::filesystem::path& chemin) {
    return "Impossible d'ouvrir le fichier " + CheminAffiche(chemin) + ".";
}

static_assert(kTailleMaxSerie == std::size_t{64} << 20, "the message below names the limit");

Texte MessageTropGros(const std::filesystem::path& chemin) {
    return "Le fichier " + CheminAffiche(chemin) +
           " est trop gros : une s\xE9rie de mots ne peut pas d\xE9passer 64 Mo (67 108 864 octets).";
}

bool SerieEnUtf8(std::string_view contenu) { return EncodageDe(contenu) == Encodage::Utf8; }

std::vector<Texte> DecouperSerie(std::string_view contenu) {
    Texte texte;
    switch (EncodageDe(contenu)) {
        case Encodage::Windows1252: texte = contenu; break;
        case Encodage::Utf8:
            texte = DepuisUtf8(contenu.substr(contenu.starts_with("\xEF\xBB\xBF") ? 3 : 0));
            break;
        case Encodage::Utf16Petit:
        case Encodage::Utf16Gros:
            texte = contenu.substr(2);
            texte.resize(DepuisUtf16EnPlace(texte.data(), texte.size(), contenu.starts_with("\xFE\xFF")));
            break;
    }
    return DecouperLignes(texte);
}

std::vector<Texte> DecouperLignes(std::string_view contenu) {
    contenu = contenu.substr(0, contenu.find('\0'));
    std::vector<Texte> lignes;
    std::size_t debut = 0;
    for (std::size_t i = 0; i < contenu.size(); ++i) {
        if (contenu[i] != '\r' && contenu[i] != '\n') continue;
        lignes.emplace_back(contenu.substr(debut, i - debut));
        if (contenu[i] == '\r' && i + 1 < contenu.size() && contenu[i + 1] == '\n') ++i;
        debut = i + 1;
    }
    if (debut < contenu.size()) lignes.emplace_back(contenu.substr(debut));
    return lignes;
}

std::string NomSerie(std::string_view nomFichier) {
    const auto point = nomFichier.rfind('.');
    const auto separateur = nomFichier.find_last_of('/');
    if (point == std::string_view::npos || (separateur != std::string_view::npos && point < separateur)) {
        return std::string(nomFichier);
    }
    return std::string(nomFichier.substr(0, point));
}

}  // namespace pendu

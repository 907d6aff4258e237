#include "ListeMots.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <climits>
#include <stdexcept>

namespace pendu {

int ListeMots::Count() const { return count_; }

void ListeMots::Verifier(int index) const {
    if (index < 0 || index >= count_) throw std::out_of_range("ListeMots: index hors limites");
}

const Texte& ListeMots::Item(int index) const {
    Verifier(index);
    return entrees_[Trouver(index)];
}

void ListeMots::Delete(int index) {
    Verifier(index);
    const std::size_t pos = Trouver(index);
    Texte().swap(entrees_[pos]);
    for (std::size_t i = pos + 1; i < arbre_.size(); i += i & (~i + 1)) --arbre_[i];
    --count_;
}

void ListeMots::Assign(std::vector<Texte> entrees) {
    if (entrees.size() > static_cast<std::size_t>(INT_MAX)) throw std::length_error("ListeMots: trop d'entrees");
    const std::size_t n = entrees.size();
    std::vector<int> arbre(n + 1, 1);
    arbre[0] = 0;
    for (std::size_t i = 1; i <= n; ++i) {
        const std::size_t parent = i + (i & (~i + 1));
        if (parent <= n) arbre[parent] += arbre[i];
    }
    entrees_ = std::move(entrees);
    arbre_ = std::move(arbre);
    count_ = static_cast<int>(n);
}

void ListeMots::Clear() { Assign({}); }

// The position of the (index + 1)-th live entry, by descending the tree's powers of two.
std::size_t ListeMots::Trouver(int index) const {
    const std::size_t n = arbre_.size() - 1;
    std::size_t pos = 0;
    int reste = index + 1;
    for (std::size_t pas = std::bit_floor(n); pas > 0; pas >>= 1) {
        if (pos + pas <= n && arbre_[pos + pas] < reste) {
            pos += pas;
            reste -= arbre_[pos];
        }
    }
    return pos;  // 1-based position pos + 1
}

Texte MessageOuvertureImpossible(const std::filesystem::path& chemin) {
    return "Impossible d'ouvrir le fichier " + DepuisUtf8(chemin.native()) + ".";
}

namespace {

class Descripteur {
public:
    explicit Descripteur(int fd) : fd_(fd) {}
    ~Descripteur() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descripteur(const Descripteur&) = delete;
    Descripteur& operator=(const Descripteur&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

// The whole content of a regular file of at most TailleMaxSerie bytes, or nothing.
std::optional<std::string> LireFichier(const std::filesystem::path& chemin) {
    // O_NONBLOCK: opening a FIFO must not hang; it is refused below as not a regular file.
    Descripteur fd(::open(chemin.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (fd.get() < 0) return std::nullopt;
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    if (st.st_size < 0 || static_cast<std::uintmax_t>(st.st_size) > TailleMaxSerie) return std::nullopt;

    // The file may change while it is read: read to the end, never past the limit.
    std::string contenu(static_cast<std::size_t>(st.st_size) + 1, '\0');
    std::size_t lu = 0;
    for (;;) {
        if (lu == contenu.size()) {
            if (contenu.size() > TailleMaxSerie) return std::nullopt;
            contenu.resize(std::min(contenu.size() * 2, TailleMaxSerie + 1));
        }
        const ssize_t r = ::read(fd.get(), contenu.data() + lu, contenu.size() - lu);
        if (r < 0) {
            if (errno == EINTR) continue;
            return std::nullopt;
        }
        if (r == 0) break;
        lu += static_cast<std::size_t>(r);
    }
    contenu.resize(lu);
    return contenu;
}

std::string_view AvantNul(std::string_view contenu) {
    return contenu.substr(0, std::min(contenu.find('\0'), contenu.size()));
}

constexpr std::string_view kBom = "\xEF\xBB\xBF";

bool APlusieursOctets(std::string_view s) {
    return std::any_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

}  // namespace

std::optional<Texte> ListeMots::LoadFromFile(const std::filesystem::path& chemin) {
    const auto contenu = LireFichier(chemin);
    if (!contenu) return MessageOuvertureImpossible(chemin);
    Assign(DecouperSerie(*contenu));
    return std::nullopt;
}

bool SerieEnUtf8(std::string_view contenu) {
    contenu = AvantNul(contenu);
    if (contenu.starts_with(kBom)) return true;
    return APlusieursOctets(contenu) && EstUtf8(contenu);
}

std::vector<Texte> DecouperSerie(std::string_view contenu) {
    contenu = AvantNul(contenu);
    if (!SerieEnUtf8(contenu)) return DecouperLignes(contenu);
    if (contenu.starts_with(kBom)) contenu.remove_prefix(kBom.size());
    return DecouperLignes(DepuisUtf8(contenu));
}

std::vector<Texte> DecouperLignes(std::string_view contenu) {
    contenu = AvantNul(contenu);
    std::vector<Texte> lignes;
    // Exact for files with one kind of line end; mixed files just let the vector grow.
    lignes.reserve(static_cast<std::size_t>(std::max(std::count(contenu.begin(), contenu.end(), '\n'),
                                                     std::count(contenu.begin(), contenu.end(), '\r'))) + 1);
    const std::size_t n = contenu.size();
    std::size_t debut = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const char c = contenu[i];
        if (c != '\r' && c != '\n') continue;
        lignes.emplace_back(contenu.substr(debut, i - debut));
        if (c == '\r' && i + 1 < n && contenu[i + 1] == '\n') ++i;
        debut = i + 1;
    }
    if (debut < n) lignes.emplace_back(contenu.substr(debut));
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

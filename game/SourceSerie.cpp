/*
 * Opens a series file and wraps the open handle in SourceSerie's lire callback. The callback's
 * capture keeps the handle alive as long as any copy of the source exists. On Windows the path is
 * checked first and then opened as a stream. Elsewhere the file is opened first and the open
 * descriptor is checked, so the file that is read is the one that was checked.
 */
#include "SourceSerie.h"

#if defined(_WIN32)

#include <fstream>
#include <memory>
#include <system_error>

namespace pendu {

// A Windows folder holds no named pipe or device that a path could lead to.
std::optional<SourceSerie> OuvrirSerie(const std::filesystem::path& chemin) {
    std::error_code erreur;
    if (!std::filesystem::is_regular_file(chemin, erreur)) return std::nullopt;
    const std::uintmax_t taille = std::filesystem::file_size(chemin, erreur);
    if (erreur) return std::nullopt;
    auto fichier = std::make_shared<std::ifstream>(chemin, std::ios::binary);
    if (!*fichier) return std::nullopt;
    return SourceSerie{taille, [fichier](char* tampon, std::size_t n) -> std::ptrdiff_t {
                           fichier->read(tampon, static_cast<std::streamsize>(n));
                           // A short read at the end sets eofbit and failbit but not badbit, so
                           // gcount gives the bytes read, and 0 once the file is used up.
                           return fichier->bad() ? -1 : static_cast<std::ptrdiff_t>(fichier->gcount());
                       }};
}

}  // namespace pendu

#else

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

namespace pendu {

std::optional<SourceSerie> OuvrirSerie(const std::filesystem::path& chemin) {
    // O_NONBLOCK: opening a FIFO or a device would otherwise wait for a writer or a line.
    const int fd = ::open(chemin.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return std::nullopt;
    // The deleter closes the descriptor when the last owner goes away, including on the early
    // return below.
    const std::shared_ptr<const int> fichier(new int(fd), [](const int* f) {
        ::close(*f);
        delete f;
    });
    struct stat etat {};
    if (::fstat(fd, &etat) != 0 || !S_ISREG(etat.st_mode)) return std::nullopt;
    return SourceSerie{static_cast<std::uintmax_t>(etat.st_size), [fichier](char* tampon, std::size_t n) {
                           for (;;) {
                               const ssize_t lus = ::read(*fichier, tampon, n);
                               // A read interrupted by a signal is tried again; any other failure
                               // gives -1.
                               if (lus >= 0 || errno != EINTR) return static_cast<std::ptrdiff_t>(lus);
                           }
                       }};
}

}  // namespace pendu

#endif

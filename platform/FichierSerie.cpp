/*
 * Opens a series file and hands the reader its size and a read function. On Windows it defers to
 * pendu::OuvrirSerie. Elsewhere it opens the path without blocking and checks with fstat on the
 * opened descriptor, not the path, that it is a regular file.
 */
#include "FichierSerie.h"

#include <QDir>
#include <QFile>

std::filesystem::path CheminSysteme(const QString& chemin)
{
    return std::filesystem::path(QFile::encodeName(QDir::toNativeSeparators(chemin)).toStdString());
}

#if defined(_WIN32)

std::optional<pendu::SourceSerie> OuvrirFichierSerie(const std::filesystem::path& chemin) {
    return pendu::OuvrirSerie(chemin);
}

#else

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

std::optional<pendu::SourceSerie> OuvrirFichierSerie(const std::filesystem::path& chemin) {
    // O_NONBLOCK: opening a FIFO or a device would otherwise wait for a writer or a line.
    const int fd = ::open(chemin.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return std::nullopt;
    // The shared pointer owns the descriptor: it is closed on the early return below, or when the
    // last copy of the read function is destroyed.
    const std::shared_ptr<const int> fichier(new int(fd), [](const int* f) {
        ::close(*f);
        delete f;
    });
    struct stat etat {};
    if (::fstat(fd, &etat) != 0 || !S_ISREG(etat.st_mode)) return std::nullopt;
    return pendu::SourceSerie{static_cast<std::uintmax_t>(etat.st_size), [fichier](char* tampon, std::size_t n) {
                                  for (;;) {
                                      const ssize_t lus = ::read(*fichier, tampon, n);
                                      // A read interrupted by a signal is retried; other errors
                                      // give -1 and end of file gives 0.
                                      if (lus >= 0 || errno != EINTR) return static_cast<std::ptrdiff_t>(lus);
                                  }
                              }};
}

#endif

// A hostile local user for the guard's tests: plain POSIX, no Qt, so that what it does to the
// running game is exactly what another program could do.
//
// assaillant [--uid U [--traverser]] [--attendre MS] COMMANDE ADRESSE [ARGUMENTS]
//   --uid U        become user U (and its group) before acting; needs root
//   --traverser    keep the right to pass through other users' folders after becoming U, so that
//                  only the game itself stands between U and its socket
//   --attendre MS  sleep first
// ADRESSE is a socket path, or @NAME for a name in Linux's abstract namespace.
//   sonder                   only checks that the user change works
//   appeler ADRESSE [LIGNE]  connects, sends the call to the front (or LIGNE and a line end), reports
//                            whether the game hung up
//   inonder ADRESSE MO       sends MO megabytes without a line end, reports how much got through
//   inactives ADRESSE N MS   opens N connections, holds them MS milliseconds, says how many the game closed
//   tenir ADRESSE N MS       keeps N connections open without a word for MS milliseconds, opening
//                            a new one for each the game hangs up on; says how many it opened
//   occuper ADRESSE MS       takes the name first and answers nobody for MS milliseconds
//   deferler ADRESSE P MS    P processes connect and hang up again as fast as they can for MS
//                            milliseconds; says how many connections went through
//   lien CHEMIN              puts a symbolic link at CHEMIN
// Exit code 77: the user change is not possible here.

#include <linux/capability.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Horloge = std::chrono::steady_clock;

bool DevenirUtilisateur(uid_t uid, bool traverser)
{
    if (traverser && ::prctl(PR_SET_KEEPCAPS, 1L, 0L, 0L, 0L) != 0)
        return false;
    if (::setgroups(0, nullptr) != 0 || ::setresgid(uid, uid, uid) != 0 || ::setresuid(uid, uid, uid) != 0)
        return false;
    if (!traverser)
        return true;
    __user_cap_header_struct entete{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct donnees[2]{};
    const unsigned droits = (1U << CAP_DAC_OVERRIDE) | (1U << CAP_DAC_READ_SEARCH);
    donnees[0].effective = droits;
    donnees[0].permitted = droits;
    return ::syscall(SYS_capset, &entete, donnees) == 0;
}

socklen_t Adresse(const char* texte, sockaddr_un& adresse)
{
    adresse = {};
    adresse.sun_family = AF_UNIX;
    const bool abstraite = texte[0] == '@';
    const char* nom = abstraite ? texte + 1 : texte;
    const std::size_t longueur = std::strlen(nom);
    if (longueur + 1 >= sizeof adresse.sun_path)
        return 0;
    std::memcpy(adresse.sun_path + (abstraite ? 1 : 0), nom, longueur);
    return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + longueur + 1);
}

int Connecter(const char* texte, bool bloquant, int* erreur)
{
    sockaddr_un adresse;
    const socklen_t longueur = Adresse(texte, adresse);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | (bloquant ? 0 : SOCK_NONBLOCK), 0);
    if (fd < 0 || longueur == 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&adresse), longueur) != 0) {
        *erreur = errno;
        if (fd >= 0)
            ::close(fd);
        return -1;
    }
    return fd;
}

// True when the other end hung up within the given time.
bool AttendreFermeture(int fd, int ms)
{
    const auto limite = Horloge::now() + std::chrono::milliseconds(ms);
    char tampon[256];
    do {
        pollfd attente{fd, POLLIN, 0};
        const auto reste = std::chrono::duration_cast<std::chrono::milliseconds>(limite - Horloge::now());
        if (::poll(&attente, 1, std::max(0, static_cast<int>(reste.count()))) <= 0)
            continue;
        const ssize_t lu = ::recv(fd, tampon, sizeof tampon, MSG_DONTWAIT);
        if (lu == 0 || (lu < 0 && errno != EAGAIN && errno != EINTR))
            return true;
    } while (Horloge::now() < limite);
    return false;
}

int Appeler(const char* adresse, const char* ligne)
{
    int erreur = 0;
    const int fd = Connecter(adresse, true, &erreur);
    if (fd < 0) {
        std::printf("refuse %s\n", std::strerror(erreur));
        return 0;
    }
    const std::string demande = ligne != nullptr ? std::string(ligne) + '\n' : std::string("AuPremierPlan\n");
    const bool envoye = ::send(fd, demande.data(), demande.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(demande.size());
    const auto debut = Horloge::now();
    const bool ferme = AttendreFermeture(fd, 3000);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Horloge::now() - debut).count();
    std::printf("connecte %s %s %lld\n", envoye ? "envoye" : "non-envoye", ferme ? "ferme" : "ouvert",
                static_cast<long long>(ms));
    ::close(fd);
    return 0;
}

int Inonder(const char* adresse, long megaoctets)
{
    int erreur = 0;
    const int fd = Connecter(adresse, true, &erreur);
    if (fd < 0) {
        std::printf("refuse %s\n", std::strerror(erreur));
        return 0;
    }
    // A game that stops reading without hanging up would hold the sender here for good.
    timeval delai{5, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &delai, sizeof delai);
    const std::vector<char> bloc(64 * 1024, 'A');
    const long long total = megaoctets * 1024LL * 1024LL;
    long long ecrit = 0;
    const char* fin = "complet";
    while (ecrit < total) {
        const ssize_t n = ::send(fd, bloc.data(), bloc.size(), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            fin = (errno == EAGAIN || errno == EWOULDBLOCK) ? "bloque" : "coupe";
            break;
        }
        ecrit += n;
    }
    std::printf("ecrit %lld %s\n", ecrit, fin);
    ::close(fd);
    return 0;
}

int Inactives(const char* adresse, int nombre, int ms)
{
    rlimit limite{};
    if (::getrlimit(RLIMIT_NOFILE, &limite) == 0) {
        limite.rlim_cur = limite.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &limite);
    }
    std::vector<int> ouvertes;
    const auto fin = Horloge::now() + std::chrono::seconds(20);
    int derniereErreur = 0;
    while (static_cast<int>(ouvertes.size()) < nombre && Horloge::now() < fin) {
        int erreur = 0;
        const int fd = Connecter(adresse, false, &erreur);
        if (fd >= 0) {
            ouvertes.push_back(fd);
            continue;
        }
        derniereErreur = erreur;
        if (erreur != EAGAIN)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));  // the game's queue is full
    }
    std::printf("ouvertes %zu %s\n", ouvertes.size(), derniereErreur ? std::strerror(derniereErreur) : "");
    std::fflush(stdout);
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    int fermees = 0;
    for (int fd : ouvertes) {
        fermees += AttendreFermeture(fd, 0) ? 1 : 0;
        ::close(fd);
    }
    std::printf("fermees %d\n", fermees);
    return 0;
}

int Tenir(const char* adresse, int nombre, int ms)
{
    std::vector<pollfd> tenues;
    long long ouvertes = 0;
    const auto ouvrir = [&]() {
        int erreur = 0;
        const int fd = Connecter(adresse, false, &erreur);
        ouvertes += fd >= 0 ? 1 : 0;
        return fd;
    };
    for (int n = 0; n < nombre; ++n)
        tenues.push_back({ouvrir(), POLLIN, 0});
    std::printf("tenues %d\n", nombre);
    const auto fin = Horloge::now() + std::chrono::milliseconds(ms);
    while (Horloge::now() < fin) {
        ::poll(tenues.data(), tenues.size(), 10);
        for (pollfd& t : tenues) {
            char c;
            if (t.fd >= 0 && (t.revents == 0 || ::recv(t.fd, &c, 1, MSG_DONTWAIT) > 0))
                continue;
            if (t.fd >= 0)
                ::close(t.fd);
            t.fd = ouvrir();
            t.revents = 0;
        }
    }
    for (const pollfd& t : tenues)
        if (t.fd >= 0)
            ::close(t.fd);
    std::printf("ouvertes %lld\n", ouvertes);
    return 0;
}

int Deferler(const char* adresse, int processus, int ms)
{
    std::vector<int> tubes;
    std::vector<pid_t> enfants;
    for (int p = 0; p < processus; ++p) {
        int tube[2];
        if (::pipe(tube) != 0)
            break;
        const pid_t enfant = ::fork();
        if (enfant == 0) {
            ::close(tube[0]);
            long long n = 0;
            const auto fin = Horloge::now() + std::chrono::milliseconds(ms);
            while (Horloge::now() < fin) {
                int erreur = 0;
                // Waiting for room in the game's queue, so as to fill it again the moment it has some.
                const int fd = Connecter(adresse, true, &erreur);
                if (fd >= 0) {
                    ++n;
                    ::close(fd);
                }
            }
            (void)!::write(tube[1], &n, sizeof n);
            ::_exit(0);
        }
        ::close(tube[1]);
        if (enfant < 0) {
            ::close(tube[0]);
            break;
        }
        tubes.push_back(tube[0]);
        enfants.push_back(enfant);
    }
    long long total = 0;
    for (int tube : tubes) {
        long long n = 0;
        if (::read(tube, &n, sizeof n) == sizeof n)
            total += n;
        ::close(tube);
    }
    for (pid_t enfant : enfants)
        ::waitpid(enfant, nullptr, 0);
    std::printf("connexions %lld\n", total);
    return 0;
}

int Occuper(const char* texte, int ms)
{
    sockaddr_un adresse;
    const socklen_t longueur = Adresse(texte, adresse);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0 || longueur == 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&adresse), longueur) != 0
        || ::listen(fd, 16) != 0) {
        std::printf("refuse %s\n", std::strerror(errno));
        return 0;
    }
    std::printf("occupe\n");
    std::fflush(stdout);
    int appels = 0;
    const auto fin = Horloge::now() + std::chrono::milliseconds(ms);
    while (Horloge::now() < fin) {
        pollfd attente{fd, POLLIN, 0};
        if (::poll(&attente, 1, 50) > 0) {
            const int client = ::accept4(fd, nullptr, nullptr, SOCK_CLOEXEC);
            if (client >= 0) {
                ++appels;
                ::close(client);
            }
        }
    }
    if (texte[0] != '@')
        ::unlink(texte);
    std::printf("appels %d\n", appels);
    return 0;
}

}  // namespace

int main(int argc, char* argv[])
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    std::signal(SIGPIPE, SIG_IGN);
    int i = 1;
    long uid = -1;
    bool traverser = false;
    long attente = 0;
    for (; i < argc && std::strncmp(argv[i], "--", 2) == 0; ++i) {
        const std::string option = argv[i];
        if (option == "--uid" && i + 1 < argc)
            uid = std::strtol(argv[++i], nullptr, 10);
        else if (option == "--traverser")
            traverser = true;
        else if (option == "--attendre" && i + 1 < argc)
            attente = std::strtol(argv[++i], nullptr, 10);
        else
            return 2;
    }
    if (uid >= 0 && !DevenirUtilisateur(static_cast<uid_t>(uid), traverser)) {
        std::printf("pas d'autre utilisateur: %s\n", std::strerror(errno));
        return 77;
    }
    if (i >= argc)
        return 2;
    const std::string commande = argv[i++];
    if (commande == "sonder") {
        std::printf("uid %d\n", static_cast<int>(::geteuid()));
        return 0;
    }
    if (i >= argc)
        return 2;
    const char* adresse = argv[i++];
    std::this_thread::sleep_for(std::chrono::milliseconds(attente));
    const auto entier = [&](long defaut) { return i < argc ? std::strtol(argv[i++], nullptr, 10) : defaut; };
    if (commande == "appeler")
        return Appeler(adresse, i < argc ? argv[i] : nullptr);
    if (commande == "inonder")
        return Inonder(adresse, entier(1000));
    if (commande == "inactives") {
        const long nombre = entier(1100);
        return Inactives(adresse, static_cast<int>(nombre), static_cast<int>(entier(2000)));
    }
    if (commande == "tenir") {
        const long nombre = entier(16);
        return Tenir(adresse, static_cast<int>(nombre), static_cast<int>(entier(10000)));
    }
    if (commande == "deferler") {
        const long processus = entier(16);
        return Deferler(adresse, static_cast<int>(processus), static_cast<int>(entier(10000)));
    }
    if (commande == "occuper")
        return Occuper(adresse, static_cast<int>(entier(3000)));
    if (commande == "lien") {
        const bool cree = ::symlink("/nonexistent/pendu-cible", adresse) == 0;
        std::printf(cree ? "cree\n" : "refuse %s\n", std::strerror(errno));
        return 0;
    }
    return 2;
}

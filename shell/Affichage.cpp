/*
 * Checks, before Qt starts, whether a display Qt would try can be reached. AffichageManquant
 * catches empty variables from the environment alone; PreparerAffichage then probes X through
 * LireAffichageX and the x11 probe, and Wayland through the path SocketWayland builds, in the
 * order QT_QPA_PLATFORM lists or, when it is empty, both. The probes come in through Sondes, so
 * the decision can be made without a server; SondesDuSysteme supplies the real ones.
 * MessageInjoignable builds the player's message from what was tried.
 */
#include "Affichage.h"

#include <arpa/inet.h>
#include <climits>
#include <cstring>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>
#include <xcb/xcb.h>

namespace {

// Lowercases ASCII letters only, whatever the locale; other bytes, UTF-8 ones included, pass
// unchanged.
std::string EnMinuscules(std::string texte)
{
    for (char& c : texte)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return texte;
}

// Names are compared exactly, so the caller lowercases first.
bool EstBouclage(const std::string& hote)
{
    for (const char* nom : {"localhost", "localhost.localdomain", "ip6-localhost", "ip6-loopback"})
        if (hote == nom)
            return true;
    in_addr v4 {};
    if (::inet_pton(AF_INET, hote.c_str(), &v4) == 1)
        return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6 {};
    if (::inet_pton(AF_INET6, hote.c_str(), &v6) == 1)
        return IN6_IS_ADDR_LOOPBACK(&v6) || (IN6_IS_ADDR_V4MAPPED(&v6) && v6.s6_addr[12] == 127);
    return false;
}

// Decimal digits only (libxcb would also take blanks and signs, which no display name holds).
std::optional<unsigned> Nombre(const std::string& texte)
{
    if (texte.empty())
        return std::nullopt;
    unsigned long long valeur = 0;
    for (char c : texte) {
        if (c < '0' || c > '9')
            return std::nullopt;
        valeur = valeur * 10 + static_cast<unsigned>(c - '0');
        // Checked at every digit, so the value never gets far past INT_MAX: "2147483648" is
        // refused at its last digit.
        if (valeur > static_cast<unsigned long long>(INT_MAX))
            return std::nullopt;
    }
    return static_cast<unsigned>(valeur);
}

// Splits on ';' and drops empty pieces: "xcb;;wayland;" gives {"xcb", "wayland"}, "" gives
// nothing. fin is clamped to the size when no ';' is left, so the last piece is taken too.
std::vector<std::string> Plateformes(const std::string& liste)
{
    std::vector<std::string> plateformes;
    std::string::size_type debut = 0;
    while (debut <= liste.size()) {
        const auto fin = std::min(liste.find(';', debut), liste.size());
        if (fin > debut)
            plateformes.push_back(liste.substr(debut, fin - debut));
        debut = fin + 1;
    }
    return plateformes;
}

std::string NomDeLaMachine()
{
    // One byte is kept back in a zeroed buffer, so the name ends with a NUL even when gethostname
    // cuts it; a failure gives "".
    char nom[256] = {};
    return ::gethostname(nom, sizeof nom - 1) == 0 ? nom : "";
}

std::string MessageInjoignable(const std::string& x11, const std::string& wayland)
{
    std::string fr = "Jeu du pendu : impossible d'ouvrir l'affichage graphique";
    std::string en = "Jeu du pendu: cannot open the graphical display";
    // A DISPLAY that LireAffichageX rejects was never probed, so the message says it is malformed
    // rather than silent.
    if (!x11.empty() && !LireAffichageX(x11, "")) {
        fr += " X « " + x11 + " », qui n'est pas un nom d'affichage (:N ou hôte:N, N jusqu'à 2147483647)";
        en += " X \"" + x11 + "\", which is not a display name (:N or host:N, N up to 2147483647)";
    } else if (!x11.empty()) {
        fr += " X « " + x11 + " »";
        en += " X \"" + x11 + "\"";
    }
    if (!wayland.empty()) {
        // " ni" / " nor" joins only after an X part: ":0" and a socket path give "... X ":0" nor
        // Wayland "...".
        fr += std::string(x11.empty() ? "" : " ni") + " Wayland « " + wayland + " »";
        en += std::string(x11.empty() ? "" : " nor") + " Wayland \"" + wayland + "\"";
    }
    return fr + " ; vérifiez DISPLAY et WAYLAND_DISPLAY, ou lancez le jeu depuis une session de bureau.\n" + en
           + "; check DISPLAY and WAYLAND_DISPLAY, or start the game from a desktop session.\n";
}

}  // namespace

std::optional<std::string> AffichageManquant(const LireEnvironnement& lire)
{
    std::string plateforme = lire("QT_QPA_PLATFORM");
    // "xcb;wayland" tries each in turn: the first one decides what is needed at least.
    plateforme = plateforme.substr(0, plateforme.find(';'));
    const bool x11 = !lire("DISPLAY").empty();
    const bool wayland = !lire("WAYLAND_DISPLAY").empty();
    // Only strings are looked at here: a chosen platform other than xcb is never reported missing,
    // and is left to the probes.
    const bool manque = plateforme.empty() ? !x11 && !wayland : plateforme.rfind("xcb", 0) == 0 && !x11;
    if (!manque)
        return std::nullopt;
    return "Jeu du pendu : aucun affichage graphique n'est disponible (DISPLAY et WAYLAND_DISPLAY sont vides) ; "
           "lancez le jeu depuis une session de bureau.\n"
           "Jeu du pendu: no graphical display is available (DISPLAY and WAYLAND_DISPLAY are empty); "
           "start the game from a desktop session.\n";
}

Demarrage PreparerAffichage(const LireEnvironnement& lire, const Sondes& sondes)
{
    // The empty-variable case comes first, so no probe runs when nothing could answer.
    if (auto message = AffichageManquant(lire))
        return {{}, std::move(message)};
    const std::string choisies = lire("QT_QPA_PLATFORM");
    const std::string display = lire("DISPLAY");
    const std::string waylandDisplay = lire("WAYLAND_DISPLAY");
    // Empty WAYLAND_DISPLAY still gives a path (wayland-0); it is probed only when the variable or
    // WAYLAND_SOCKET is set, or when wayland is listed.
    const std::string socket = SocketWayland(waylandDisplay, lire("XDG_RUNTIME_DIR"));
    // A number libxcb would cut to 32 bits reaches another display than the one named: never tried.
    const auto x11 = [&] { return !display.empty() && LireAffichageX(display, "") && sondes.x11(display); };
    // A socket handed over by the parent is used as it is.
    const bool socketDonne = !lire("WAYLAND_SOCKET").empty();
    const auto wayland = [&] { return socketDonne || sondes.wayland(socket); };
    if (choisies.empty()) {
        const bool avecX = x11();
        // Without WAYLAND_DISPLAY Qt tries X alone.
        const bool avecWayland = (!waylandDisplay.empty() || socketDonne) && wayland();
        // Qt is sent to the one that answers only when the other one is named but silent.
        if (avecX)
            return {avecWayland || (waylandDisplay.empty() && !socketDonne) ? std::string() : "xcb", std::nullopt};
        if (avecWayland)
            return {"wayland", std::nullopt};
        // Neither answers; the socket path is named only when WAYLAND_DISPLAY was set.
        return {{}, MessageInjoignable(display, waylandDisplay.empty() ? std::string() : socket)};
    }
    std::string essayeX;
    std::string essayeWayland;
    // Probed lazily in the listed order: the first that answers ends the checks, so later ones are
    // never probed; each silent one goes into the message.
    for (const std::string& plateforme : Plateformes(choisies)) {
        if (plateforme.rfind("xcb", 0) == 0) {
            if (x11())
                return {};
            essayeX = display;
        } else if (plateforme.rfind("wayland", 0) == 0) {
            if (wayland())
                return {};
            essayeWayland = socket;
        } else {
            // Any other name, such as offscreen, stops here even after silent ones, since Qt would
            // fall back to it.
            return {};  // Qt's own platforms need no server of ours to check
        }
    }
    return {{}, MessageInjoignable(essayeX, essayeWayland)};
}

std::optional<AffichageX> LireAffichageX(const std::string& nom, const std::string& nomDeLaMachine)
{
    std::string reste = nom;
    std::string protocole;
    // libxcb reads a name from its last '/' on; an absolute path names a socket itself.
    if (!reste.empty() && reste.front() == '/')
        return std::nullopt;
    // "TCP/LocalHost:10.0" gives protocol "tcp", host "localhost", number 10, screen 0; the host
    // is a loopback name, so the result is {"", 10}.
    if (const auto barre = reste.rfind('/'); barre != std::string::npos) {
        protocole = EnMinuscules(reste.substr(0, barre));
        reste.erase(0, barre + 1);
    }
    const auto deuxPoints = reste.rfind(':');
    if (deuxPoints == std::string::npos)
        return std::nullopt;
    std::string hote = EnMinuscules(reste.substr(0, deuxPoints));
    std::string numero = reste.substr(deuxPoints + 1);
    // The screen may be empty (":0.") but, when given, must be digits.
    if (const auto point = numero.find('.'); point != std::string::npos) {
        const std::string ecran = numero.substr(point + 1);
        if (!ecran.empty() && !Nombre(ecran))
            return std::nullopt;
        numero.erase(point);
    }
    const auto valeur = Nombre(numero);
    if (!valeur)
        return std::nullopt;
    // "[::1]:2": the last ':' leaves "[::1]" as host, and the brackets come off before the
    // loopback test.
    if (hote.size() >= 2 && hote.front() == '[' && hote.back() == ']')
        hote = hote.substr(1, hote.size() - 2);
    const std::string machine = EnMinuscules(nomDeLaMachine.empty() ? NomDeLaMachine() : nomDeLaMachine);
    if (protocole == "unix" || hote.empty() || hote == "unix" || EstBouclage(hote) || hote == machine
        || (!machine.empty() && hote == machine.substr(0, machine.find('.'))))
        hote.clear();
    return AffichageX{hote, *valeur};
}

std::string SocketWayland(const std::string& nom, const std::string& dossierExecution)
{
    const std::string socket = nom.empty() ? "wayland-0" : nom;
    // The name is never empty here, so front() is safe: "wayland-1" under "/run/user/1000/" gives
    // ".../1000//wayland-1" before folding.
    std::string complet = socket.front() == '/' || dossierExecution.empty() ? socket : dossierExecution + "/" + socket;
    std::string plie = complet.front() == '/' ? "/" : "";
    std::string::size_type debut = 0;
    while (debut <= complet.size()) {
        const auto fin = std::min(complet.find('/', debut), complet.size());
        const std::string pas = complet.substr(debut, fin - debut);
        if (!pas.empty() && pas != ".")
            plie += (plie.empty() || plie.back() == '/' ? "" : "/") + pas;
        debut = fin + 1;
    }
    return plie;
}

Sondes SondesDuSysteme()
{
    Sondes sondes;
    sondes.x11 = [](const std::string& affichage) {
        // xcb_connect returns a connection object even when it fails, so it is always
        // disconnected; no error means the server accepted the handshake.
        xcb_connection_t* connexion = xcb_connect(affichage.c_str(), nullptr);
        const bool ouverte = xcb_connection_has_error(connexion) == 0;
        xcb_disconnect(connexion);
        return ouverte;
    };
    sondes.wayland = [](const std::string& chemin) {
        sockaddr_un adresse {};
        adresse.sun_family = AF_UNIX;
        // A path too long for sun_path with its NUL is refused rather than cut; the zeroed address
        // supplies the NUL.
        if (chemin.empty() || chemin.size() >= sizeof adresse.sun_path)
            return false;
        std::memcpy(adresse.sun_path, chemin.c_str(), chemin.size());
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // Connecting is enough, nothing is sent; SOCK_CLOEXEC keeps the descriptor out of any
        // child started meanwhile.
        const bool ouverte = fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse) == 0;
        if (fd >= 0)
            ::close(fd);
        return ouverte;
    };
    return sondes;
}

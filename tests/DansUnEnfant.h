#pragma once
// Runs a piece of a test in a child process and brings back the text it returns: what must not
// touch the test process (a change of user, a call that may never return) happens there.

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace enfant {

struct Fin {
    std::string texte;  // what the piece returned, as far as the child wrote it
    int statut = 0;     // from waitpid: exited with 0 once the whole text is written
};

// nullopt when no child could be started.
inline std::optional<Fin> DansUnEnfant(const std::function<std::string()>& morceau)
{
    int tube[2];
    if (::pipe(tube) != 0) return std::nullopt;
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(tube[0]);
        ::close(tube[1]);
        return std::nullopt;
    }
    if (pid == 0) {
        ::close(tube[0]);
        const std::string texte = morceau();
        const bool ecrit = ::write(tube[1], texte.data(), texte.size()) == static_cast<ssize_t>(texte.size());
        ::_exit(ecrit ? 0 : 3);
    }
    ::close(tube[1]);
    Fin fin;
    char lu[256];
    for (ssize_t n; (n = ::read(tube[0], lu, sizeof lu)) > 0;) fin.texte.append(lu, static_cast<std::size_t>(n));
    ::close(tube[0]);
    ::waitpid(pid, &fin.statut, 0);
    return fin;
}

}  // namespace enfant

# Processes and clean-up, sourced through harnais.sh: the test's folder and its clean-up, the one
# failure report (echec) and the one skip (sauter), tools checked, programs and sockets waited for,
# and the session's services (a bus, a sound server). Defines functions only.

vivant() { kill -0 "$1" 2>/dev/null; }

# The test's own folder, TRAVAIL, removed at exit once every program the test started is gone (one
# left behind would hold the test's output open, and the run would hang): those in LANCES killed (a
# program under test may hang, Orca ignores SIGTERM), then the helpers in ARRETER and the servers the
# test runs on asked to end, woken first (a test may freeze one), the display last. Any of them may
# have ended already. A script with more to undo sets its own trap and calls nettoyer from it.
# With PENDU_E2E_LIMITE (seconds, set by the CMake registration below ctest's own timeout) a watchdog
# stops the script in time: its children first (a command that hangs, such as an xdotool --sync that
# a window manager never answers), then the script, whose clean-up then runs; ctest's kill would leave
# daemons and the folder behind.
preparer_travail() {  # NAME
    TRAVAIL=$(mktemp -d "${TMPDIR:-/tmp}/pendu-$1.XXXXXX")
    LANCES=()
    ARRETER=()
    WM_PID= SWAY_PID= WESTON_PID= XVFB_PID= BUS_PID= GARDIEN=
    trap nettoyer EXIT
    trap 'echo "ECHEC: arrete apres ${PENDU_E2E_LIMITE:-?} s" >&2; exit 124' TERM
    if [ -n "${PENDU_E2E_LIMITE:-}" ]; then
        # Stopped, it stops its sleep and nothing else: woken any other way, it would stop the test.
        (
            trap 'kill "$dort" 2>/dev/null; exit 0' TERM
            sleep "$PENDU_E2E_LIMITE" &
            dort=$!
            wait "$dort"
            kill -TERM $$
            pkill -TERM -P $$
        ) </dev/null >/dev/null 2>&1 &
        GARDIEN=$!
    fi
}
nettoyer() {
    local pid
    [ -z "$GARDIEN" ] || kill "$GARDIEN" 2>/dev/null || true
    for pid in "${LANCES[@]}"; do
        kill -9 "$pid" 2>/dev/null || true
    done
    for pid in "${ARRETER[@]}" "$WM_PID" "$SWAY_PID" "$WESTON_PID" "$XVFB_PID"; do
        [ -n "$pid" ] || continue
        kill -CONT "$pid" 2>/dev/null || true
        kill "$pid" 2>/dev/null || true
    done
    wait 2>/dev/null || true
    rm -rf "$TRAVAIL"
}

# A WAYLAND_DEBUG trace line ("[1234.567] ..."): left out of a failure's report, which would show
# nothing else.
kTraceWayland='^\[ *[0-9]+\.[0-9]+\]'

# The test fails: the message, the screen when PENDU_E2E_ECHEC_PNG names a picture and an X server
# runs, then the end of every program's output in the test's folder (its *.txt files).
echec() {
    local f
    if [ -n "${PENDU_E2E_ECHEC_PNG:-}" ] && [ -n "${XVFB_PID:-}" ]; then
        ecran_png "$PENDU_E2E_ECHEC_PNG" 2>/dev/null || true
    fi
    echo "ECHEC: $*" >&2
    for f in "${TRAVAIL:-/nonexistent}"/*.txt; do
        [ -s "$f" ] || continue
        echo "--- $f" >&2
        grep -Ev "$kTraceWayland" "$f" | tail -n 40 >&2 || true
    done
    exit 1
}

# What the test needs is missing: a visible skip (77) on a developer's machine, a failure under
# CI=true, where tools/setup-debian.sh installs everything. With --aussi-sous-ci the skip stands under
# CI too: the machine is one the test must not touch (not root for apt, the game already installed).
sauter() {  # [--aussi-sous-ci] MESSAGE...
    local partout=
    [ "${1:-}" = --aussi-sous-ci ] && { partout=1; shift; }
    if [ "${CI:-}" = true ] && [ -z "$partout" ]; then
        echo "ECHEC: $* (sous CI=true tout doit etre la: tools/setup-debian.sh test l'installe)" >&2
        exit 1
    fi
    echo "$*: test saute"
    exit 77
}

outils_ou_sauter() {  # PROGRAM...
    local outil
    for outil in "$@"; do
        command -v "$outil" >/dev/null || sauter "$outil absent"
    done
}

# Until CONDITION (evaluated afresh each time) holds, LIMIT seconds at most (10 unless given); else
# fails with DESCRIPTION (evaluated then, so that it can show the state it found).
attendre() {  # CONDITION DESCRIPTION [LIMIT]
    local debut=$SECONDS
    until eval "$1"; do
        [ $((SECONDS - debut)) -lt "${3:-10}" ] || echec "$(eval echo "\"$2\"")"
        sleep 0.1
    done
}

# Waits for the end of program PID, LIMIT seconds at most (1 when it still runs); FIN holds its exit code.
attendre_fin() {  # PID LIMIT
    local pid=$1 limite=$2 debut=$SECONDS
    while vivant "$pid"; do
        [ $((SECONDS - debut)) -lt "$limite" ] || return 1
        sleep 0.05
    done
    FIN=0
    wait "$pid" || FIN=$?
}

# 0 when each PATTERN names a socket; a pattern may hold a glob for a name the server picks.
sockets_ouverts() {
    local motif chemin
    for motif in "$@"; do
        chemin=$(compgen -G "$motif" | head -n1) && [ -S "$chemin" ] || return 1
    done
}

# Waits up to 10 s for the sockets of server PID: 1 when it ends before they are all there.
attendre_socket() {  # PID PATTERN...
    local pid=$1
    shift
    for _ in $(seq 100); do
        sockets_ouverts "$@" && return 0
        vivant "$pid" || break
        sleep 0.1
    done
    sockets_ouverts "$@"
}

# The session's services.

# A session bus of the test's own, for a desktop program that wants one (mutter, KWin), stopped at
# exit: its address in DBUS_SESSION_BUS_ADDRESS. (dbus-run-session, stopped itself, would leave its bus
# behind.) Started once however often it is asked for.
demarrer_bus() {
    local sortie
    [ -z "$BUS_PID" ] || return 0
    outils_ou_sauter dbus-daemon
    sortie=$(dbus-daemon --session --fork --address="unix:tmpdir=$TRAVAIL" --print-address=1 --print-pid=1) \
        || sauter "dbus-daemon ne demarre pas"
    export DBUS_SESSION_BUS_ADDRESS=${sortie%%$'\n'*}
    BUS_PID=${sortie##*$'\n'}
    ARRETER+=("$BUS_PID")
}

# A sound server with a null output named "nul", its socket in a folder only we can enter (as root it
# warns and runs): its pid in PULSE_PID, PULSE_SERVER exported for its clients.
demarrer_son() {
    local son=$TRAVAIL/son
    mkdir -m 0700 "$son"
    XDG_RUNTIME_DIR=$son pulseaudio -n --exit-idle-time=-1 --daemonize=no --system=no \
        --load="module-null-sink sink_name=nul" --load="module-native-protocol-unix auth-anonymous=1" \
        >"$TRAVAIL/sortie-pulseaudio.txt" 2>&1 &
    PULSE_PID=$!
    ARRETER+=("$PULSE_PID")
    export PULSE_SERVER=unix:$son/pulse/native
    for _ in $(seq 100); do
        pactl info >/dev/null 2>&1 && return 0
        vivant "$PULSE_PID" || break
        sleep 0.1
    done
    echec "le serveur de son ne demarre pas"
}

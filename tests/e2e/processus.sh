# Shared by the end-to-end scripts, sourced: the test's folder and its clean-up, tools checked,
# programs waited for, and the Wayland compositors' start. Each script keeps its own failure report
# (echec).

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
    WM_PID= SWAY_PID= WESTON_PID= XVFB_PID= GARDIEN=
    trap nettoyer EXIT
    trap 'echo "ECHEC: arrete apres ${PENDU_E2E_LIMITE:-?} s" >&2; exit 124' TERM
    if [ -n "${PENDU_E2E_LIMITE:-}" ]; then
        (
            sleep "$PENDU_E2E_LIMITE"
            kill -TERM $$
            pkill -TERM -P $$
        ) </dev/null >/dev/null 2>&1 &
        GARDIEN=$!
    fi
}
nettoyer() {
    local pid
    if [ -n "$GARDIEN" ]; then
        pkill -P "$GARDIEN" 2>/dev/null || true
        kill "$GARDIEN" 2>/dev/null || true
    fi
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

# A session bus of the test's own, for a desktop program that wants one (mutter, KWin), stopped at exit:
# its address in DBUS_SESSION_BUS_ADDRESS. (dbus-run-session, stopped itself, would leave its bus behind.)
demarrer_bus() {
    local sortie
    sortie=$(dbus-daemon --session --fork --address="unix:tmpdir=$TRAVAIL" --print-address=1 --print-pid=1) \
        || sauter "dbus-daemon ne demarre pas"
    export DBUS_SESSION_BUS_ADDRESS=${sortie%%$'\n'*}
    ARRETER+=("${sortie##*$'\n'}")
}

# What the test needs is missing: a visible skip (77) on a developer's machine, a failure in CI.
sauter() {
    if [ "${CI:-}" = true ]; then
        echo "ECHEC: $*" >&2
        exit 1
    fi
    echo "$*: test saute"
    exit 77
}

outils_ou_sauter() {
    local outil
    for outil in "$@"; do
        command -v "$outil" >/dev/null || sauter "$outil absent"
    done
}

# Waits for the end of program PID, LIMIT seconds at most (1 when it still runs); FIN holds its exit code.
attendre_fin() {
    local pid=$1 limite=$2 debut=$SECONDS
    while vivant "$pid"; do
        [ $((SECONDS - debut)) -lt "$limite" ] || return 1
        sleep 0.05
    done
    FIN=0
    wait "$pid" || FIN=$?
}

# 0 when each PATTERN names a socket; a pattern may hold a glob for a name the compositor picks.
sockets_ouverts() {
    local motif chemin
    for motif in "$@"; do
        chemin=$(compgen -G "$motif" | head -n1) && [ -S "$chemin" ] || return 1
    done
}

# Waits up to 10 s for the sockets of compositor PID: 1 when it ends before they are all there.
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

# Under AddressSanitizer, Mesa's EGL (which Qt's Wayland plugin starts) leaves a buffer of a driver it
# unloads at exit. Only a full stack names Mesa, so that tests/lsan.supp can set it aside, and the
# quick unwinding of every allocation stops short of it: for the Wayland programs that end by
# themselves, whose leaks are then reported.
piles_completes_sous_asan() {
    export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}fast_unwind_on_malloc=0"
}

# weston without a screen, on a socket of its own in a private runtime folder under $TRAVAIL; its pid
# in WESTON_PID, its output in $TRAVAIL/weston.txt. When it is missing or does not start: sauter.
demarrer_weston() {
    outils_ou_sauter weston
    export XDG_RUNTIME_DIR=$TRAVAIL/run
    mkdir -m 0700 "$XDG_RUNTIME_DIR"
    export WAYLAND_DISPLAY=pendu-$$
    weston --backend=headless-backend.so --socket="$WAYLAND_DISPLAY" --idle-time=0 >"$TRAVAIL/weston.txt" 2>&1 &
    WESTON_PID=$!
    attendre_socket "$WESTON_PID" "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" \
        || sauter "weston ne demarre pas ($(tail -n3 "$TRAVAIL/weston.txt"))"
}

# Objects in a WAYLAND_DEBUG log: libwayland up to 1.22 writes "xdg_toplevel@15", 1.23 on
# "xdg_toplevel#15". Patterns use $WL_ID where the log has that mark.
WL_ID='[@#]'
# Fails (through echec) when FILE holds no client trace at all, so that a check which greps it for
# something absent cannot pass on a log written in another form.
journal_wayland_lisible() {  # FILE
    grep -Eq "wl_display${WL_ID}1\.get_registry" "$1" \
        || echec "$1: aucune trace WAYLAND_DEBUG reconnue (wl_display${WL_ID}1.get_registry)"
}

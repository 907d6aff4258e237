# The Wayland layer, sourced through harnais.sh: one starter per compositor (weston headless, sway
# headless as an unprivileged user, KWin and mutter nested in the test's Xvfb), and the reading of a
# WAYLAND_DEBUG log. Each starter skips the test (sauter) when its compositor is missing or cannot
# start here, and leaves the game's clients pointed at it. Defines functions only; needs
# lib/processus.sh, and lib/x11.sh for the nested ones.

# Objects in a WAYLAND_DEBUG log: libwayland up to 1.22 writes "xdg_toplevel@15", 1.23 on
# "xdg_toplevel#15". Patterns use $WL_ID where the log has that mark.
WL_ID='[@#]'
# Fails (through echec) when FILE holds no client trace at all, so that a check which greps it for
# something absent cannot pass on a log written in another form.
journal_wayland_lisible() {  # FILE
    grep -Eq "wl_display${WL_ID}1\.get_registry" "$1" \
        || echec "$1: aucune trace WAYLAND_DEBUG reconnue (wl_display${WL_ID}1.get_registry)"
}

# Under AddressSanitizer, Mesa's EGL (which Qt's Wayland plugin starts) leaves a buffer of a driver it
# unloads at exit. Only a full stack names Mesa, so that tests/lsan.supp can set it aside, and the
# quick unwinding of every allocation stops short of it: for the Wayland programs that end by
# themselves, whose leaks are then reported.
piles_completes_sous_asan() {
    export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}fast_unwind_on_malloc=0"
}

# weston on a socket of its own in a private runtime folder under $TRAVAIL; its pid in WESTON_PID,
# its output in $TRAVAIL/weston.txt. Without a screen, and no X display left for the clients; or, with
# x11, as a 1200x760 window of the test's Xvfb (demarrer_xvfb first), drawn by the processor, on a
# plain ground with no panel, so that what it shows can be pictured.
demarrer_weston() {  # [x11]
    local sortie=(--backend=headless-backend.so)
    outils_ou_sauter weston
    if [ "${1:-}" = x11 ]; then
        printf '[shell]\nbackground-color=0xff204060\npanel-position=none\n' >"$TRAVAIL/weston.ini"
        sortie=(--config="$TRAVAIL/weston.ini" --backend=x11-backend.so --use-pixman --width=1200 --height=760)
    fi
    export XDG_RUNTIME_DIR=$TRAVAIL/run
    mkdir -p -m 0700 "$XDG_RUNTIME_DIR"
    export WAYLAND_DISPLAY=pendu-$$
    weston "${sortie[@]}" --socket="$WAYLAND_DISPLAY" --idle-time=0 >"$TRAVAIL/weston.txt" 2>&1 &
    WESTON_PID=$!
    attendre_socket "$WESTON_PID" "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" \
        || sauter "weston ne demarre pas ($(tail -n3 "$TRAVAIL/weston.txt"))"
    [ "${1:-}" = x11 ] || unset DISPLAY
    export QT_QPA_PLATFORM=wayland
}

# sway without a screen (one 1280x800 output, no borders, no Xwayland), each CONFIG line added to its
# configuration. sway refuses to run as root: from root, sway and every program of its session run as
# nobody, with a runtime folder and a home of their own; $TRAVAIL is opened to them (what they must
# read in it is theirs to make readable). Sets:
#   SESSION  a command line (user, environment) for a program of the session, such as
#            "${SESSION[@]}" prog & (a command line rather than a function, so that $! is its pid);
#   CLIENT   the same for a Wayland client of sway (WAYLAND_DISPLAY, QT_QPA_PLATFORM=wayland);
#   SWAY_PID, SWAY_WL (its display's name) and SWAY_IPC (its command socket, for swaymsg_session).
# A keyboard stays plugged in for the whole session, as a player's is: without it the seat has a
# keyboard only while a wtype runs, a client busy for that moment never gets its wl_keyboard, and the
# keys are lost.
demarrer_sway() {  # [CONFIG_LINE...]
    local comme=() run=$TRAVAIL/run maison=$TRAVAIL/maison variable valeur ligne
    outils_ou_sauter sway swaymsg wtype
    [ "$(id -u)" = 0 ] && comme=(setpriv --reuid=65534 --regid=65534 --clear-groups)
    chmod 755 "$TRAVAIL"
    mkdir -m 0700 "$run" "$maison"
    [ "$(id -u)" = 0 ] && chown 65534:65534 "$run" "$maison"
    {
        printf '%s\n' "output HEADLESS-1 resolution 1280x800" "default_border none" \
            "default_floating_border none" "xwayland disable"
        for ligne in "$@"; do printf '%s\n' "$ligne"; done
    } >"$TRAVAIL/sway.conf"
    chmod a+r "$TRAVAIL/sway.conf"

    SESSION=("${comme[@]}" env -i PATH="$PATH" HOME="$maison" XDG_RUNTIME_DIR="$run" LANG=C.UTF-8)
    # A sanitizer build keeps its settings, with its suppressions where the other user can read them.
    for variable in ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS; do
        valeur=${!variable:-}
        [ -n "$valeur" ] || continue
        if [[ $valeur =~ suppressions=([^:]*) ]] && [ -r "${BASH_REMATCH[1]}" ]; then
            cp "${BASH_REMATCH[1]}" "$TRAVAIL/$variable.supp"
            chmod a+r "$TRAVAIL/$variable.supp"
            valeur=${valeur/${BASH_REMATCH[1]}/$TRAVAIL/$variable.supp}
        fi
        SESSION+=("$variable=$valeur")
    done

    "${SESSION[@]}" WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 sway -c "$TRAVAIL/sway.conf" \
        >"$TRAVAIL/sway.txt" 2>&1 &
    SWAY_PID=$!
    attendre_socket "$SWAY_PID" "$run/wayland-?" "$run/sway-ipc.*.sock" \
        || sauter "sway ne demarre pas ici: $(tail -n3 "$TRAVAIL/sway.txt")"
    SWAY_WL=$(basename "$(ls "$run"/wayland-? | head -n1)")
    SWAY_IPC=$(ls "$run"/sway-ipc.*.sock | head -n1)
    CLIENT=("${SESSION[@]}" WAYLAND_DISPLAY="$SWAY_WL" QT_QPA_PLATFORM=wayland)

    "${SESSION[@]}" WAYLAND_DISPLAY="$SWAY_WL" wtype -s 600000 &
    LANCES+=("$!")
}
# swaymsg for the session's sway.
swaymsg_session() { "${SESSION[@]}" SWAYSOCK="$SWAY_IPC" swaymsg "$@"; }
# Keys typed into the session's sway (wtype's arguments).
wtype_session() { "${SESSION[@]}" WAYLAND_DISPLAY="$SWAY_WL" wtype "$@"; }

# sway's window tree, asked afresh into $ARBRE. A sway that has stopped, or an answer that is not
# JSON, ends the test with what sway said rather than with a reader's error.
lire_arbre() {
    local code=0
    if ! vivant "$SWAY_PID"; then
        wait "$SWAY_PID" || code=$?
        echec "sway s'est arrete (code $code)"
    fi
    ARBRE=$TRAVAIL/arbre.json
    swaymsg_session -t get_tree >"$ARBRE" 2>"$TRAVAIL/swaymsg.txt" \
        || echec "sway ne repond plus a swaymsg -t get_tree (arrete ou bloque)"
    python3 -c 'import json, sys; json.load(open(sys.argv[1]))' "$ARBRE" 2>/dev/null \
        || echec "sway ne repond pas en JSON a get_tree: $(head -c 200 "$ARBRE")"
}

# The windows in $ARBRE for which a Python expression on the node n holds, one
# "ID PID WIDTH URGENT NAME" a line.
fenetres() {  # EXPRESSION
    python3 -c '
import json, sys
def noeuds(n):
    yield n
    for c in n.get("nodes", []) + n.get("floating_nodes", []):
        yield from noeuds(c)
for n in noeuds(json.load(open(sys.argv[1]))):
    if n.get("pid") and eval(sys.argv[2]):
        print(n["id"], n["pid"], n["rect"]["width"], n.get("urgent"), n.get("name"))' "$ARBRE" "$1"
}

# Waits until the focused window's "PID WIDTH NAME" matches the extended regular expression.
attendre_focus() {  # REGEX SECONDS
    local motif=$1 limite=$2 debut=$SECONDS f
    while :; do
        lire_arbre
        f=$(fenetres 'n.get("focused")' | cut -d' ' -f2,3,5-)
        [[ $f =~ $motif ]] && return 0
        [ $((SECONDS - debut)) -lt "$limite" ] || { echo "focus: $f" >&2; return 1; }
        sleep 0.2
    done
}

# A launcher brought up (sway focuses it) and given a key: it asks sway for a token with that key's
# serial and its own surface, as a keyboard launcher does for the program it starts. Its pid lands in
# LANCEUR_PID, the token in JETON.
jeton_du_lanceur() {  # QUAND
    local quand=$1 sortie=$TRAVAIL/jeton-$1
    "${CLIENT[@]}" "$DOSSIER/lanceur" --clavier fr.brindavel.JeuDuPendu >"$sortie" 2>"$TRAVAIL/lanceur-$quand.txt" &
    LANCEUR_PID=$!
    LANCES+=("$LANCEUR_PID")
    attendre_focus "^$LANCEUR_PID " 10 || echec "$quand: le lanceur n'a pas le focus"
    wtype_session -k Shift_L
    for _ in $(seq 50); do
        [ -s "$sortie" ] && break
        vivant "$LANCEUR_PID" || break
        sleep 0.1
    done
    JETON=$(head -n1 "$sortie")
    [ -n "$JETON" ] || echec "$quand: pas de jeton d'activation de sway pour le lanceur"
}

# KWin's Wayland session as a 1024x700 window of the test's Xvfb (demarrer_xvfb first), on its own
# session bus: its pid in WM_PID, the clients pointed at it.
demarrer_kwin() {
    outils_ou_sauter kwin_wayland
    demarrer_bus
    # Debian gives kwin_wayland a file capability (real-time scheduling); where the process may not
    # take it (a container), the program cannot even start. A copy runs without it.
    cp "$(command -v kwin_wayland)" "$TRAVAIL/kwin_wayland"
    "$TRAVAIL/kwin_wayland" --x11-display "$DISPLAY" --socket pendu-kwin --width 1024 --height 700 \
        >"$TRAVAIL/wm.txt" 2>&1 &
    WM_PID=$!
    attendre_socket "$WM_PID" "$XDG_RUNTIME_DIR/pendu-kwin" || echec "KWin ne demarre pas: $(tail -n5 "$TRAVAIL/wm.txt")"
    export WAYLAND_DISPLAY=pendu-kwin QT_QPA_PLATFORM=wayland
}

# GNOME's Wayland session: mutter nested in the test's Xvfb (demarrer_xvfb first), on its own session
# bus: its pid in WM_PID, the clients pointed at it, and where its output shows on the X screen in
# SORTIE ("X Y LARGEUR HAUTEUR"), once it shows.
demarrer_mutter() {
    local i
    outils_ou_sauter mutter xwininfo
    demarrer_bus
    mutter --nested --wayland --no-x11 --wayland-display=pendu-gnome >"$TRAVAIL/wm.txt" 2>&1 &
    WM_PID=$!
    attendre_socket "$WM_PID" "$XDG_RUNTIME_DIR/pendu-gnome" || echec "mutter ne demarre pas: $(tail -n5 "$TRAVAIL/wm.txt")"
    SORTIE=
    for i in $(seq 100); do
        SORTIE=$(sortie_de_mutter) && [ -n "$SORTIE" ] && break
        sleep 0.1
    done
    [ -n "$SORTIE" ] || echec "pas de sortie de mutter sur l'ecran X"
    export WAYLAND_DISPLAY=pendu-gnome QT_QPA_PLATFORM=wayland
}
# mutter shows its output as a window of the X server, at least 640 px wide.
sortie_de_mutter() {
    xwininfo -root -tree | awk '{for (i = 1; i <= NF; i++) if ($i ~ /^[0-9]+x[0-9]+[+-][0-9]+[+-][0-9]+$/) {
        split($i, g, /[x+]/); if (g[1] >= 640) {print $(i + 1), g[1], g[2]; exit}}}' | tr '+' ' '
}

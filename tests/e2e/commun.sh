# Shared by the end-to-end scripts: a private Xvfb (no window manager), a folder holding a copy of
# the program and a one-word series, and the moves of a player through xdotool.
# Usage in a script: source commun.sh PROGRAMME OUTIL_ECRAN DOSSIER_SOURCES
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/processus.sh"

PROGRAMME=$1
OUTIL_ECRAN=$2
SOURCES=$3
preparer_travail e2e
DOSSIER=$TRAVAIL/jeu

echec() {
    [ -n "${PENDU_E2E_ECHEC_PNG:-}" ] && ecran_png "$PENDU_E2E_ECHEC_PNG" 2>/dev/null

    echo "ECHEC: $*" >&2
    for f in "$TRAVAIL"/sortie-*.txt; do
        [ -s "$f" ] && { echo "--- $f" >&2; cat "$f" >&2; }
    done
    exit 1
}

# Xvfb picks a free display itself and writes its number once it accepts clients. Another server
# starting on the same number at that moment can still take it away: then start again. With "tcp" it
# also listens on TCP (this machine's clients only), so that the display can be named by host.
demarrer_xvfb() {
    local essai i ecoute=(-nolisten tcp)
    [ "${1:-}" = tcp ] && ecoute=(-listen tcp)
    mkdir -p "$TRAVAIL/fb"
    for essai in 1 2 3; do
        : >"$TRAVAIL/affichage"
        Xvfb -displayfd 3 -screen 0 1280x800x24 "${ecoute[@]}" -noreset -fbdir "$TRAVAIL/fb" \
            3>"$TRAVAIL/affichage" 2>"$TRAVAIL/xvfb.txt" &
        XVFB_PID=$!
        for i in $(seq 100); do
            [ -s "$TRAVAIL/affichage" ] || ! vivant "$XVFB_PID" && break
            sleep 0.1
        done
        if [ -s "$TRAVAIL/affichage" ]; then
            export DISPLAY=":$(head -n1 "$TRAVAIL/affichage")"
            sleep 0.2
            vivant "$XVFB_PID" && xdotool getmouselocation >/dev/null 2>&1 && break
        fi
        kill "$XVFB_PID" 2>/dev/null || true
        wait "$XVFB_PID" 2>/dev/null || true
        XVFB_PID=
    done
    [ -n "$XVFB_PID" ] || echec "Xvfb ne demarre pas: $(cat "$TRAVAIL/xvfb.txt")"
    unset WAYLAND_DISPLAY
    export QT_QPA_PLATFORM=xcb
    # The lock of the single-instance guard lives here, away from any other session.
    export XDG_RUNTIME_DIR=$TRAVAIL/run
    mkdir -m 0700 "$XDG_RUNTIME_DIR"
    # The pointer is drawn into the screen picture: keep it in a corner, out of the way.
    xdotool mousemove 1279 799
}

# A real window manager on the server, as on a desktop: it decorates, places and activates windows.
demarrer_openbox() {
    local i
    openbox --sm-disable >"$TRAVAIL/openbox.txt" 2>&1 &
    WM_PID=$!
    for i in $(seq 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
        vivant "$WM_PID" || break
        sleep 0.1
    done
    echec "openbox ne demarre pas: $(cat "$TRAVAIL/openbox.txt")"
}

preparer_dossier() {
    mkdir -p "$DOSSIER"
    cp "$PROGRAMME" "$DOSSIER/jeu-du-pendu"
    printf 'CHAT\r\n' >"$DOSSIER/Essai.pdu"
}

# Starts the program from another folder; its pid lands in LANCE.
lancer() {
    local n=${#LANCES[@]}
    (cd "$TRAVAIL" && exec "$DOSSIER/jeu-du-pendu") >"$TRAVAIL/sortie-$n.txt" 2>&1 &
    LANCE=$!
    LANCES+=("$LANCE")
}

geometrie() {  # X Y LARGEUR HAUTEUR of a window
    xdotool getwindowgeometry --shell "$1" | awk -F= '/^[XYWIDTHEGH]+=/{v[$1]=$2} END{print v["X"], v["Y"], v["WIDTH"], v["HEIGHT"]}'
}

# The game dialog of a process: its visible window 629 px wide (the background covers the screen).
fenetre_dialogue() {
    local w
    for w in $(xdotool search --all --onlyvisible --pid "$1" --name 'Jeu du pendu' 2>/dev/null); do
        read -r _ _ l _ < <(geometrie "$w")
        [ "$l" = 629 ] && { echo "$w"; return 0; }
    done
    return 1
}

fenetre_fond() {
    local w
    for w in $(xdotool search --all --onlyvisible --pid "$1" --name '^Jeu du pendu$' 2>/dev/null); do
        read -r _ _ l _ < <(geometrie "$w")
        [ "$l" = 1280 ] && { echo "$w"; return 0; }
    done
    return 1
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

# Whether window ID is the active one.
active() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]; }
# Asks the window manager to activate window ID; mutter 48 may never answer xdotool's --sync, hence
# the bound. Callers check the result themselves.
activer() { timeout 5 xdotool windowactivate --sync "$1" 2>/dev/null || true; }

attendre_dialogue() {
    local pid=$1 limite=${2:-20} debut=$SECONDS
    until DIALOGUE=$(fenetre_dialogue "$pid"); do
        vivant "$pid" || echec "le programme $pid s'est arrete avant de montrer le dialogue"
        [ $((SECONDS - debut)) -lt "$limite" ] || echec "pas de dialogue apres ${limite} s"
        sleep 0.1
    done
}

# Answers a message box found by its title with Return (its default button).
repondre() {
    local titre=$1 w= debut=$SECONDS
    until w=$(xdotool search --onlyvisible --name "^$titre\$" 2>/dev/null | head -n1) && [ -n "$w" ]; do
        [ $((SECONDS - debut)) -lt 15 ] || echec "pas de boite \"$titre\""
        sleep 0.1
    done
    xdotool windowfocus --sync "$w"
    xdotool key Return
}

# The player's moves in the game dialog ($DIALOGUE, from attendre_dialogue).

# Clicks row ROW (from 0) of the series picker's list, sorted by name. The picker lies at (318, 51)
# of the dialog's client area, its list at (16, 34) inside it, 16 px a row; the client area starts
# below the dialog's own caption bar.
choisir_serie() {
    local ligne=$1 dx dy dh barre
    read -r dx dy _ dh < <(geometrie "$DIALOGUE")
    barre=$((dh - 356))
    xdotool mousemove $((dx + 318 + 16 + 30)) $((dy + barre + 51 + 34 + 8 + 16 * ligne)) click 1
    sleep 0.5
}

# Types one letter (an xdotool key name) into the letter box and confirms it with Return.
proposer_lettre() {
    xdotool key "$1"
    sleep 0.1
    xdotool key Return
    sleep 0.2
}

# Proposes the letters of WORD one after the other, repeated ones included.
proposer_mot() {
    local mot=$1 i
    for ((i = 0; i < ${#mot}; i++)); do
        proposer_lettre "${mot:i:1}"
    done
}

# Plays WORD to "BRAVO !" and closes that box; the keyboard is back with the dialog afterwards.
trouver_mot() {
    proposer_mot "$1"
    repondre Information
    sleep 0.3
}

# Alt+F and "&Oui": the program PID ends within 10 s with exit code 0. WHEN, if given, ends the
# failure messages (" avec ...").
quitter_jeu() {
    local pid=$1 quand=${2:-}
    xdotool key alt+f
    repondre Confirmation
    attendre_fin "$pid" 10 || echec "le programme tourne encore apres \"&Oui\"$quand"
    [ "$FIN" = 0 ] || echec "code de sortie $FIN$quand"
}

ecran_pixel() { "$OUTIL_ECRAN" pixel "$TRAVAIL/fb/Xvfb_screen0" "$1" "$2"; }

ecran_png() { "$OUTIL_ECRAN" png "$TRAVAIL/fb/Xvfb_screen0" "$1"; }

# 0 when the rectangle shows the background tile repeated from the screen's origin.
ecran_tuiles() {
    "$OUTIL_ECRAN" tuiles "$TRAVAIL/fb/Xvfb_screen0" "$SOURCES/resources/pictures/fond.bmp" "$@"
}

# Names, sizes, modes and checksums of everything in the program's folder.
empreinte_dossier() {
    (cd "$DOSSIER" && find . -printf '%p %s %m %y\n' | sort && find . -type f -print0 | sort -z | xargs -0 sha256sum)
}

# X Y LARGEUR HAUTEUR of a window's inside, on the screen (xdotool's may be off for a framed window).
geometrie_absolue() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF} /Width:/{l=$NF} /Height:/{h=$NF} END{print x, y, l, h}'
}

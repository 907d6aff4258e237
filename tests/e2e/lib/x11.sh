# The X11 layer, sourced through harnais.sh: a private Xvfb, a window manager on it, windows found and
# measured, and the screen read from Xvfb's frame buffer (one picture helper, photo). Defines
# functions only; needs lib/processus.sh.

kLargeurEcran=1280
kHauteurEcran=800

# Xvfb picks a free display itself and writes its number once it accepts clients. Another server
# starting on the same number at that moment can still take it away: then start again. With "tcp" it
# also listens on TCP (this machine's clients only), so that the display can be named by host.
demarrer_xvfb() {  # [tcp]
    local essai i ecoute=(-nolisten tcp)
    [ "${1:-}" = tcp ] && ecoute=(-listen tcp)
    outils_ou_sauter Xvfb xdotool
    mkdir -p "$TRAVAIL/fb"
    for essai in 1 2 3; do
        : >"$TRAVAIL/affichage"
        Xvfb -displayfd 3 -screen 0 "${kLargeurEcran}x${kHauteurEcran}x24" "${ecoute[@]}" -noreset \
            -fbdir "$TRAVAIL/fb" 3>"$TRAVAIL/affichage" 2>"$TRAVAIL/xvfb.txt" &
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
    coin_du_pointeur
}

# The pointer is drawn into the screen picture: kept in a corner, out of the way.
coin_du_pointeur() { xdotool mousemove $((kLargeurEcran - 1)) $((kHauteurEcran - 1)); }

# A real window manager on the server, as on a desktop: it decorates, places and activates windows.
# openbox, mutter (its X11 session) or kwin_x11, in WM_PID once it has said it runs and that it
# handles the active window; its output in $TRAVAIL/wm.txt.
demarrer_gestionnaire() {  # openbox|mutter|kwin_x11
    local i
    outils_ou_sauter "$1" xprop
    case $1 in
    openbox) openbox --sm-disable >"$TRAVAIL/wm.txt" 2>&1 & ;;
    mutter) mutter --x11 --replace --sm-disable >"$TRAVAIL/wm.txt" 2>&1 & ;;
    kwin_x11) kwin_x11 --replace >"$TRAVAIL/wm.txt" 2>&1 & ;;
    *) echec "gestionnaire de fenetres inconnu: $1" ;;
    esac
    WM_PID=$!
    for i in $(seq 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' \
            && xprop -root _NET_SUPPORTED 2>/dev/null | grep -q _NET_ACTIVE_WINDOW && return 0
        vivant "$WM_PID" || break
        sleep 0.1
    done
    echec "$1 ne demarre pas: $(tail -n5 "$TRAVAIL/wm.txt")"
}
demarrer_openbox() { demarrer_gestionnaire openbox; }

# Stops the window manager, and leaves nothing of it on the root window, where it would pass for the
# next one being ready.
arreter_gestionnaire() {
    kill "$WM_PID"
    wait "$WM_PID" 2>/dev/null || true
    WM_PID=
    xprop -root -remove _NET_SUPPORTING_WM_CHECK
    xprop -root -remove _NET_SUPPORTED
}

geometrie() {  # X Y LARGEUR HAUTEUR of a window
    xdotool getwindowgeometry --shell "$1" | awk -F= '/^[XYWIDTHEGH]+=/{v[$1]=$2} END{print v["X"], v["Y"], v["WIDTH"], v["HEIGHT"]}'
}

# X Y LARGEUR HAUTEUR of a window's inside, on the screen (xdotool's may be off for a framed window).
geometrie_absolue() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF} /Width:/{l=$NF} /Height:/{h=$NF} END{print x, y, l, h}'
}

# Whether window ID is the active one.
active() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]; }
# Asks the window manager to activate window ID; mutter 48 may never answer xdotool's --sync, hence
# the bound. Callers check the result themselves.
activer() { timeout 5 xdotool windowactivate --sync "$1" 2>/dev/null || true; }

# The screen, read from Xvfb's frame buffer with the tool the test was given (OUTIL_ECRAN).
ecran_pixel() { "$OUTIL_ECRAN" pixel "$TRAVAIL/fb/Xvfb_screen0" "$1" "$2"; }  # X Y -> "R G B"
ecran_png() { "$OUTIL_ECRAN" png "$TRAVAIL/fb/Xvfb_screen0" "$1"; }            # FILE

# The screen pictured as $TRAVAIL/NAME.png, its path in PHOTO, PAUSE seconds after the call (to let
# the windows paint). With PENDU_E2E_CAPTURES=FOLDER, each picture is also kept there as
# TEST-NAME.png.
photo() {  # NAME [PAUSE]
    [ -z "${2:-}" ] || sleep "$2"
    PHOTO=$TRAVAIL/$1.png
    ecran_png "$PHOTO" || return 1
    if [ -n "${PENDU_E2E_CAPTURES:-}" ]; then
        mkdir -p "$PENDU_E2E_CAPTURES"
        cp "$PHOTO" "$PENDU_E2E_CAPTURES/$NOM_TEST-$1.png"
    fi
}

# 0 when the rectangle shows the background tile repeated from the screen's origin.
ecran_tuiles() {  # X Y LARGEUR HAUTEUR
    "$OUTIL_ECRAN" tuiles "$TRAVAIL/fb/Xvfb_screen0" "$SOURCES/resources/pictures/fond.bmp" "$@"
}

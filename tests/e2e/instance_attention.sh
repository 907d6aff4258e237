#!/usr/bin/env bash
# A second start under a window manager, while another program has the focus: the running game's
# dialog gets the focus, and neither the dialog nor the background is left "demanding attention"
# (_NET_WM_STATE_DEMANDS_ATTENTION, which makes task bars flash); then the same with the whole game
# minimised. Tried under openbox, mutter and KWin, which turn down requests to raise windows from a
# program in the background.
# Exit 77 (skipped) when a window manager is missing, outside CI; under CI=true that is a failure.
# Usage: instance_attention.sh PROGRAMME OUTIL_ECRAN DOSSIER_SOURCES BARRE_TACHES
set -euo pipefail
source "$(dirname "$0")/lib/harnais.sh"
commencer instance_attention "$@"
BARRE_TACHES=$4

demarrer_xvfb
demarrer_bus
preparer_dossier
manquants=()

etat() { xprop -id "$1" _NET_WM_STATE; }

# The other program gets the focus; a loaded machine may take a while to hand it over: ask again
# until it has it.
travailler_ailleurs() {
    for i in $(seq 20); do
        "$BARRE_TACHES" "$autre"
        sleep 0.3
        xdotool mousemove --window "$autre" 50 50 click 1
        [ "$(xdotool getactivewindow)" = "$autre" ] && break
    done
    [ "$(xdotool getactivewindow)" = "$autre" ]
}

# A second start: the dialog gets the focus, and no window of the game is left demanding attention.
second_demarrage() {
    lancer
    attendre_fin "$LANCE" 5 || echec "$wm: la seconde instance tourne encore apres 5 s"
    [ "$FIN" = 0 ] || echec "$wm: la seconde instance sort avec le code $FIN"
    # The window manager answers in its own time: the state it settles in is what the player sees.
    sleep 1.5
    [ "$(xdotool getactivewindow)" = "$dialogue" ] \
        || echec "$wm: le dialogue n'a pas le focus apres un second demarrage (actif: $(xdotool getactivewindow getwindowname 2>&1); fond:$(etat "$fond" | cut -d= -f2); dialogue:$(etat "$dialogue" | cut -d= -f2))"
    for w in "$fond" "$dialogue"; do
        ! etat "$w" | grep -q _NET_WM_STATE_DEMANDS_ATTENTION || echec "$wm: la fenetre $w demande l'attention: $(etat "$w")"
    done
    echo "$wm: dialogue au premier plan, aucune demande d'attention ($(etat "$fond" | cut -d= -f2) /$(etat "$dialogue" | cut -d= -f2))"
}

# Nothing of this round is left for the next window manager to find (two "Event Tester" windows
# would make the other program's window ambiguous).
fin_de_tour() {
    kill -9 "$premiere" "$xev_pid"
    arreter_gestionnaire
    sleep 0.3
}

essayer() {
    local wm=$1 premiere dialogue fond autre xev_pid
    demarrer_gestionnaire "$wm"
    lancer
    premiere=$LANCE
    attendre_dialogue "$premiere"
    dialogue=$DIALOGUE
    fond=$(fenetre_fond "$premiere") || echec "$wm: pas de fenetre de fond"
    # Another program takes the focus, and the player works in it.
    xev -geometry 200x200+10+10 >/dev/null 2>&1 &
    xev_pid=$!
    LANCES+=("$xev_pid")
    autre=
    for i in $(seq 50); do
        autre=$(xdotool search --name '^Event Tester$' 2>/dev/null | head -n1) && [ -n "$autre" ] && break
        sleep 0.1
    done
    [ -n "$autre" ] || echec "$wm: pas de fenetre xev"
    if ! travailler_ailleurs; then
        # mutter 48 under Xvfb gives no other program the focus over the game's maximised window,
        # whoever asks (a click, a task bar's request with the present time): nothing to try here.
        echo "$wm: aucun autre programme ne prend le focus au jeu ici, tour saute"
        fin_de_tour
        return
    fi
    second_demarrage

    # The whole game minimised (a task bar's button does it to the window the player uses), the player
    # back in the other program, then a second start.
    xdotool windowminimize "$dialogue"
    sleep 1
    # mutter 48 refuses to minimise the modal dialog; the background is what a task bar lists.
    if xwininfo -id "$dialogue" | grep -q IsViewable; then
        xdotool windowminimize "$fond"
        sleep 1
    fi
    if xwininfo -id "$fond" | grep -q IsViewable; then
        echo "$wm: refuse de reduire le jeu: pas de second demarrage d'un jeu reduit ici"
        fin_de_tour
        return
    fi
    travailler_ailleurs || echec "$wm: l'autre programme n'a pas le focus"
    second_demarrage
    xwininfo -id "$fond" | grep -q 'IsViewable' || echec "$wm: le fond reste reduit apres un second demarrage"
    echo "$wm: jeu reduit, puis rendu au premier plan"
    fin_de_tour
}

for wm in openbox mutter kwin_x11; do
    if command -v "$wm" >/dev/null; then
        essayer "$wm"
    else
        manquants+=("$wm")
    fi
done
[ ${#manquants[@]} -eq 0 ] || sauter "absent, essais faits sans lui: ${manquants[*]}"

#!/usr/bin/env bash
# GNOME's Wayland session (mutter nested in a private X server): the dialog opens centred over the
# background, and the « Confirmation » box over the dialog, also once the dialog has been dragged
# away. mutter centres a window over its owner only when told that the window is modal.
# Exit 77 (skipped) when mutter is missing, outside CI; under CI=true that is a failure.
# Usage: placement_gnome.sh PROGRAMME OUTIL_ECRAN DOSSIER_SOURCES OUTIL_PIXELS
source "$(dirname "$0")/commun.sh"
piles_completes_sous_asan
PIXELS=$4
kLargeur=629   # the dialog, caption included
kHauteur=378
kBarre=22

outils_ou_sauter mutter dbus-daemon xwininfo
demarrer_xvfb
preparer_dossier

demarrer_bus
mutter --nested --wayland --no-x11 --wayland-display=pendu-gnome >"$TRAVAIL/wm.txt" 2>&1 &
WM_PID=$!
attendre_socket "$WM_PID" "$XDG_RUNTIME_DIR/pendu-gnome" || echec "mutter ne demarre pas: $(tail -n5 "$TRAVAIL/wm.txt")"
# mutter shows its output as a window of the X server, once it is ready.
sortie() {
    xwininfo -root -tree | awk '{for (i = 1; i <= NF; i++) if ($i ~ /^[0-9]+x[0-9]+[+-][0-9]+[+-][0-9]+$/) {
        split($i, g, /[x+]/); if (g[1] >= 640) {print $(i + 1), g[1], g[2]; exit}}}' | tr '+' ' '
}
for i in $(seq 100); do
    read -r sx sy sl sh < <(sortie) && break
    sleep 0.1
done
[ -n "${sh:-}" ] || echec "pas de sortie de mutter sur l'ecran X"
echo "sortie de mutter: ${sl}x$sh en $sx,$sy"

export WAYLAND_DISPLAY=pendu-gnome QT_QPA_PLATFORM=wayland
lancer
jeu=$LANCE

photo() { sleep 0.5; ecran_png "$TRAVAIL/$1.png"; }
# The dialog, from the link bar under its drawing (a colour of its own, whatever the focus); DX DY
# relative to the output.
dialogue() {
    local debut=$SECONDS xy
    until photo dialogue && xy=$("$PIXELS" couleur "$TRAVAIL/dialogue.png" 255 143 32); do
        vivant "$jeu" || echec "le jeu s'est arrete"
        [ $((SECONDS - debut)) -lt 20 ] || echec "pas de dialogue a l'ecran"
    done
    read -r dx dy <<<"$xy"
    dx=$((dx - sx))
    dy=$((dy - sy - kBarre - 313))
}
# The box over the screen pictured in AVANT: "X Y WIDTH HEIGHT" of what changed since, when it is
# wider than any button (a pressed button changes too). Waits for it to come up (present) or go (absent).
boite() {  # AVANT present|absent
    local debut=$SECONDS r
    while :; do
        photo apres
        r=$("$PIXELS" changement "$1" "$TRAVAIL/apres.png") && read -r _ _ l _ <<<"$r" && [ "$l" -ge 200 ] || r=
        if [ "$2" = present ]; then [ -n "$r" ] && { echo "$r"; return 0; }; else [ -z "$r" ] && return 0; fi
        [ $((SECONDS - debut)) -lt 10 ] || return 1
    done
}
# Within TOLERANCE pixels.
proche() { [ $(($1 - $2)) -le "$3" ] && [ $(($2 - $1)) -le "$3" ]; }

dialogue
echo "dialogue en $dx,$dy"
proche "$dx" $(((sl - kLargeur) / 2)) 1 || echec "dialogue pas centre sur le fond: x = $dx pour une sortie de $sl px"
[ "$dy" -gt 0 ] && [ $((dy + kHauteur)) -le "$sh" ] || echec "dialogue hors de la sortie: y = $dy"
# Declared modal, it also has the focus: the player types at once.
[ "$(ecran_pixel $((sx + dx)) $((sy + dy)))" = "255 128 64" ] || echec "dialogue sans le focus: barre de titre $(ecran_pixel $((sx + dx)) $((sy + dy)))"

# The series, then the dialog dragged by its caption towards the bottom right.
cx=$((sx + dx)); cy=$((sy + dy + kBarre))
xdotool mousemove $((cx + 320 + 16 + 40)) $((cy + 53 + 34 + 9)) click 1
sleep 0.5
xdotool mousemove $((sx + dx + 150)) $((sy + dy + 10)) mousedown 1
for pas in 1 2 3 4 5 6; do
    xdotool mousemove_relative -- 12 10
    sleep 0.1
done
xdotool mouseup 1
anciens="$dx $dy"
dialogue
echo "dialogue deplace en $dx,$dy"
[ "$dx $dy" != "$anciens" ] || echec "le dialogue ne s'est pas deplace"

# « Fermer »: the box it opens, as what changed on the screen.
xdotool mousemove $((sx + dx + 569)) $((sy + dy + kBarre + 268))
photo avant
xdotool click 1
read -r bx by bl bh < <(boite "$TRAVAIL/avant.png" present) || echec "pas de boite a l'ecran"
bx=$((bx - sx)); by=$((by - sy))
echo "boite ${bl}x$bh en $bx,$by"
proche $((bx + bl / 2)) $((dx + kLargeur / 2)) 2 || echec "boite pas centree sur le dialogue: x = $bx"
[ "$by" -ge "$dy" ] && [ $((by + bh)) -le $((dy + kHauteur)) ] || echec "boite pas sur le dialogue: y = $by"

# « Non », then « Fermer » and « Oui »: the game ends.
xdotool key Escape
boite "$TRAVAIL/avant.png" absent || echec "la boite reste apres Echap"
xdotool click 1
boite "$TRAVAIL/avant.png" present >/dev/null || echec "pas de boite au second clic sur Fermer"
xdotool key Return
attendre_fin "$jeu" 10 || echec "le jeu ne se termine pas"
[ "$FIN" = 0 ] || echec "le jeu sort avec le code $FIN"
echo "dialogue et boite centres par mutter"

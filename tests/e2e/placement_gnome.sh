#!/usr/bin/env bash
# GNOME's Wayland session (mutter nested in a private X server): the dialog opens centred over the
# background, and the « Confirmation » box over the dialog, also once the dialog has been dragged
# away. mutter centres a window over its owner only when told that the window is modal.
# Exit 77 (skipped) when mutter is missing, outside CI; under CI=true that is a failure.
# Usage: placement_gnome.sh PROGRAMME OUTIL_ECRAN DOSSIER_SOURCES OUTIL_PIXELS
set -euo pipefail
source "$(dirname "$0")/lib/harnais.sh"
commencer placement_gnome "$@"
piles_completes_sous_asan
PIXELS=$4
kHauteur=$((kHauteurBarre + kHauteurClient))  # the dialog, caption included

demarrer_xvfb
preparer_dossier
demarrer_mutter
read -r sx sy sl sh <<<"$SORTIE"
echo "sortie de mutter: ${sl}x$sh en $sx,$sy"

lancer
jeu=$LANCE

# The dialog, from the link bar under its drawing (a colour of its own, whatever the focus); DX DY
# relative to the output.
dialogue() {
    local debut=$SECONDS xy
    until photo dialogue 0.5 && xy=$("$PIXELS" couleur "$PHOTO" $kCouleurLien); do
        vivant "$jeu" || echec "le jeu s'est arrete"
        [ $((SECONDS - debut)) -lt 20 ] || echec "pas de dialogue a l'ecran"
    done
    read -r dx dy <<<"$xy"
    dx=$((dx - sx))
    dy=$((dy - sy - kHauteurBarre - kLienY))
}
# The box over the screen pictured in AVANT: "X Y WIDTH HEIGHT" of what changed since, when it is
# wider than any button (a pressed button changes too). Waits for it to come up (present) or go (absent).
boite() {  # AVANT present|absent
    local debut=$SECONDS r
    while :; do
        photo apres 0.5
        r=$("$PIXELS" changement "$1" "$TRAVAIL/apres.png") && read -r _ _ l _ <<<"$r" && [ "$l" -ge 200 ] || r=
        if [ "$2" = present ]; then [ -n "$r" ] && { echo "$r"; return 0; }; else [ -z "$r" ] && return 0; fi
        [ $((SECONDS - debut)) -lt 10 ] || return 1
    done
}
# Within TOLERANCE pixels.
proche() { [ $(($1 - $2)) -le "$3" ] && [ $(($2 - $1)) -le "$3" ]; }

dialogue
echo "dialogue en $dx,$dy"
proche "$dx" $(((sl - kLargeurDialogue) / 2)) 1 || echec "dialogue pas centre sur le fond: x = $dx pour une sortie de $sl px"
[ "$dy" -gt 0 ] && [ $((dy + kHauteur)) -le "$sh" ] || echec "dialogue hors de la sortie: y = $dy"
# Declared modal, it also has the focus: the player types at once.
[ "$(ecran_pixel $((sx + dx)) $((sy + dy)))" = "$kCouleurTitreActif" ] || echec "dialogue sans le focus: barre de titre $(ecran_pixel $((sx + dx)) $((sy + dy)))"

# The series, then the dialog dragged by its caption towards the bottom right.
cx=$((sx + dx)); cy=$((sy + dy + kHauteurBarre))
read -r px py < <(point_serie 0)
xdotool mousemove $((cx + px)) $((cy + py)) click 1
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
xdotool mousemove $((sx + dx + kFermerX + 45)) $((sy + dy + kHauteurBarre + kBoutonsY + 17))
photo avant 0.5
xdotool click 1
read -r bx by bl bh < <(boite "$TRAVAIL/avant.png" present) || echec "pas de boite a l'ecran"
bx=$((bx - sx)); by=$((by - sy))
echo "boite ${bl}x$bh en $bx,$by"
proche $((bx + bl / 2)) $((dx + kLargeurDialogue / 2)) 2 || echec "boite pas centree sur le dialogue: x = $bx"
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

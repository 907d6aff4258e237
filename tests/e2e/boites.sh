#!/usr/bin/env bash
# The message boxes under a real window manager (openbox): each title drawn whole by the frame, the
# "BRAVO !" box included. The same title on a wide window of another program is the reference: its
# text must appear pixel for pixel in the box's title bar, where a cut title shows "I…" instead.
# A minimised box is no dead end: openbox takes the game down with it, and a second start brings
# the box back, active and answerable.
# Usage: boites.sh PROGRAMME OUTIL_ECRAN DOSSIER_SOURCES OUTIL_PIXELS
set -euo pipefail
source "$(dirname "$0")/lib/harnais.sh"
commencer boites "$@"
PIXELS=$4

outils_ou_sauter openbox xmessage
demarrer_xvfb
demarrer_openbox
preparer_dossier
printf '\r\n' >"$DOSSIER/Vide.pdu"  # sorts after Essai.pdu; holds no word

fenetre_titree() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1; }
# The frame openbox draws around a window: X Y LARGEUR and the title bar's height.
cadre() {
    local e x y l
    read -r x y l _ < <(geometrie_absolue "$1")
    e=$(xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/^.*= //p' | tr -d ' ')
    IFS=, read -r eg ed eh _ <<<"$e"
    [ -n "$eh" ] || echec "pas de cadre autour de la fenetre $1"
    echo $((x - eg)) $((y - eh)) $((l + eg + ed)) "$eh"
}

# The window titled TITLE, once it is active: its id in W, its frame in CADRE (x y width height), the
# screen pictured in $TRAVAIL/KIND-TITLE.png. KIND names it in failures.
photographier_active() {  # KIND TITLE
    local genre=$1 titre=$2
    attendre '[ -n "$(fenetre_titree "$titre")" ]' 'pas de $genre \"$titre\"'
    W=$(fenetre_titree "$titre")
    attendre 'active "$W"' '$genre \"$titre\" jamais active'
    sleep 0.3
    read -r -a CADRE < <(cadre "$W")
    ecran_png "$TRAVAIL/$genre-$titre.png"
}

# The reference title: a plain X window wide enough for any title, active as the box will be.
reference() {
    local titre=$1 pid rx ry rl rh
    xmessage -title "$titre" -geometry 700x60+10+10 "reference" &
    pid=$!
    photographier_active reference "$titre"
    read -r rx ry rl rh <<<"${CADRE[*]}"
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    attendre '[ -z "$(fenetre_titree "$titre")" ]' 'la reference \"$titre\" reste'
    # Away from the frame's icon and buttons, the bar holds only the title.
    REFERENCE=("$TRAVAIL/reference-$titre.png" $((rx + 60)) $((ry + 1)) $((rl - 160)) $((rh - 1)))
}

# The box of that title, active: its title bar holds the reference's text whole.
verifier_titre() {
    local titre=$1 bx by bl bh
    photographier_active boite "$titre"
    read -r bx by bl bh <<<"${CADRE[*]}"
    resultat=$("$PIXELS" titre "${REFERENCE[@]}" "$TRAVAIL/boite-$titre.png" "$bx" $((by + 1)) "$bl" $((bh - 1))) \
        || echec "boite \"$titre\" de $bl px: titre coupe ($resultat)"
    echo "$titre: cadre de $bl px, $resultat"
    BOITE=$W
}
repondre_boite() {
    xdotool windowfocus --sync "$BOITE"
    xdotool key "$1"
}

for titre in Avertissement Information Confirmation; do
    reference "$titre"
    eval "REF_$titre=(\"\${REFERENCE[@]}\")"
done

lancer
jeu=$LANCE
attendre_dialogue "$jeu"
attendre 'active "$DIALOGUE"' "le dialogue n'est jamais actif"

# The empty series, browsed to and chosen with Enter: a warning.
xdotool key Tab End Return
REFERENCE=("${REF_Avertissement[@]}")
verifier_titre Avertissement
repondre_boite Return

# The one-word series played to its end: "BRAVO !", the narrowest box.
xdotool key Down Return
sleep 0.5
for lettre in c h a t; do
    xdotool key "$lettre" Return
    sleep 0.2
done
REFERENCE=("${REF_Information[@]}")
verifier_titre Information
repondre_boite Return

xdotool key alt+f
REFERENCE=("${REF_Confirmation[@]}")
verifier_titre Confirmation

cachee() { xprop -id "$1" _NET_WM_STATE 2>/dev/null | grep -q HIDDEN; }
xdotool windowminimize --sync "$BOITE" 2>/dev/null || xdotool windowminimize "$BOITE"
attendre 'cachee "$BOITE"' "la boite ne se reduit pas"
lancer
attendre_fin "$LANCE" 5 || echec "la seconde instance tourne encore"
attendre '! cachee "$BOITE" && active "$BOITE"' "la boite reduite ne revient pas au second lancement"
repondre_boite Return
attendre_fin "$jeu" 10 || echec "le programme tourne encore apres \"&Oui\""
echo "sous openbox: chaque titre de boite dessine en entier"

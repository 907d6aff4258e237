#!/usr/bin/env bash
# A whole run as a player sees it: the tiled background, the dialog centred in front of it, a series
# chosen in the picker, the word played to "BRAVO !", a 27-character entry (longer than the word
# field) played to a win and again to a loss, then Alt+F and "&Oui": exit code 0, and the program's
# folder exactly as it was.
# Usage: partie.sh PROGRAMME OUTIL_ECRAN DOSSIER_SOURCES
# With PENDU_E2E_CAPTURES=FOLDER, the screen as the dialog first shows is kept there.
set -euo pipefail
source "$(dirname "$0")/lib/harnais.sh"
commencer partie "$@"

demarrer_xvfb
preparer_dossier
printf 'il pleut des cordes ce soir\r\n' >"$DOSSIER/Long.pdu"  # 27 characters, listed after Essai
avant=$(empreinte_dossier)

lancer
jeu=$LANCE
attendre_dialogue "$jeu"
fond=$(fenetre_fond "$jeu") || echec "pas de fenetre de fond couvrant l'ecran"
read -r fx fy fl fh < <(geometrie "$fond")
[ "$fx $fy $fl $fh" = "0 0 $kLargeurEcran $kHauteurEcran" ] || echec "fond en $fx,$fy ${fl}x$fh au lieu de tout l'ecran"
read -r dx dy dl dh < <(geometrie "$DIALOGUE")
[ "$dx" = $(((kLargeurEcran - dl) / 2)) ] && [ "$dy" = $(((kHauteurEcran - dh) / 2)) ] \
    || echec "dialogue en $dx,$dy (${dl}x$dh), pas centre"

photo dialogue 0.5  # once both windows have painted
# Around the dialog, the screen is the tile repeated from the origin; over it, it is not.
ecran_tuiles 0 0 "$kLargeurEcran" "$dy" || echec "le fond au-dessus du dialogue n'est pas le pavage de la tuile"
ecran_tuiles 0 0 "$dx" "$kHauteurEcran" || echec "le fond a gauche du dialogue n'est pas le pavage de la tuile"
resultat=0
ecran_tuiles "$dx" "$dy" "$dl" "$dh" >/dev/null || resultat=$?
[ "$resultat" = 1 ] || echec "le dialogue n'est pas devant le fond"

# The only series is the list's first row.
choisir_serie 0
trouver_mot chat

# Proposes each key in turn: the game ends on the last one, with an "Information" box, and not before.
jouer_jusqu_a_la_fin() {
    local reste=$# touche
    for touche in "$@"; do
        reste=$((reste - 1))
        proposer_lettre "$touche"
        if [ "$reste" -gt 0 ] && xdotool search --onlyvisible --name '^(Information|Avertissement)$' >/dev/null 2>&1; then
            echec "partie finie ou refusee avant la touche $touche"
        fi
    done
    repondre Information
    sleep 0.3
}
# The long entry, chosen again with Alt+S before each game: the picker's second row.
choisir_long() {
    xdotool key alt+s
    sleep 0.5
    choisir_serie 1
}
# Won: each of its letters and the blank, the last one ending the game.
choisir_long
jouer_jusqu_a_la_fin i l space p e u t d s c o r
# Lost at level 1: the 14th letter it does not hold ends the game.
choisir_long
jouer_jusqu_a_la_fin a b f g h j k m n q v w x y

# The keyboard is back with the dialog once the box closes.
quitter_jeu "$jeu"

apres=$(empreinte_dossier)
[ "$avant" = "$apres" ] || echec "le dossier du programme a change: $(diff <(echo "$avant") <(echo "$apres"))"
echo "partie jouee, code 0, dossier intact"

#!/usr/bin/env bash
# A word series named on the command line, as a file manager starts the game, under openbox: the game
# starts on that series instead of waiting in the picker (a path relative to the folder it is started
# from); while a word is in play, a second start with another series ends by itself and the running
# game plays that series once the word is won, the word going on meanwhile.
# Usage: serie_ouverte.sh PROGRAMME OUTIL_ECRAN DOSSIER_SOURCES
# With PENDU_E2E_CAPTURES=FOLDER, the screens of each step are kept there.
set -euo pipefail
source "$(dirname "$0")/lib/harnais.sh"
commencer serie_ouverte "$@"

demarrer_xvfb
demarrer_openbox
preparer_dossier
export XDG_DATA_HOME=$TRAVAIL/donnees
mkdir -p "$TRAVAIL/recus" "$TRAVAIL/ailleurs"
printf 'HIBOU\r\n' >"$TRAVAIL/recus/Hibou.pdu"
printf 'girafe\n' >"$TRAVAIL/recus/Girafe.pdu"

lancer_depuis "$TRAVAIL/recus" Hibou.pdu
jeu=$LANCE
attendre_dialogue "$jeu"
sleep 0.5
[ "$(couleur_choix)" != "$kCouleurChoix" ] || echec "le jeu lance avec une serie attend dans le selecteur"
photo ligne-de-commande
xdotool windowfocus --sync "$DIALOGUE"
proposer_lettre h

lancer_depuis "$TRAVAIL/ailleurs" ../recus/Girafe.pdu
seconde=$LANCE
attendre_fin "$seconde" 5 || echec "le second lancement tourne encore apres 5 s"
[ "$FIN" = 0 ] || echec "le second lancement sort avec le code $FIN"
sleep 0.5
photo seconde-serie-en-attente
xdotool windowfocus --sync "$DIALOGUE"
trouver_mot ibou  # the word in play, whole
xdotool windowfocus --sync "$DIALOGUE"
trouver_mot girafe  # then the series the second start gave
photo seconde-serie-jouee
xdotool windowfocus --sync "$DIALOGUE"
quitter_jeu "$jeu"
echo "serie de la ligne de commande jouee; serie d'un second lancement jouee a la fin du mot en cours"

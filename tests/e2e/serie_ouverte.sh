#!/usr/bin/env bash
# A word series named on the command line, as a file manager starts the game, under openbox: the game
# starts on that series instead of waiting in the picker (a path relative to the folder it is started
# from); while a word is in play, a second start with another series ends by itself and the running
# game plays that series once the word is won, the word going on meanwhile.
# Usage: serie_ouverte.sh PROGRAMME OUTIL_ECRAN DOSSIER_SOURCES [DOSSIER_CAPTURES]
source "$(dirname "$0")/commun.sh"
CAPTURES=${4:-}

demarrer_xvfb
demarrer_openbox
preparer_dossier
export XDG_DATA_HOME=$TRAVAIL/donnees
mkdir -p "$TRAVAIL/recus" "$TRAVAIL/ailleurs"
printf 'HIBOU\r\n' >"$TRAVAIL/recus/Hibou.pdu"
printf 'girafe\n' >"$TRAVAIL/recus/Girafe.pdu"

# Starts the program from FOLDER with one argument; its pid lands in LANCE.
lancer_avec() {  # DOSSIER ARGUMENT
    local n=${#LANCES[@]}
    (cd "$1" && exec "$DOSSIER/jeu-du-pendu" "$2") >"$TRAVAIL/sortie-$n.txt" 2>&1 &
    LANCE=$!
    LANCES+=("$LANCE")
}
capturer() { [ -z "$CAPTURES" ] || { mkdir -p "$CAPTURES" && ecran_png "$CAPTURES/$1"; }; }

read_fond_du_choix() {
    local dx dy dh
    read -r dx dy _ dh < <(geometrie "$DIALOGUE")
    ecran_pixel $((dx + 318 + 128)) $((dy + dh - 356 + 51 + 200))
}

lancer_avec "$TRAVAIL/recus" Hibou.pdu
jeu=$LANCE
attendre_dialogue "$jeu"
sleep 0.5
[ "$(read_fond_du_choix)" != "214 214 228" ] || echec "le jeu lance avec une serie attend dans le selecteur"
capturer ligne-de-commande.png
xdotool windowfocus --sync "$DIALOGUE"
proposer_lettre h

lancer_avec "$TRAVAIL/ailleurs" ../recus/Girafe.pdu
seconde=$LANCE
attendre_fin "$seconde" 5 || echec "le second lancement tourne encore apres 5 s"
[ "$FIN" = 0 ] || echec "le second lancement sort avec le code $FIN"
sleep 0.5
capturer seconde-serie-en-attente.png
xdotool windowfocus --sync "$DIALOGUE"
trouver_mot ibou  # the word in play, whole
xdotool windowfocus --sync "$DIALOGUE"
trouver_mot girafe  # then the series the second start gave
capturer seconde-serie-jouee.png
xdotool windowfocus --sync "$DIALOGUE"
quitter_jeu "$jeu"
echo "serie de la ligne de commande jouee; serie d'un second lancement jouee a la fin du mot en cours"

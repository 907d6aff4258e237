#!/usr/bin/env bash
# The player's own series folder ($XDG_DATA_HOME/jeu-du-pendu/series) as a player uses it: its series
# are listed with the program's ones in one sorted list and played to "BRAVO !"; a file of the same
# name as a program's series replaces it; folders and a link to a pipe named *.pdu stay out of the
# list; a series whose name is not UTF-8 is listed and played. Afterwards the program's folder and
# every series file are exactly as they were. A series put into the folder or taken from it while the
# picker shows is listed or goes at once.
# Usage: series_joueur.sh PROGRAMME OUTIL_ECRAN DOSSIER_SOURCES
set -euo pipefail
source "$(dirname "$0")/lib/harnais.sh"
commencer series_joueur "$@"

demarrer_xvfb
preparer_dossier  # the program's series: Essai.pdu, "CHAT"
export XDG_DATA_HOME=$TRAVAIL/donnees
JOUEUR=$XDG_DATA_HOME/jeu-du-pendu/series
mkdir -p "$JOUEUR"
printf 'loup\n' >"$JOUEUR/Mes mots.pdu"
# Would come first in the list if they were listed, and would shift every row below.
mkdir "$JOUEUR/Aaa.pdu"
mkfifo "$JOUEUR/tube"
ln -s tube "$JOUEUR/Abc.pdu"

empreintes() {
    empreinte_dossier
    (cd "$JOUEUR" && find . -printf '%p %s %m %y\n' | sort && find . -type f -print0 | sort -z | xargs -0 sha256sum)
}

# One run: for each "ROW WORD" pair, a series chosen and won; then Alt+F and "&Oui".
partie() {
    lancer
    local jeu=$LANCE premier=1 ligne mot
    attendre_dialogue "$jeu"
    sleep 0.5
    while [ $# -gt 0 ]; do
        ligne=$1 mot=$2
        shift 2
        [ "$premier" = 1 ] || { xdotool key alt+s; sleep 0.3; }
        premier=0
        choisir_serie "$ligne"
        trouver_mot "$mot"
    done
    quitter_jeu "$jeu"
}

avant=$(empreintes)
# Essai.pdu (the program's) then "Mes mots.pdu" (the player's).
partie 0 chat 1 loup
apres=$(empreintes)
[ "$avant" = "$apres" ] || echec "des fichiers ont change: $(diff <(echo "$avant") <(echo "$apres"))"
echo "serie du joueur listee apres celle du jeu et jouee"

# The player's Essai.pdu replaces the program's one, in the list and in play.
printf 'OURS\r\n' >"$JOUEUR/Essai.pdu"
avant=$(empreintes)
partie 0 ours 1 loup
apres=$(empreintes)
[ "$avant" = "$apres" ] || echec "des fichiers ont change: $(diff <(echo "$avant") <(echo "$apres"))"
echo "serie du joueur de meme nom jouee a la place de celle du jeu; dossiers intacts"

# A name in Latin-1 bytes, as an old archive unpacks it ("zèbre" with a lone 0xE9): listed last, with
# that byte shown replaced, and played.
printf 'ZEBU\r\n' >"$JOUEUR/z$(printf '\351')bre.pdu"
partie 2 zebu
echo "serie au nom en Latin-1 listee et jouee"
rm "$JOUEUR/z$(printf '\351')bre.pdu"

# A series put into the player's folder while the picker shows is listed there at once and played,
# and one taken away goes, with no restart.
lancer
jeu=$LANCE
attendre_dialogue "$jeu"
sleep 0.5
printf 'zebu\n' >"$JOUEUR/Bestiaire.pdu"  # first in the list
rm "$JOUEUR/Mes mots.pdu"                 # last of the three until now
sleep 0.5
choisir_serie 0
trouver_mot zebu
xdotool key alt+s
sleep 0.3
choisir_serie 1
trouver_mot ours  # the player's Essai.pdu, now second
xdotool key alt+s
sleep 0.3
choisir_serie 2   # no third series any more: the picker stays
[ -z "$(xdotool search --onlyvisible --name '^Information$' 2>/dev/null)" ] || echec "une serie retiree encore jouee"
quitter_jeu "$jeu"
echo "serie ajoutee au dossier du joueur listee et jouee, serie retiree partie, sans redemarrer"

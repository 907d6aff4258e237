#!/usr/bin/env bash
# The player's folder where the base-directory rules put it: started from a scratch folder with a
# relative XDG_DATA_HOME, the game shows its dialog, creates nothing in the folder it was started
# from, and makes the player's folder under the home instead.
# Usage: dossier_joueur.sh PROGRAMME OUTIL_ECRAN DOSSIER_SOURCES
set -euo pipefail
source "$(dirname "$0")/lib/harnais.sh"
commencer dossier_joueur "$@"

demarrer_xvfb
preparer_dossier
DEPART=$TRAVAIL/depart
MAISON=$TRAVAIL/maison
mkdir "$DEPART" "$MAISON"

HOME=$MAISON XDG_DATA_HOME=donnees-relatives lancer_depuis "$DEPART"
jeu=$LANCE
attendre_dialogue "$jeu"
# The dialog makes the folder when it first shows; give it a moment past the first paint.
for i in $(seq 50); do
    [ -d "$MAISON/.local/share/jeu-du-pendu/series" ] && break
    sleep 0.1
done
cree=$(cd "$DEPART" && find . -mindepth 1)
[ -z "$cree" ] || echec "le jeu a cree dans son dossier de depart: $cree"
[ -d "$MAISON/.local/share/jeu-du-pendu/series" ] \
    || echec "pas de dossier du joueur sous la maison: $(cd "$MAISON" && find .)"
[ "$(stat -c %a "$MAISON/.local/share/jeu-du-pendu/series")" = 700 ] || echec "dossier du joueur ouvert aux autres"
echo "XDG_DATA_HOME relatif ignore: rien dans le dossier de depart, series sous la maison"

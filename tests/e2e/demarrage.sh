#!/usr/bin/env bash
# A launcher's "starting" feedback ends, under openbox: a listener on the root window hears the
# start-up "remove" message for the id the launcher gave (DESKTOP_STARTUP_ID), from the first start
# when its window shows, and for a second start, which shows none, from the running game within a
# second. The call to the front carries the launcher's time; an id the launcher could not have
# given (a time to come, too long, quotes) does no harm.
# Usage: demarrage.sh PROGRAMME OUTIL_ECRAN DOSSIER_SOURCES OUTIL_DEMARRAGE HEURE_DU_LANCEUR(0|1)
set -euo pipefail
source "$(dirname "$0")/lib/harnais.sh"
commencer demarrage "$@"
DEMARRAGE=$4
HEURE_DU_LANCEUR=$5
kDelaiMs=1000

demarrer_xvfb
demarrer_openbox
preparer_dossier
"$DEMARRAGE" "$TRAVAIL/messages.txt" &
ARRETER+=($!)
attendre '[ -s "$TRAVAIL/messages.txt" ]' "l'ecoute des messages de demarrage ne demarre pas"

maintenant_ms() { date +%s%3N; }
# The line "info <ms> remove: ID=<id>" for an id written as given.
fin_entendue() { grep -qxF -- "$1" <(cut -d' ' -f3- "$TRAVAIL/messages.txt"); }
# Starts the game as a launcher would, with ID.
lancer_avec() { DESKTOP_STARTUP_ID=$1 lancer; }
# A second start with ID: it ends, having called the game.
second_avec() {
    lancer_avec "$1"
    attendre_fin "$LANCE" 10 || echec "le second lancement ne se termine pas"
    [ "$FIN" = 0 ] || echec "le second lancement finit par $FIN"
}

# The first start: Qt says the start is over when the game's first window shows.
id="pendu-premier-$$_TIME$("$DEMARRAGE" heure)"
lancer_avec "$id"
jeu=$LANCE
attendre 'dialogue=$(fenetre_dialogue "$jeu")' "pas de dialogue"
attendre "fin_entendue 'remove: ID=$id'" "pas de fin de demarrage pour le premier lancement: $(cat "$TRAVAIL/messages.txt")" 5
echo "premier lancement: $(grep -F "$id" "$TRAVAIL/messages.txt")"

# The second start, with another program in front, as from a launcher clicked a moment ago.
xmessage -geometry +600+500 autre &
ARRETER+=($!)
attendre 'autre=$(xdotool search --name "^xmessage$" | head -n1) && [ -n "$autre" ]' "pas d'autre programme"
activer "$autre"
sleep 0.5
heure=$("$DEMARRAGE" heure)
id="pendu-second-$$_TIME$heure"
debut=$(maintenant_ms)
lancer_avec "$id"
until fin_entendue "remove: ID=$id"; do
    [ $(($(maintenant_ms) - debut)) -lt $((5 * kDelaiMs)) ] || echec "pas de fin de demarrage pour le second lancement: $(cat "$TRAVAIL/messages.txt")"
    sleep 0.02
done
delai=$(($(maintenant_ms) - debut))
echo "second lancement: fin entendue en $delai ms"
[ "$delai" -le "$kDelaiMs" ] || echec "fin de demarrage entendue en $delai ms (plus de $kDelaiMs)"
attendre_fin "$LANCE" 10 || echec "le second lancement ne se termine pas"
attendre 'active "$dialogue"' "le dialogue n'a pas le focus apres le second lancement"
if [ "$HEURE_DU_LANCEUR" = 1 ]; then
    grep -qE "^activation [0-9]+ $heure\$" "$TRAVAIL/messages.txt" \
        || echec "l'activation ne porte pas l'heure du lanceur ($heure): $(grep activation "$TRAVAIL/messages.txt")"
    echo "activation a l'heure du lanceur: $heure"
fi

# Ids no launcher gives: each heard back whole or not at all, and the game called all the same.
activer "$autre"
attendre 'active "$autre"' "l'autre programme ne prend pas le focus"
futur=$(($("$DEMARRAGE" heure) + 100000))
second_avec "pendu-futur-$$_TIME$futur"
attendre "fin_entendue 'remove: ID=pendu-futur-$$_TIME$futur'" "pas de fin pour un id a l'heure future" 5
attendre 'active "$dialogue"' "un id a l'heure future laisse le jeu sans le focus"
grep -qE "^activation [0-9]+ $futur\$" "$TRAVAIL/messages.txt" && echec "l'activation porte une heure a venir ($futur)"

second_avec 'pendu-"cite"\oblique'
attendu='remove: ID="pendu-\"cite\"\\oblique"'
attendre 'fin_entendue "$attendu"' "id cite mal rendu: $(tail -n3 "$TRAVAIL/messages.txt")" 5

long=$(printf 'x%.0s' $(seq 300))
second_avec "$long"
sleep 1
grep -qF "$long" "$TRAVAIL/messages.txt" && echec "un id trop long a ete repris"
vivant "$jeu" || echec "le jeu s'est arrete"
echo "ids hors norme: sans effet"
quitter_jeu "$jeu"
exit 0

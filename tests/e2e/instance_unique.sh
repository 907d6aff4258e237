#!/usr/bin/env bash
# One instance per session: a second start ends by itself within 3 s without showing a window and
# leaves the first in front; a killed instance leaves no marker; of ten simultaneous starts one runs.
# Usage: instance_unique.sh PROGRAMME OUTIL_ECRAN DOSSIER_SOURCES GUETTEUR
set -euo pipefail
source "$(dirname "$0")/lib/harnais.sh"
commencer instance_unique "$@"
GUETTEUR=$4

demarrer_xvfb
preparer_dossier

lancer
premiere=$LANCE
attendre_dialogue "$premiere"
dialogue=$DIALOGUE

for essai in 1 2; do
    # Every window mapped while the second instance lives is logged, however briefly it shows. The
    # last round's log goes first, or its "pret" would pass for this watcher's.
    rm -f "$TRAVAIL/cartes.txt"
    "$GUETTEUR" "$TRAVAIL/cartes.txt" &
    guetteur=$!
    for i in $(seq 100); do
        [ -s "$TRAVAIL/cartes.txt" ] || ! vivant "$guetteur" && break
        sleep 0.05
    done
    [ -s "$TRAVAIL/cartes.txt" ] || echec "le guetteur de fenetres ne demarre pas"
    lancer
    seconde=$LANCE
    attendre_fin "$seconde" 3 || echec "la seconde instance tourne encore apres 3 s"
    [ "$FIN" = 0 ] || echec "la seconde instance sort avec le code $FIN"
    sleep 0.2
    kill "$guetteur"
    wait "$guetteur" 2>/dev/null || true
    ! grep -q '^carte' "$TRAVAIL/cartes.txt" || echec "une fenetre est apparue: $(grep '^carte' "$TRAVAIL/cartes.txt")"
    vivant "$premiere" || echec "la premiere instance s'est arretee"
done
# Called to the front, the first keeps its dialog in front of its background.
sleep 0.3
read -r dx dy dl dh < <(geometrie "$dialogue")
resultat=0
ecran_tuiles "$dx" "$dy" "$dl" "$dh" >/dev/null || resultat=$?
[ "$resultat" = 1 ] || echec "le dialogue est passe derriere le fond"

kill -9 "$premiere"
wait "$premiere" 2>/dev/null || true
lancer
apres_crash=$LANCE
attendre_dialogue "$apres_crash"
kill -9 "$apres_crash"
wait "$apres_crash" 2>/dev/null || true

dix=()
for i in $(seq 10); do
    lancer
    dix+=("$LANCE")
done
debut=$SECONDS
while :; do
    vivants=0
    for pid in "${dix[@]}"; do vivant "$pid" && vivants=$((vivants + 1)); done
    [ "$vivants" -le 1 ] && break
    [ $((SECONDS - debut)) -lt 10 ] || break
    sleep 0.1
done
[ "$vivants" = 1 ] || echec "$vivants instances tournent apres dix demarrages simultanes"
for pid in "${dix[@]}"; do
    if vivant "$pid"; then
        attendre_dialogue "$pid"
    else
        attendre_fin "$pid" 1
        [ "$FIN" = 0 ] || echec "une instance refusee sort avec le code $FIN"
    fi
done
echo "une seule instance a chaque fois"

#!/usr/bin/env bash
# The harness's own clean-up: a test that ends well, its watchdog set (as ctest runs every script),
# ends with its own exit code at once, 20 times out of 20, whether it stops at the first failing
# command (set -e) or reads the codes itself (sans_affichage.sh): the watchdog stopped at the end never
# passes for one that fired.
# Usage: nettoyage.sh PROGRAMME OUTIL_ECRAN DOSSIER_SOURCES
set -euo pipefail
source "$(dirname "$0")/lib/harnais.sh"
commencer nettoyage "$@"

for options in "-euo pipefail" "-uo pipefail"; do
    cat >"$TRAVAIL/court.sh" <<FIN
set $options
source "$(dirname "$0")/lib/harnais.sh"
commencer court "\$@"
echo fait
FIN
    for essai in $(seq 20); do
        debut=$SECONDS code=0
        PENDU_E2E_LIMITE=30 bash "$TRAVAIL/court.sh" "$@" >"$TRAVAIL/court.txt" 2>&1 || code=$?
        [ "$code" = 0 ] && [ "$(cat "$TRAVAIL/court.txt")" = fait ] \
            || echec "set $options, essai $essai: code $code, sortie: $(cat "$TRAVAIL/court.txt")"
        [ $((SECONDS - debut)) -lt 10 ] || echec "set $options, essai $essai: $((SECONDS - debut)) s pour finir"
    done
    echo "set $options: 20 fins nettes"
done
echo "gardien arrete sans se declencher"

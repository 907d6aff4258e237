#!/usr/bin/env bash
# Started with no display at all: a message in French and in English on standard error, exit code 1,
# and never the advice to reinstall.
# Usage: sans_affichage.sh PROGRAMME
set -uo pipefail
sortie=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$1" 2>&1 >/dev/null)
code=$?
echo "$sortie"
[ "$code" = 1 ] || { echo "ECHEC: code de sortie $code au lieu de 1" >&2; exit 1; }
grep -q "aucun affichage graphique" <<<"$sortie" || { echo "ECHEC: pas de message en francais" >&2; exit 1; }
grep -q "no graphical display" <<<"$sortie" || { echo "ECHEC: pas de message en anglais" >&2; exit 1; }
! grep -qi "reinstall" <<<"$sortie" || { echo "ECHEC: le message parle de reinstaller" >&2; exit 1; }
echo "sans affichage: message clair, code 1"

#!/usr/bin/env bash
# Started with no display at all, or with one that cannot be opened (a malformed DISPLAY, no server
# on its number, a number libxcb would cut to another display, a Wayland socket that is not there):
# a message in French and in English on standard error, exit code 1, and never Qt's abort with its
# advice to reinstall.
# Usage: sans_affichage.sh PROGRAMME OUTIL_ECRAN DOSSIER_SOURCES
# Not -e: the program is expected to fail, and its code is read.
set -uo pipefail
source "$(dirname "$0")/lib/harnais.sh"
commencer sans_affichage "$@"
RUN=$TRAVAIL/run
mkdir -m 0700 "$RUN"
# A display number no server uses here.
libre=249
while [ -e "/tmp/.X11-unix/X$libre" ] || [ -e "/tmp/.X$libre-lock" ]; do libre=$((libre - 1)); done

essayer() {  # DESCRIPTION TEXTE_ATTENDU ENV...
    local description=$1 attendu=$2 sortie code
    shift 2
    sortie=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_RUNTIME_DIR="$RUN" "$@" "$PROGRAMME" 2>&1 >/dev/null)
    code=$?
    echo "$description: code $code; $sortie"
    [ "$code" = 1 ] || echec "$description: code de sortie $code au lieu de 1"
    grep -q "$attendu" <<<"$sortie" || echec "$description: pas de message en francais"
    grep -q "Jeu du pendu: " <<<"$sortie" || echec "$description: pas de message en anglais"
    ! grep -qi "reinstall" <<<"$sortie" || echec "$description: le message parle de reinstaller"
}

essayer "sans affichage" "aucun affichage graphique"
essayer "DISPLAY=':$libre ' (blanc final)" "n'est pas un nom d'affichage" DISPLAY=":$libre "
essayer "DISPLAY=:$((libre + 4294967296))" "n'est pas un nom d'affichage" DISPLAY=":$((libre + 4294967296))"
essayer "DISPLAY=:$libre sans serveur" "impossible d'ouvrir l'affichage" DISPLAY=":$libre"
essayer "DISPLAY=:$libre sans serveur, xcb" "impossible d'ouvrir l'affichage" DISPLAY=":$libre" QT_QPA_PLATFORM=xcb
essayer "WAYLAND_DISPLAY sans socket" "impossible d'ouvrir l'affichage" WAYLAND_DISPLAY=pendu-absent
essayer "WAYLAND_DISPLAY sans socket, wayland" "impossible d'ouvrir l'affichage" WAYLAND_DISPLAY=pendu-absent \
    QT_QPA_PLATFORM=wayland
echo "sans affichage utilisable: message clair, code 1"

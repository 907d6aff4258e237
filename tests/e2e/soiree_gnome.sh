#!/usr/bin/env bash
# A long evening on GNOME's Wayland session (mutter nested in a private X server, as
# e2e_placement_gnome runs it): the game dialog, declared modal to mutter as the game does it, plays
# 1,100 words with a message box after each, and what the session adds to its memory stays flat:
# past the first hundred words, heap and VmData grow by less than 200 bytes a word more than in the
# same evening offscreen, measured first in the same run (where Qt itself grows, the evening
# program's own goal is out of reach for any session). mutter answers each
# window it is told about with events that pile up unless the game reads them (3 kB a word then).
# Exit 77 (skipped) when mutter is missing, outside CI; under CI=true that is a failure.
# Usage: soiree_gnome.sh PROGRAMME OUTIL_ECRAN DOSSIER_SOURCES SOIREE
set -euo pipefail
source "$(dirname "$0")/lib/harnais.sh"
commencer soiree_gnome "$@"
SOIREE=${4:-}
[ -n "$SOIREE" ] && [ -x "$SOIREE" ] || echec "programme de la soiree absent: $SOIREE"

demarrer_xvfb
demarrer_mutter

kEcartMax=200

# The evening's growth, "HEAP DATA" in bytes a word, from the evening program's report.
croissances() {  # RAPPORT
    awk '/heap in use/{t=$(NF-3)} /data \(VmData\)/{d=$(NF-3)} END{if (t == "" || d == "") exit 1; print t, d}' "$1"
}
# One evening with the platform named, its report in $TRAVAIL/sortie-NAME.txt.
soiree() {  # NOM PLATEFORME
    local sortie=$TRAVAIL/sortie-$1.txt pid
    QT_QPA_PLATFORM=$2 "$SOIREE" >"$sortie" 2>&1 &
    pid=$!
    LANCES+=("$pid")
    attendre_fin "$pid" 420 || echec "$1: la soiree n'est pas finie apres 420 s"
    echo "--- $1"
    grep -A3 'words played' "$sortie" || echec "$1: la soiree n'a pas rendu ses mesures"
}

soiree hors-ecran offscreen
read -r tasRef donneesRef < <(croissances "$TRAVAIL/sortie-hors-ecran.txt")
soiree gnome wayland
grep -q "declared modal to GNOME's compositor: yes" "$TRAVAIL/sortie-gnome.txt" \
    || echec "le dialogue n'est pas declare modal a mutter: rien n'est mesure"
read -r tas donnees < <(croissances "$TRAVAIL/sortie-gnome.txt")
awk -v t="$tas" -v tr="$tasRef" -v d="$donnees" -v dr="$donneesRef" -v m="$kEcartMax" \
    'BEGIN{printf "sous mutter: tas %+.1f, VmData %+.1f octets par mot de plus que hors ecran\n", t - tr, d - dr;
           exit !(t - tr < m && d - dr < m)}' \
    || echec "la memoire croit de $kEcartMax octets par mot ou plus de plus que hors ecran"

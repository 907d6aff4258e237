#!/usr/bin/env bash
# A long evening on GNOME's Wayland session (mutter nested in a private X server, as
# e2e_placement_gnome runs it): the game dialog, declared modal to mutter as the game does it, plays
# 1,100 words with a message box after each, and its memory stays flat: the evening program's own
# goal, under 200 bytes a word past the first hundred. mutter answers each window it is told about
# with events that pile up unless the game reads them (3.5 kB a word then).
# Exit 77 (skipped) when mutter is missing, outside CI; under CI=true that is a failure.
# Usage: soiree_gnome.sh SOIREE OUTIL_ECRAN DOSSIER_SOURCES
source "$(dirname "$0")/commun.sh"

outils_ou_sauter mutter dbus-daemon
demarrer_xvfb
demarrer_bus
mutter --nested --wayland --no-x11 --wayland-display=pendu-soiree >"$TRAVAIL/wm.txt" 2>&1 &
WM_PID=$!
attendre_socket "$WM_PID" "$XDG_RUNTIME_DIR/pendu-soiree" || echec "mutter ne demarre pas: $(tail -n5 "$TRAVAIL/wm.txt")"

WAYLAND_DISPLAY=pendu-soiree QT_QPA_PLATFORM=wayland "$PROGRAMME" >"$TRAVAIL/sortie-soiree.txt" 2>&1 &
soiree=$!
LANCES+=("$soiree")
attendre_fin "$soiree" 570 || echec "la soiree n'est pas finie apres 570 s"
cat "$TRAVAIL/sortie-soiree.txt"
grep -q "declared modal to GNOME's compositor: yes" "$TRAVAIL/sortie-soiree.txt" \
    || echec "le dialogue n'est pas declare modal a mutter: rien n'est mesure"
[ "$FIN" = 0 ] || echec "la memoire croit pendant la soiree (code $FIN)"

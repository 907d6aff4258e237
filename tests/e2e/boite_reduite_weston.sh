#!/usr/bin/env bash
# On Wayland (weston, headless), a message box minimised as a window decoration's minimise button
# does it (xdg_toplevel.set_minimized) comes back in sight: the game maps it anew, and the box can
# be answered. Exit 77 (skipped) when weston is missing or cannot start, outside CI.
# Usage: boite_reduite_weston.sh PROGRAMME OUTIL_ECRAN DOSSIER_SOURCES PROGRAMME_BOITE
set -euo pipefail
source "$(dirname "$0")/lib/harnais.sh"
commencer boite_reduite_weston "$@"
BOITE=$4
piles_completes_sous_asan

demarrer_weston
# Minimised by Qt's own decoration (the box's window asked) and by a program (the widget asked).
for facon in decoration widget; do
    code=0
    WAYLAND_DEBUG=client timeout 30 "$BOITE" "$facon" >"$TRAVAIL/boite.txt" 2>&1 || code=$?
    grep -q '^reduite$' "$TRAVAIL/boite.txt" || echec "$facon: la boite n'a pas ete reduite"
    journal_wayland_lisible "$TRAVAIL/boite.txt"
    grep -Eq "xdg_toplevel${WL_ID}[0-9]+\.set_minimized\(\)" "$TRAVAIL/boite.txt" || echec "$facon: pas de demande set_minimized"
    # After the request, a top-level made anew for the box and drawn.
    apres=$(sed -En "/xdg_toplevel${WL_ID}[0-9]+\.set_minimized\(\)/,\$p" "$TRAVAIL/boite.txt")
    grep -q 'get_toplevel' <<<"$apres" || echec "$facon: la boite reduite n'est jamais remontree"
    grep -q '^revenue$' "$TRAVAIL/boite.txt" || echec "$facon: la boite reste hors de vue"
    [ "$code" = 0 ] || echec "$facon: code de sortie $code"
    ! grep -Eiq "protocol error|wl_display${WL_ID}1\.error" "$TRAVAIL/boite.txt" || echec "$facon: erreur de protocole"
    echo "sous weston, reduite ($facon): boite revenue et repondue"
done

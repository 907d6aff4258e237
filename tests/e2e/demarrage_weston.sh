#!/usr/bin/env bash
# The game on Wayland (weston, headless): it starts, maps its two windows, the dialog transient for
# the background so that the compositor can place it over it, a second start ends by itself however
# it names the socket (bare, absolute, "./", "//", without XDG_RUNTIME_DIR), and the
# game ends on request without a protocol error. Exit 77 (skipped) when weston is missing or cannot
# start, outside CI; under CI=true that is a failure.
# Usage: demarrage_weston.sh PROGRAMME OUTIL_ECRAN DOSSIER_SOURCES
set -euo pipefail
source "$(dirname "$0")/lib/harnais.sh"
commencer demarrage_weston "$@"

demarrer_weston
preparer_dossier
# The protocol log shows what the compositor is asked and what it answers.
WAYLAND_DEBUG=client "$DOSSIER/jeu-du-pendu" >"$TRAVAIL/jeu.txt" 2>&1 &
JEU_PID=$!
LANCES+=("$JEU_PID")

# Two top-level windows, each configured by the compositor and drawn (a buffer attached).
montrees() {
    [ "$(grep -c 'get_toplevel' "$TRAVAIL/jeu.txt")" -ge 2 ] || return 1
    local s surfaces
    surfaces=$(sed -En "s/.*-> xdg_wm_base${WL_ID}[0-9]+\.get_xdg_surface\(new id xdg_surface${WL_ID}[0-9]+, wl_surface${WL_ID}([0-9]+)\).*/\1/p" "$TRAVAIL/jeu.txt")
    [ "$(wc -w <<<"$surfaces")" -ge 2 ] || return 1
    for s in $surfaces; do
        grep -Eq "wl_surface${WL_ID}$s\.attach\(wl_buffer${WL_ID}" "$TRAVAIL/jeu.txt" || return 1
    done
}
debut=$SECONDS
until montrees; do
    vivant "$JEU_PID" || echec "le jeu s'est arrete"
    [ $((SECONDS - debut)) -lt 20 ] || echec "les deux fenetres ne sont pas montrees apres 20 s"
    sleep 0.2
done
journal_wayland_lisible "$TRAVAIL/jeu.txt"
premiere=$(sed -En "s/.*get_toplevel\(new id xdg_toplevel${WL_ID}([0-9]+)\).*/\1/p" "$TRAVAIL/jeu.txt" | head -n1)
[ -n "$premiere" ] || echec "aucune fenetre xdg_toplevel creee"
grep -Eq "xdg_toplevel${WL_ID}[0-9]+\.set_parent\(xdg_toplevel${WL_ID}$premiere\)" "$TRAVAIL/jeu.txt" \
    || echec "le dialogue n'est pas rattache a la fenetre de fond"

# The same socket however WAYLAND_DISPLAY names it, with or without XDG_RUNTIME_DIR.
run=$XDG_RUNTIME_DIR
for nom in "$WAYLAND_DISPLAY" "$run/$WAYLAND_DISPLAY" "./$WAYLAND_DISPLAY" "$run//$WAYLAND_DISPLAY" \
    "sans-XDG_RUNTIME_DIR:$run/$WAYLAND_DISPLAY"; do
    if [[ $nom == sans-XDG_RUNTIME_DIR:* ]]; then
        env -u XDG_RUNTIME_DIR WAYLAND_DISPLAY="${nom#*:}" "$DOSSIER/jeu-du-pendu" >"$TRAVAIL/seconde.txt" 2>&1 &
    else
        WAYLAND_DISPLAY=$nom "$DOSSIER/jeu-du-pendu" >"$TRAVAIL/seconde.txt" 2>&1 &
    fi
    seconde=$!
    LANCES+=("$seconde")
    attendre_fin "$seconde" 5 || echec "avec WAYLAND_DISPLAY=$nom, la seconde instance tourne encore apres 5 s"
    [ "$FIN" = 0 ] || echec "avec WAYLAND_DISPLAY=$nom, la seconde instance sort avec le code $FIN"
done
vivant "$JEU_PID" || echec "la premiere instance s'est arretee"

kill -TERM "$JEU_PID"
attendre_fin "$JEU_PID" 5 2>/dev/null || echec "le jeu ne s'arrete pas"
! grep -Eiq "protocol error|wl_display${WL_ID}1\.error|Aborted|Segmentation" "$TRAVAIL/jeu.txt" || echec "erreur de protocole"
echo "sous weston: deux fenetres montrees, dialogue rattache, seconde instance refusee"

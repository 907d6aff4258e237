#!/usr/bin/env bash
# Start-up benchmark: time from exec to the game dialog being mapped, and peak memory, measured
# side by side with a bare Qt dialog (the floor), under a private Xvfb with no window manager.
# Median of RUNS runs each, alternating; goal: within 1.5 x the floor on both.
# Usage: bench/startup/run.sh BUILD_DIR [RUNS]   (build the "benchmarks" target first)
set -euo pipefail
BUILD=$(realpath "$1")
RUNS=${2:-9}
CHRONO=$BUILD/bench/startup/chrono_demarrage
PLANCHER=$BUILD/bench/startup/plancher_demarrage
[ -x "$CHRONO" ] || CHRONO=$BUILD/bin/chrono_demarrage
[ -x "$PLANCHER" ] || PLANCHER=$BUILD/bin/plancher_demarrage
TRAVAIL=$(mktemp -d "${TMPDIR:-/tmp}/pendu-bench.XXXXXX")
XVFB_PID=
fin() { [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null; wait 2>/dev/null; rm -rf "$TRAVAIL"; }
trap fin EXIT

Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp -noreset 3>"$TRAVAIL/affichage" 2>/dev/null &
XVFB_PID=$!
for i in $(seq 100); do [ -s "$TRAVAIL/affichage" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$TRAVAIL/affichage")" QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=$TRAVAIL/run
unset WAYLAND_DISPLAY
mkdir -m 0700 "$XDG_RUNTIME_DIR"

# The game as installed: the program beside its series.
mkdir "$TRAVAIL/jeu"
cp "$BUILD/bin/jeu-du-pendu" "$BUILD"/bin/*.pdu "$TRAVAIL/jeu/"
cd "$TRAVAIL"

"$CHRONO" 629 "$PLANCHER" >/dev/null  # warm the file cache for both
"$CHRONO" 629 "$TRAVAIL/jeu/jeu-du-pendu" >/dev/null
for i in $(seq "$RUNS"); do
    "$CHRONO" 629 "$TRAVAIL/jeu/jeu-du-pendu" >>"$TRAVAIL/jeu.txt"
    "$CHRONO" 629 "$PLANCHER" >>"$TRAVAIL/plancher.txt"
done

mediane() { sort -n | awk '{v[NR]=$1} END{print (NR%2 ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2)}'; }
jt=$(cut -d' ' -f1 "$TRAVAIL/jeu.txt" | mediane)
jm=$(cut -d' ' -f2 "$TRAVAIL/jeu.txt" | mediane)
pt=$(cut -d' ' -f1 "$TRAVAIL/plancher.txt" | mediane)
pm=$(cut -d' ' -f2 "$TRAVAIL/plancher.txt" | mediane)
awk -v jt="$jt" -v jm="$jm" -v pt="$pt" -v pm="$pm" -v n="$RUNS" 'BEGIN{
    printf "start-up to dialog mapped, median of %d runs (Xvfb, no window manager)\n", n
    printf "  %-10s %9s %12s\n", "", "time ms", "peak RSS kB"
    printf "  %-10s %9.1f %12d\n", "game", jt, jm
    printf "  %-10s %9.1f %12d\n", "floor", pt, pm
    rt = jt / pt; rm = jm / pm
    printf "  ratio      %9.2f %12.2f   (goal <= 1.50 each)\n", rt, rm
    exit (rt <= 1.5 && rm <= 1.5) ? 0 : 1
}'

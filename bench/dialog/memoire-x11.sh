#!/usr/bin/env bash
# The long-evening memory benchmark again under a private X server (Xvfb, no window manager): on X11
# the style puts icons on the message boxes' buttons, which the offscreen platform never does.
# Run by bench/run-all.sh from the build folder, beside bench_memoire; arguments are ignored.
set -euo pipefail
programme=$(dirname "$(realpath "$0")")/bench_memoire
command -v Xvfb >/dev/null || { echo "not ok - Xvfb is missing (Debian package xvfb)"; exit 1; }
travail=$(mktemp -d "${TMPDIR:-/tmp}/pendu-memoire.XXXXXX")
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$travail/affichage" 2>/dev/null &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; wait 2>/dev/null; rm -rf "$travail"' EXIT
for _ in $(seq 100); do [ -s "$travail/affichage" ] && break; sleep 0.1; done
[ -s "$travail/affichage" ] || { echo "not ok - Xvfb did not start"; exit 1; }
mkdir -m 0700 "$travail/run"
echo "under X11 (Xvfb)"
DISPLAY=":$(head -n1 "$travail/affichage")" QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=$travail/run "$programme"

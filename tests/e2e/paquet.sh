#!/usr/bin/env bash
# Checks the Debian package on this machine (needs root; not part of ctest): installs it with apt,
# validates the desktop entry and the AppStream data, starts the installed program through its
# link in /usr/bin under Xvfb, saves a picture of its series picker, ends it and removes the package.
# Usage: paquet.sh PAQUET.deb OUTIL_ECRAN DOSSIER_SOURCES CAPTURE.png
source "$(dirname "$0")/commun.sh" /usr/bin/jeu-du-pendu "$2" "$3"
PAQUET=$(realpath "$1")
CAPTURE=$4

apt-get install -y -q "$PAQUET" >"$TRAVAIL/apt.txt" 2>&1 || echec "apt install: $(tail -5 "$TRAVAIL/apt.txt")"
retirer() { apt-get remove -y -q jeu-du-pendu >/dev/null 2>&1 || true; nettoyer; }
trap retirer EXIT

[ "$(readlink /usr/bin/jeu-du-pendu)" = ../lib/jeu-du-pendu/jeu-du-pendu ] || echec "lien /usr/bin/jeu-du-pendu"
desktop-file-validate /usr/share/applications/fr.brindavel.JeuDuPendu.desktop || echec "desktop-file-validate"
appstreamcli validate --no-net /usr/share/metainfo/fr.brindavel.JeuDuPendu.metainfo.xml || echec "appstreamcli"

demarrer_xvfb
(cd "$TRAVAIL" && exec /usr/bin/jeu-du-pendu) >"$TRAVAIL/sortie-paquet.txt" 2>&1 &
jeu=$!
LANCES+=("$jeu")
attendre_dialogue "$jeu"
sleep 0.5
ecran_png "$CAPTURE"
xdotool windowfocus --sync "$DIALOGUE"
xdotool key alt+f
repondre Confirmation
attendre_fin "$jeu" 10 || echec "le programme installe ne s'arrete pas"
[ "$FIN" = 0 ] || echec "code de sortie $FIN"
echo "paquet installe, lance, arrete; capture: $CAPTURE"

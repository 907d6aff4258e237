#!/usr/bin/env bash
# A screen reader plays the game through AT-SPI on a private session bus: the level slider, the
# series list, the word field and the caption's close box, and the dialog's tree is printed.
# Usage: lecteur_ecran.sh PROGRAMME OUTIL_ECRAN DOSSIER_SOURCES
if [ -z "${PENDU_BUS_PRIVE:-}" ]; then
    PENDU_BUS_PRIVE=1 exec dbus-run-session -- bash "$0" "$@"
fi
set -euo pipefail
source "$(dirname "$0")/lib/harnais.sh"
commencer lecteur_ecran "$@"
LECTEUR="/usr/bin/python3 $(dirname "$0")/lecteur_ecran.py"

demarrer_xvfb
preparer_dossier

/usr/libexec/at-spi-bus-launcher --launch-immediately >"$TRAVAIL/sortie-bus.txt" 2>&1 &
ARRETER+=("$!")

export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1
lancer
jeu=$LANCE
attendre_dialogue "$jeu"

$LECTEUR debut || echec "le lecteur d'ecran ne peut pas commencer la partie"
for lettre in c h a t; do
    xdotool key "$lettre"
    sleep 0.1
    xdotool key Return
    sleep 0.2
done
repondre Information
sleep 0.3
$LECTEUR fin || echec "le lecteur d'ecran ne peut pas finir la partie"
repondre Confirmation
attendre_fin "$jeu" 10 || echec "le programme tourne encore apres la case de fermeture et \"&Oui\""
[ "$FIN" = 0 ] || echec "code de sortie $FIN"
echo "partie jouee au lecteur d'ecran, code 0"

#!/usr/bin/env bash
# Called to the front from another workspace under sway's default settings
# (focus_on_window_activation urgent: sway marks the window a token names as urgent, and focuses
# nothing): once the player reaches the game's workspace, the window the player can use has the focus
# and no window of the game is left urgent, with the dialog alone and with a box open over it. From
# root, sway, the game and every helper run as nobody (demarrer_sway).
# Exit 77 (skipped) when sway or a helper is missing, outside CI; under CI=true that is a failure.
# Usage: urgence_sway.sh PROGRAMME OUTIL_ECRAN DOSSIER_SOURCES LANCEUR
set -euo pipefail
source "$(dirname "$0")/lib/harnais.sh"
commencer urgence_sway "$@"
LANCEUR=${4:-}

outils_ou_sauter python3
[ -n "$LANCEUR" ] && [ -x "$LANCEUR" ] || sauter "lanceur non construit (wayland-client, wayland-protocols)"

# sway's defaults, focus_on_window_activation among them.
demarrer_sway
preparer_dossier
cp "$LANCEUR" "$DOSSIER/lanceur"
chmod -R a+rX "$DOSSIER"

# The workspaces sway marks urgent, by name.
espaces_urgents() {
    swaymsg_session -t get_workspaces | python3 -c '
import json, sys
print(" ".join(w["name"] for w in json.load(sys.stdin) if w.get("urgent")))'
}

"${CLIENT[@]}" "$DOSSIER/jeu-du-pendu" >"$TRAVAIL/jeu.txt" 2>&1 &
jeu=$!
LANCES+=("$jeu")
attendre_focus "^$jeu $kLargeurDialogue " 20 || echec "le dialogue du jeu n'a pas le focus au demarrage"
swaymsg_session "rename workspace to jeu" >/dev/null

# The player on another workspace starts the game again from a launcher there; the game's workspace
# is marked urgent; the player goes to it. FOCUS: what must then have the focus.
appel() {  # QUAND FOCUS
    local quand=$1 seconde debut urgentes
    swaymsg_session "workspace ailleurs" >/dev/null
    jeton_du_lanceur "$quand"
    "${CLIENT[@]}" XDG_ACTIVATION_TOKEN="$JETON" "$DOSSIER/jeu-du-pendu" >"$TRAVAIL/seconde-$quand.txt" 2>&1 &
    seconde=$!
    LANCES+=("$seconde")
    attendre_fin "$seconde" 5 || echec "$quand: la seconde instance tourne encore apres 5 s"
    debut=$SECONDS
    until [[ " $(espaces_urgents) " == *" jeu "* ]]; do
        [ $((SECONDS - debut)) -lt 5 ] || echec "$quand: sway ne marque pas l'espace du jeu apres le second demarrage"
        sleep 0.2
    done
    kill "$LANCEUR_PID"
    swaymsg_session "workspace jeu" >/dev/null
    attendre_focus "^$jeu $2" 5 || echec "$quand: pas de focus attendu sur l'espace du jeu"
    # sway lifts the mark of the window it focuses half a second after a workspace switch.
    sleep 2
    lire_arbre
    urgentes=$(fenetres "n.get(\"pid\") == $jeu and n.get(\"urgent\")" | cut -d' ' -f2- | paste -sd'|')
    [ -z "$urgentes" ] || echec "$quand: fenetres du jeu encore urgentes (pid, largeur, urgente, nom): $urgentes"
    [ -z "$(espaces_urgents)" ] || echec "$quand: espaces encore urgents: $(espaces_urgents)"
    echo "sous sway ($quand): rien d'urgent une fois le joueur sur l'espace du jeu"
}

appel dialogue "$kLargeurDialogue "
wtype_session -M alt f -m alt
attendre_focus "^$jeu [0-9]+ Confirmation$" 10 || echec "pas de boite Confirmation apres Alt+F"
appel boite "[0-9]+ Confirmation$"

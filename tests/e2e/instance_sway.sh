#!/usr/bin/env bash
# Called to the front on Wayland, under sway (headless) set to grant activation requests: with a
# launcher focused, a second start launched with the token it got from the compositor for the
# player's key gives the running game's dialog the focus; the background focused (a click, a task bar)
# gives it on to the dialog or the open box. From root, sway, the game and every helper run as nobody
# (demarrer_sway).
# Exit 77 (skipped) when sway or a helper is missing, outside CI; under CI=true that is a failure.
# Usage: instance_sway.sh PROGRAMME OUTIL_ECRAN DOSSIER_SOURCES LANCEUR
set -euo pipefail
source "$(dirname "$0")/lib/harnais.sh"
commencer instance_sway "$@"
LANCEUR=${4:-}

outils_ou_sauter python3
[ -n "$LANCEUR" ] && [ -x "$LANCEUR" ] || sauter "lanceur non construit (wayland-client, wayland-protocols)"

demarrer_sway "focus_on_window_activation focus"
preparer_dossier
cp "$LANCEUR" "$DOSSIER/lanceur"
chmod -R a+rX "$DOSSIER"

# What sway made of the game's windows, for a failure: "PID WIDTH URGENT NAME" each.
fenetres_du_jeu() {
    lire_arbre
    fenetres "n.get(\"pid\") == $jeu" | cut -d' ' -f2- | paste -sd'|'
}

# The game's background: its window wider than the dialog, focused as a click or a task bar does it.
focaliser_fond() {
    local id
    lire_arbre
    id=$(fenetres "n.get(\"pid\") == $jeu and n[\"rect\"][\"width\"] > $kLargeurDialogue" | cut -d' ' -f1)
    [ -n "$id" ] || echec "pas de fenetre de fond"
    swaymsg_session "[con_id=$id] focus" >/dev/null
}

"${CLIENT[@]}" "$DOSSIER/jeu-du-pendu" >"$TRAVAIL/jeu.txt" 2>&1 &
jeu=$!
LANCES+=("$jeu")
attendre_focus "^$jeu $kLargeurDialogue " 20 || echec "le dialogue du jeu n'a pas le focus au demarrage"

# The background focused, blocked behind the dialog, would swallow every key: the dialog takes the
# focus back. A Wayland client asks to be activated with the seat's last input: the player has typed.
wtype_session -k Shift_L
focaliser_fond
attendre_focus "^$jeu $kLargeurDialogue " 5 || echec "le fond garde le focus, le dialogue ne l'a plus"
echo "sous sway: le fond focalise rend le focus au dialogue"

jeton_du_lanceur "dialogue"
"${CLIENT[@]}" XDG_ACTIVATION_TOKEN="$JETON" "$DOSSIER/jeu-du-pendu" >"$TRAVAIL/seconde.txt" 2>&1 &
seconde=$!
LANCES+=("$seconde")
attendre_fin "$seconde" 5 || echec "la seconde instance tourne encore apres 5 s"
[ "$FIN" = 0 ] || echec "la seconde instance sort avec le code $FIN"
vivant "$jeu" || echec "la premiere instance s'est arretee"
attendre_focus "^$jeu $kLargeurDialogue " 5 \
    || echec "le dialogue du jeu n'a pas le focus apres un second demarrage avec un jeton; fenetres du jeu (pid, largeur, urgente, nom): $(fenetres_du_jeu)"
echo "sous sway: un second demarrage avec le jeton du lanceur donne le focus au dialogue du jeu"
kill "$LANCEUR_PID"

# The same with a message box open over the dialog: the box is what the player can use.
wtype_session -M alt f -m alt
attendre_focus "^$jeu [0-9]+ Confirmation$" 10 || echec "pas de boite Confirmation apres Alt+F"
focaliser_fond
attendre_focus "^$jeu [0-9]+ Confirmation$" 5 || echec "le fond garde le focus devant la boite"
jeton_du_lanceur "boite"
"${CLIENT[@]}" XDG_ACTIVATION_TOKEN="$JETON" "$DOSSIER/jeu-du-pendu" >"$TRAVAIL/troisieme.txt" 2>&1 &
troisieme=$!
LANCES+=("$troisieme")
attendre_fin "$troisieme" 5 || echec "la troisieme instance tourne encore apres 5 s"
attendre_focus "^$jeu [0-9]+ Confirmation$" 5 \
    || echec "la boite ouverte n'a pas le focus apres un second demarrage avec un jeton; fenetres du jeu (pid, largeur, urgente, nom): $(fenetres_du_jeu)"
echo "sous sway: avec une boite ouverte, c'est elle qui recoit le focus"

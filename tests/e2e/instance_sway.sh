#!/usr/bin/env bash
# Called to the front on Wayland, under sway (headless) set to grant activation requests: with a
# launcher focused, a second start launched with the token it got from the compositor for the
# player's key gives the running game's dialog the focus; the background focused (a click, a task bar)
# gives it on to the dialog or the open box. sway refuses to run as root: from root,
# sway, the game and every helper run as nobody, with a runtime folder of their own.
# Exit 77 (skipped) when sway or a helper is missing, outside CI; under CI=true that is a failure.
# Usage: instance_sway.sh PROGRAMME LANCEUR
set -euo pipefail
source "$(dirname "$0")/processus.sh"
PROGRAMME=$1
LANCEUR=$2

outils_ou_sauter sway swaymsg wtype python3
[ -n "$LANCEUR" ] && [ -x "$LANCEUR" ] || sauter "lanceur non construit (wayland-client, wayland-protocols)"

preparer_travail sway
chmod 755 "$TRAVAIL"
echec() {
    echo "ECHEC: $*" >&2
    for f in "$TRAVAIL"/*.txt; do
        [ -s "$f" ] && { echo "--- $f" >&2; tail -n 20 "$f" >&2; }
    done
    exit 1
}

COMME=()
if [ "$(id -u)" = 0 ]; then
    COMME=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
RUN=$TRAVAIL/run
MAISON=$TRAVAIL/maison
mkdir -m 0700 "$RUN" "$MAISON"
mkdir "$TRAVAIL/jeu"
cp "$PROGRAMME" "$TRAVAIL/jeu/jeu-du-pendu"
cp "$LANCEUR" "$TRAVAIL/jeu/lanceur"
printf 'CHAT\r\n' >"$TRAVAIL/jeu/Essai.pdu"
chmod -R a+rX "$TRAVAIL/jeu"
[ "$(id -u)" = 0 ] && chown 65534:65534 "$RUN" "$MAISON"
cat >"$TRAVAIL/sway.conf" <<'FIN'
output HEADLESS-1 resolution 1280x800
focus_on_window_activation focus
default_border none
default_floating_border none
xwayland disable
FIN
chmod a+r "$TRAVAIL/sway.conf"

# Every program of the session: the unprivileged user, the private runtime folder, nothing else.
# A command line rather than a function, so that a program started in the background has its pid in $!.
SESSION=("${COMME[@]}" env -i PATH="$PATH" HOME="$MAISON" XDG_RUNTIME_DIR="$RUN" LANG=C.UTF-8)
# A sanitizer build keeps its settings, with its suppressions where the other user can read them.
for variable in ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS; do
    valeur=${!variable:-}
    [ -n "$valeur" ] || continue
    if [[ $valeur =~ suppressions=([^:]*) ]] && [ -r "${BASH_REMATCH[1]}" ]; then
        cp "${BASH_REMATCH[1]}" "$TRAVAIL/$variable.supp"
        chmod a+r "$TRAVAIL/$variable.supp"
        valeur=${valeur/${BASH_REMATCH[1]}/$TRAVAIL/$variable.supp}
    fi
    SESSION+=("$variable=$valeur")
done

"${SESSION[@]}" WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 sway -c "$TRAVAIL/sway.conf" >"$TRAVAIL/sway.txt" 2>&1 &
SWAY_PID=$!
attendre_socket "$SWAY_PID" "$RUN/wayland-?" "$RUN/sway-ipc.*.sock" \
    || sauter "sway ne demarre pas ici: $(tail -n3 "$TRAVAIL/sway.txt")"
WL=$(basename "$(ls "$RUN"/wayland-? | head -n1)")
SOCK=$(ls "$RUN"/sway-ipc.*.sock | head -n1)

CLIENT=("${SESSION[@]}" WAYLAND_DISPLAY="$WL" QT_QPA_PLATFORM=wayland)

# A keyboard plugged in for the whole session, as a player's is. Without it, the seat has a keyboard
# only while a wtype runs: a game busy for that moment never gets its wl_keyboard, and the keys are lost.
"${SESSION[@]}" WAYLAND_DISPLAY="$WL" wtype -s 600000 &
LANCES+=("$!")

ARBRE=$TRAVAIL/arbre.json
# sway's window tree, asked afresh into $ARBRE. A sway that has stopped, or an answer that is not
# JSON, ends the test with what sway said rather than with a reader's error.
lire_arbre() {
    local code=0
    if ! vivant "$SWAY_PID"; then
        wait "$SWAY_PID" || code=$?
        echec "sway s'est arrete (code $code)"
    fi
    "${SESSION[@]}" SWAYSOCK="$SOCK" swaymsg -t get_tree >"$ARBRE" 2>"$TRAVAIL/swaymsg.txt" \
        || echec "sway ne repond plus a swaymsg -t get_tree (arrete ou bloque)"
    python3 -c 'import json, sys; json.load(open(sys.argv[1]))' "$ARBRE" 2>/dev/null \
        || echec "sway ne repond pas en JSON a get_tree: $(head -c 200 "$ARBRE")"
}

# The windows in $ARBRE for which a Python expression on the node n holds, one
# "ID PID WIDTH URGENT NAME" a line.
fenetres() {  # EXPRESSION
    python3 -c '
import json, sys
def noeuds(n):
    yield n
    for c in n.get("nodes", []) + n.get("floating_nodes", []):
        yield from noeuds(c)
for n in noeuds(json.load(open(sys.argv[1]))):
    if n.get("pid") and eval(sys.argv[2]):
        print(n["id"], n["pid"], n["rect"]["width"], n.get("urgent"), n.get("name"))' "$ARBRE" "$1"
}

# Waits until the focused window's "PID WIDTH NAME" matches the extended regular expression.
attendre_focus() {  # REGEX SECONDS
    local motif=$1 limite=$2 debut=$SECONDS f
    while :; do
        lire_arbre
        f=$(fenetres 'n.get("focused")' | cut -d' ' -f2,3,5-)
        [[ $f =~ $motif ]] && return 0
        [ $((SECONDS - debut)) -lt "$limite" ] || { echo "focus: $f" >&2; return 1; }
        sleep 0.2
    done
}

# What sway made of the game's windows, for a failure: "PID WIDTH URGENT NAME" each.
fenetres_du_jeu() {
    lire_arbre
    fenetres "n.get(\"pid\") == $jeu" | cut -d' ' -f2- | paste -sd'|'
}

# The game's background: its window wider than the dialog, focused as a click or a task bar does it.
focaliser_fond() {
    local id
    lire_arbre
    id=$(fenetres "n.get(\"pid\") == $jeu and n[\"rect\"][\"width\"] > 629" | cut -d' ' -f1)
    [ -n "$id" ] || echec "pas de fenetre de fond"
    "${SESSION[@]}" SWAYSOCK="$SOCK" swaymsg "[con_id=$id] focus" >/dev/null
}

# A launcher brought up (sway focuses it) and given a key: it asks sway for a token with that key's
# serial and its own surface, as a keyboard launcher does for the program it starts. Its pid lands in
# LANCEUR_PID, the token in JETON.
jeton_du_lanceur() {  # QUAND
    local quand=$1 sortie=$TRAVAIL/jeton-$1
    "${CLIENT[@]}" "$TRAVAIL/jeu/lanceur" --clavier fr.brindavel.JeuDuPendu >"$sortie" 2>"$TRAVAIL/lanceur-$quand.txt" &
    LANCEUR_PID=$!
    LANCES+=("$LANCEUR_PID")
    attendre_focus "^$LANCEUR_PID " 10 || echec "$quand: le lanceur n'a pas le focus"
    "${SESSION[@]}" WAYLAND_DISPLAY="$WL" wtype -k Shift_L
    for _ in $(seq 50); do
        [ -s "$sortie" ] && break
        vivant "$LANCEUR_PID" || break
        sleep 0.1
    done
    JETON=$(head -n1 "$sortie")
    [ -n "$JETON" ] || echec "$quand: pas de jeton d'activation de sway pour le lanceur"
}

"${CLIENT[@]}" "$TRAVAIL/jeu/jeu-du-pendu" >"$TRAVAIL/jeu.txt" 2>&1 &
jeu=$!
LANCES+=("$jeu")
attendre_focus "^$jeu 629 " 20 || echec "le dialogue du jeu n'a pas le focus au demarrage"

# The background focused, blocked behind the dialog, would swallow every key: the dialog takes the
# focus back. A Wayland client asks to be activated with the seat's last input: the player has typed.
"${SESSION[@]}" WAYLAND_DISPLAY="$WL" wtype -k Shift_L
focaliser_fond
attendre_focus "^$jeu 629 " 5 || echec "le fond garde le focus, le dialogue ne l'a plus"
echo "sous sway: le fond focalise rend le focus au dialogue"

jeton_du_lanceur "dialogue"
"${CLIENT[@]}" XDG_ACTIVATION_TOKEN="$JETON" "$TRAVAIL/jeu/jeu-du-pendu" >"$TRAVAIL/seconde.txt" 2>&1 &
seconde=$!
LANCES+=("$seconde")
attendre_fin "$seconde" 5 || echec "la seconde instance tourne encore apres 5 s"
[ "$FIN" = 0 ] || echec "la seconde instance sort avec le code $FIN"
vivant "$jeu" || echec "la premiere instance s'est arretee"
attendre_focus "^$jeu 629 " 5 \
    || echec "le dialogue du jeu n'a pas le focus apres un second demarrage avec un jeton; fenetres du jeu (pid, largeur, urgente, nom): $(fenetres_du_jeu)"
echo "sous sway: un second demarrage avec le jeton du lanceur donne le focus au dialogue du jeu"
kill "$LANCEUR_PID"

# The same with a message box open over the dialog: the box is what the player can use.
"${SESSION[@]}" WAYLAND_DISPLAY="$WL" wtype -M alt f -m alt
attendre_focus "^$jeu [0-9]+ Confirmation$" 10 || echec "pas de boite Confirmation apres Alt+F"
focaliser_fond
attendre_focus "^$jeu [0-9]+ Confirmation$" 5 || echec "le fond garde le focus devant la boite"
jeton_du_lanceur "boite"
"${CLIENT[@]}" XDG_ACTIVATION_TOKEN="$JETON" "$TRAVAIL/jeu/jeu-du-pendu" >"$TRAVAIL/troisieme.txt" 2>&1 &
troisieme=$!
LANCES+=("$troisieme")
attendre_fin "$troisieme" 5 || echec "la troisieme instance tourne encore apres 5 s"
attendre_focus "^$jeu [0-9]+ Confirmation$" 5 \
    || echec "la boite ouverte n'a pas le focus apres un second demarrage avec un jeton; fenetres du jeu (pid, largeur, urgente, nom): $(fenetres_du_jeu)"
echo "sous sway: avec une boite ouverte, c'est elle qui recoit le focus"

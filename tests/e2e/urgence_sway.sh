#!/usr/bin/env bash
# Called to the front from another workspace under sway's default settings
# (focus_on_window_activation urgent: sway marks the window a token names as urgent, and focuses
# nothing): once the player reaches the game's workspace, the window the player can use has the focus
# and no window of the game is left urgent, with the dialog alone and with a box open over it. sway
# refuses to run as root: from root, sway, the game and every helper run as nobody.
# Exit 77 (skipped) when sway or a helper is missing, outside CI; under CI=true that is a failure.
# Usage: urgence_sway.sh PROGRAMME OUTIL_ECRAN DOSSIER_SOURCES LANCEUR
set -euo pipefail
source "$(dirname "$0")/lib/processus.sh"
PROGRAMME=$1
LANCEUR=${4:-}

outils_ou_sauter sway swaymsg wtype python3
[ -n "$LANCEUR" ] && [ -x "$LANCEUR" ] || sauter "lanceur non construit (wayland-client, wayland-protocols)"

preparer_travail urgence
chmod 755 "$TRAVAIL"
echec() {
    echo "ECHEC: $*" >&2
    for f in "$TRAVAIL"/*.txt; do
        [ -s "$f" ] && { echo "--- $f" >&2; tail -n 20 "$f" >&2; }
    done
    exit 1
}

COMME=()
[ "$(id -u)" = 0 ] && COMME=(setpriv --reuid=65534 --regid=65534 --clear-groups)
RUN=$TRAVAIL/run
mkdir -m 0700 "$RUN" "$TRAVAIL/maison"
mkdir "$TRAVAIL/jeu"
cp "$PROGRAMME" "$TRAVAIL/jeu/jeu-du-pendu"
cp "$LANCEUR" "$TRAVAIL/jeu/lanceur"
printf 'CHAT\r\n' >"$TRAVAIL/jeu/Essai.pdu"
chmod -R a+rX "$TRAVAIL/jeu"
[ "$(id -u)" = 0 ] && chown 65534:65534 "$RUN" "$TRAVAIL/maison"
# sway's defaults, focus_on_window_activation among them.
cat >"$TRAVAIL/sway.conf" <<'FIN'
output HEADLESS-1 resolution 1280x800
xwayland disable
FIN
chmod a+r "$TRAVAIL/sway.conf"

SESSION=("${COMME[@]}" env -i PATH="$PATH" HOME="$TRAVAIL/maison" XDG_RUNTIME_DIR="$RUN" LANG=C.UTF-8)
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
sway_msg() { "${SESSION[@]}" SWAYSOCK="$SOCK" swaymsg "$@"; }

# A keyboard plugged in for the whole session, as a player's is.
"${SESSION[@]}" WAYLAND_DISPLAY="$WL" wtype -s 600000 &
LANCES+=("$!")

# One "PID WIDTH URGENT NAME" a window of sway's tree that a Python expression on the node n holds for.
fenetres() {  # EXPRESSION
    vivant "$SWAY_PID" || echec "sway s'est arrete"
    sway_msg -t get_tree | python3 -c '
import json, sys
def noeuds(n):
    yield n
    for c in n.get("nodes", []) + n.get("floating_nodes", []):
        yield from noeuds(c)
for n in noeuds(json.load(sys.stdin)):
    if n.get("pid") and eval(sys.argv[1]):
        print(n["pid"], n["rect"]["width"], n.get("urgent"), n.get("name"))' "$1"
}
# The workspaces sway marks urgent, by name.
espaces_urgents() {
    sway_msg -t get_workspaces | python3 -c '
import json, sys
print(" ".join(w["name"] for w in json.load(sys.stdin) if w.get("urgent")))'
}
attendre_focus() {  # REGEX SECONDS
    local debut=$SECONDS f
    until f=$(fenetres 'n.get("focused")' | cut -d' ' -f1,2,4-) && [[ $f =~ $1 ]]; do
        [ $((SECONDS - debut)) -lt "$2" ] || { echo "focus: $f" >&2; return 1; }
        sleep 0.2
    done
}

"${CLIENT[@]}" "$TRAVAIL/jeu/jeu-du-pendu" >"$TRAVAIL/jeu.txt" 2>&1 &
jeu=$!
LANCES+=("$jeu")
attendre_focus "^$jeu 629 " 20 || echec "le dialogue du jeu n'a pas le focus au demarrage"
sway_msg "rename workspace to jeu" >/dev/null

# The player on another workspace starts the game again from a launcher there; the game's workspace
# is marked urgent; the player goes to it. FOCUS: what must then have the focus.
appel() {  # QUAND FOCUS
    local quand=$1 sortie=$TRAVAIL/jeton-$1 lanceur seconde jeton debut urgentes
    sway_msg "workspace ailleurs" >/dev/null
    "${CLIENT[@]}" "$TRAVAIL/jeu/lanceur" --clavier fr.brindavel.JeuDuPendu >"$sortie" 2>"$TRAVAIL/lanceur-$quand.txt" &
    lanceur=$!
    LANCES+=("$lanceur")
    attendre_focus "^$lanceur " 10 || echec "$quand: le lanceur n'a pas le focus"
    "${SESSION[@]}" WAYLAND_DISPLAY="$WL" wtype -k Shift_L
    for _ in $(seq 50); do
        [ -s "$sortie" ] && break
        sleep 0.1
    done
    jeton=$(head -n1 "$sortie")
    [ -n "$jeton" ] || echec "$quand: pas de jeton d'activation de sway pour le lanceur"
    "${CLIENT[@]}" XDG_ACTIVATION_TOKEN="$jeton" "$TRAVAIL/jeu/jeu-du-pendu" >"$TRAVAIL/seconde-$quand.txt" 2>&1 &
    seconde=$!
    LANCES+=("$seconde")
    attendre_fin "$seconde" 5 || echec "$quand: la seconde instance tourne encore apres 5 s"
    debut=$SECONDS
    until [[ " $(espaces_urgents) " == *" jeu "* ]]; do
        [ $((SECONDS - debut)) -lt 5 ] || echec "$quand: sway ne marque pas l'espace du jeu apres le second demarrage"
        sleep 0.2
    done
    kill "$lanceur"
    sway_msg "workspace jeu" >/dev/null
    attendre_focus "^$jeu $2" 5 || echec "$quand: pas de focus attendu sur l'espace du jeu"
    # sway lifts the mark of the window it focuses half a second after a workspace switch.
    sleep 2
    urgentes=$(fenetres "n.get(\"pid\") == $jeu and n.get(\"urgent\")" | paste -sd'|')
    [ -z "$urgentes" ] || echec "$quand: fenetres du jeu encore urgentes (pid, largeur, urgente, nom): $urgentes"
    [ -z "$(espaces_urgents)" ] || echec "$quand: espaces encore urgents: $(espaces_urgents)"
    echo "sous sway ($quand): rien d'urgent une fois le joueur sur l'espace du jeu"
}

appel dialogue "629 "
"${SESSION[@]}" WAYLAND_DISPLAY="$WL" wtype -M alt f -m alt
attendre_focus "^$jeu [0-9]+ Confirmation$" 10 || echec "pas de boite Confirmation apres Alt+F"
appel boite "[0-9]+ Confirmation$"

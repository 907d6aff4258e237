#!/usr/bin/env bash
# KWin's Wayland session (KWin nested in a private X server): another program has the focus, the
# player clicks a launcher, and the launcher's activation token starts the game a second time. The
# game's dialog comes to the front with the focus, both before the player ever clicked or typed in the
# game (Qt then has no input to ask the compositor with, and the background hands the focus on in its
# own name) and after a letter played.
# Exit 77 (skipped) when KWin is missing, outside CI; under CI=true that is a failure.
# Usage: instance_kwin.sh PROGRAMME OUTIL_ECRAN DOSSIER_SOURCES OUTIL_PIXELS LANCEUR
set -euo pipefail
source "$(dirname "$0")/lib/harnais.sh"
commencer instance_kwin "$@"
PIXELS=$4
LANCEUR=$5

demarrer_xvfb
preparer_dossier
demarrer_kwin

# Where something of COLOUR (R G B) first shows on the screen, within 20 s: "X Y".
chercher() {  # NOM R G B
    local debut=$SECONDS xy
    until photo "$1" && xy=$("$PIXELS" couleur "$PHOTO" "$2" "$3" "$4"); do
        vivant "$jeu" || echec "le jeu s'est arrete"
        [ $((SECONDS - debut)) -lt 20 ] || echec "rien de la couleur $2 $3 $4 a l'ecran ($1)"
        sleep 0.2
    done
    echo "$xy"
}
legende() { ecran_pixel "$lx" $((ly - kLienY - kHauteurBarre)); }

lancer
jeu=$LANCE
# The dialog, from the top left of the link bar under its drawing, whose colour is the dialog's own:
# the client area lies kLienY above it, the caption bar kHauteurBarre higher.
read -r lx ly < <(chercher dialogue $kCouleurLien)
attendre '[ "$(legende)" = "$kCouleurTitreActif" ]' "le dialogue n'a pas le focus au demarrage: $(legende)"

# The player clicks a launcher (it keeps the focus), which starts the game again with its token.
second_demarrage() {  # QUAND
    local quand=$1 lanceur jeton
    "$LANCEUR" fr.brindavel.JeuDuPendu >"$TRAVAIL/jeton.txt" 2>"$TRAVAIL/sortie-lanceur.txt" &
    lanceur=$!
    ARRETER+=("$lanceur")
    # KWin may still move a window it has just mapped, and drop a click meanwhile: the launcher is
    # looked for again until a click on it brings a token.
    for _ in $(seq 10); do
        read -r ax ay < <(chercher "lanceur-$quand" 17 238 51)
        ax=$((ax + 150)) ay=$((ay + 100))
        if [ "$(ecran_pixel "$ax" "$ay")" = "17 238 51" ]; then
            xdotool mousemove "$ax" "$ay" click 1
            for _ in $(seq 20); do
                [ -s "$TRAVAIL/jeton.txt" ] && break 2
                sleep 0.1
            done
        fi
        sleep 0.2
    done
    [ -s "$TRAVAIL/jeton.txt" ] || echec "$quand: le lanceur n'a pas de jeton de KWin"
    jeton=$(head -n1 "$TRAVAIL/jeton.txt")
    [[ $jeton != not-granted* ]] || echec "$quand: KWin refuse un jeton au lanceur ($jeton)"
    attendre '[ "$(legende)" != "$kCouleurTitreActif" ]' "$quand: le dialogue garde le focus apres le clic sur le lanceur"
    XDG_ACTIVATION_TOKEN=$jeton lancer
    attendre_fin "$LANCE" 5 || echec "$quand: la seconde instance tourne encore apres 5 s"
    [ "$FIN" = 0 ] || echec "$quand: la seconde instance sort avec le code $FIN"
    attendre '[ "$(legende)" = "$kCouleurTitreActif" ]' \
        "$quand: le dialogue n'a pas le focus apres un second demarrage avec un jeton ($(legende))"
    photo "apres-$quand"
    kill "$lanceur"
    echo "sous KWin ($quand): le jeton du lanceur rend le focus au dialogue"
}

second_demarrage "sans-saisie"

# A series chosen and a letter played: the keys reach the dialog, then the same call again.
read -r sx sy < <(point_serie 0)
xdotool mousemove $((lx + sx)) $((ly - kLienY + sy)) click 1
sleep 0.5
proposer_lettre c
second_demarrage "apres-une-lettre"
vivant "$jeu" || echec "le jeu s'est arrete"

# The player minimises the whole game (through KWin's scripting, as its task bar would), then calls it
# back from a launcher: the background comes back too, not only the dialog.
fond_visible=$(ecran_pixel 20 20)
cat >"$TRAVAIL/reduire.js" <<FIN
var liste = workspace.windowList ? workspace.windowList() : workspace.clientList();
for (var i = 0; i < liste.length; ++i)
    if (liste[i].pid == $jeu)
        liste[i].minimized = true;
FIN
kwin_script() {  # FILE
    local id chemin
    id=$(dbus-send --session --print-reply=literal --dest=org.kde.KWin /Scripting \
        org.kde.kwin.Scripting.loadScript string:"$1" | awk '{print $2}') || return 1
    for chemin in "/Scripting/Script$id" "/$id"; do
        dbus-send --session --print-reply --dest=org.kde.KWin "$chemin" org.kde.kwin.Script.run >/dev/null 2>&1 \
            && return 0
    done
    return 1
}
kwin_script "$TRAVAIL/reduire.js" || echec "KWin ne lance pas le script qui reduit le jeu"
attendre '[ "$(ecran_pixel 20 20)" != "$fond_visible" ] && [ "$(legende)" != "$kCouleurTitreActif" ]' \
    "le jeu ne se reduit pas: $(ecran_pixel 20 20), $(legende)"
photo tout-reduit
[ -n "${PENDU_E2E_CAPTURES:-}" ] && cp "$TRAVAIL/tout-reduit.png" "$PENDU_E2E_CAPTURES/kwin-tout-reduit.png"
# The pointer leaves the place of the last launcher, where the next one opens: KWin gives a surface the
# pointer only on a motion.
xdotool mousemove 5 5
second_demarrage "reduit"
attendre '[ "$(ecran_pixel 20 20)" = "$fond_visible" ]' \
    "le fond reste reduit apres un second demarrage avec un jeton ($(ecran_pixel 20 20))"
# The background, activated to come back, hands the focus on to the dialog.
attendre '[ "$(legende)" = "$kCouleurTitreActif" ]' "le dialogue n'a plus le focus une fois le fond revenu ($(legende))"
photo "fond-reduit"
[ -n "${PENDU_E2E_CAPTURES:-}" ] && cp "$TRAVAIL/fond-reduit.png" "$PENDU_E2E_CAPTURES/kwin-fond-reduit.png"
echo "sous KWin: le jeu reduit revient en entier"
vivant "$jeu" || echec "le jeu s'est arrete"

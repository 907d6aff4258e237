#!/usr/bin/env bash
# The beep as the player hears it: a sound server with a null output is recorded while the player
# plays. Accepted keys make no sound; a refused key (Escape) and a letter tried again make one each.
# With the sound server frozen, a beep still leaves the game answering, and it ends normally.
# Usage: bip.sh PROGRAMME OUTIL_ECRAN DOSSIER_SOURCES ECOUTE
set -euo pipefail
source "$(dirname "$0")/lib/harnais.sh"
commencer bip "$@"
ECOUTE=$4

# The clients' cookie and settings stay in the work folder.
export HOME=$TRAVAIL/maison
mkdir -p "$HOME"

# An idle output records nothing, and a null output left to itself renders seconds ahead: silence
# played with a short latency keeps it running in step with the clock.
jouer_silence() {
    pacat -d nul --raw --format=s16le --rate=44100 --channels=2 --latency-msec=20 </dev/zero &
    SILENCE_PID=$!
    ARRETER+=("$SILENCE_PID")
}

# Records the null output's monitor into $1 while the moves of $2 are made.
ecouter() {
    local fichier=$1 moves=$2
    parec -d nul.monitor --raw --format=s16le --rate=44100 --channels=2 --latency-msec=20 >"$fichier" &
    PAREC_PID=$!
    ARRETER+=("$PAREC_PID")
    sleep 0.5
    "$moves"
    sleep 1.5
    kill "$PAREC_PID"
    wait "$PAREC_PID" 2>/dev/null || true
    [ -s "$fichier" ] || echec "rien d'enregistre dans $fichier"
    vivant "$SILENCE_PID" || echec "le silence joue ne tourne plus"
    "$ECOUTE" "$fichier" | tee "$fichier.txt"
    SONS=$(sed -n 's/^sons=\([0-9]*\) .*/\1/p' "$fichier.txt")
}

coups_acceptes() {
    proposer_lettre c
    proposer_lettre h
    proposer_lettre z  # a miss
}

touche_refusee() {
    xdotool key Escape
}

lettre_deja_essayee() {
    proposer_lettre c
}

demarrer_xvfb
demarrer_son
jouer_silence
preparer_dossier

lancer
jeu=$LANCE
attendre_dialogue "$jeu"
choisir_serie 0

ecouter "$TRAVAIL/acceptes.raw" coups_acceptes
[ "$SONS" = 0 ] || echec "$SONS son(s) entendu(s) sans touche refusee"
# Each refusal is recorded alone, so that a sound of one is never counted for the other.
ecouter "$TRAVAIL/refusee.raw" touche_refusee
[ "$SONS" = 1 ] || echec "$SONS son(s) entendu(s) pour une touche refusee, au lieu de 1"
ecouter "$TRAVAIL/deja.raw" lettre_deja_essayee
[ "$SONS" = 1 ] || echec "$SONS son(s) entendu(s) pour une lettre deja essayee, au lieu de 1"

# A frozen sound server: the beep is asked for, never heard, and the game goes on regardless.
kill -STOP "$PULSE_PID"
xdotool key Escape
sleep 0.3
quitter_jeu "$jeu" " avec le serveur de son gele"
echo "bips entendus: aucun pour les touches acceptees, un pour chaque refus; serveur gele sans attente"

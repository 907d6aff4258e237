#!/usr/bin/env bash
# A blind player with Orca, at a sighted player's pace: speech-dispatcher writes down every text Orca
# gives it and when it began to be heard, ended or was thrown away; the player, with the keyboard only
# and a key every 2 s, browses the twelve series by name, chooses one with Enter, wins one word and
# loses another. After each key parole_orca.py finds the text of its result and prints when it began.
# Checked, on Orca 43 and 48 alike: each result was sent, with no reading of the whole dialog first
# (each series named as browsed, « Animaux, 1 sur 12 »..., and none chosen by browsing; Musique chosen
# with Enter; each hit said short; each miss; the repeat notice and the miss typed over it at once;
# the level change; the win; the loss), and the focus and the words drawn.
# Only measured and printed, on every version: when each result began to be heard, whether within
# 1.5 s (plus the margin), and whether the next key threw it away before it began. At this pace Orca
# 43 mostly begins hits and misses in time but reads the picker's list late and drops the series
# chosen, the level, the win and the loss when the next key comes; Orca 48 begins each result about
# 2 s after its key; and on a loaded machine the voice itself starts late, so any version can throw
# a hit or a miss away: a check of these would fail on the machine rather than on the game.
# Usage: orca.sh PROGRAMME OUTIL_ECRAN DOSSIER_SOURCES
for outil in orca speech-dispatcher /usr/lib/speech-dispatcher-modules/sd_espeak-ng pulseaudio pactl openbox \
    Xvfb xdotool xprop dbus-run-session /usr/libexec/at-spi-bus-launcher; do
    if ! command -v "$outil" >/dev/null; then
        echo "$outil manque: tools/setup-debian.sh test l'installe"
        [ "${CI:-}" = true ] && exit 1
        exit 77
    fi
done
if [ -z "${PENDU_BUS_PRIVE:-}" ]; then
    PENDU_BUS_PRIVE=1 exec dbus-run-session -- bash "$0" "$@"
fi
set -euo pipefail
source "$(dirname "$0")/lib/harnais.sh"
commencer orca "$@"
# Orca runs once per user, whatever the session: the one of the user's own desktop would turn ours away.
pgrep -u "$(id -u)" -x orca >/dev/null && sauter "Orca tourne deja pour cet utilisateur"

# Orca's settings, caches and speech-dispatcher's socket stay in the work folder.
export HOME=$TRAVAIL/maison XDG_CONFIG_HOME=$TRAVAIL/maison/.config XDG_DATA_HOME=$TRAVAIL/maison/.local/share
export XDG_CACHE_HOME=$TRAVAIL/maison/.cache
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME"
JOURNAL=$TRAVAIL/parole/speech-dispatcher.log

demarrer_parole() {
    local conf=$TRAVAIL/parole-conf i
    mkdir -p "$conf" "$TRAVAIL/parole"
    # A player's voice, into the null sound output; log level 5 writes every text received. (The dummy
    # voice, which plays a recording, can hang when Orca interrupts it as it starts.)
    cat >"$conf/speechd.conf" <<'FIN'
LogLevel 5
AddModule "espeak-ng" "sd_espeak-ng" ""
DefaultModule espeak-ng
AudioOutputMethod "pulse"
FIN
    speech-dispatcher -s -t 0 -l 5 -L "$TRAVAIL/parole" -C "$conf" >"$TRAVAIL/parole.txt" 2>&1 &
    PAROLE_PID=$!
    ARRETER+=("$PAROLE_PID")
    for i in $(seq 100); do
        [ -S "$XDG_RUNTIME_DIR/speech-dispatcher/speechd.sock" ] && return 0
        vivant "$PAROLE_PID" || break
        sleep 0.1
    done
    echec "speech-dispatcher ne demarre pas"
}

# PENDU_ORCA_DEBUG=file keeps Orca's own trace of the events it received and why it spoke or not.
demarrer_orca() {
    mkdir -p "$TRAVAIL/orca"
    orca -u "$TRAVAIL/orca" ${PENDU_ORCA_DEBUG:+--debug-file="$PENDU_ORCA_DEBUG"} >"$TRAVAIL/orca.txt" 2>&1 &
    LANCES+=("$!")
    attendre_dit "." 30 || echec "Orca ne dit rien au demarrage"
}

# Each control that takes the focus, "role|name" a line, as AT-SPI tells the reader (suivi_focus.py).
FOCUS=$TRAVAIL/focus.txt
demarrer_suivi_focus() {
    /usr/bin/python3 "$(dirname "$0")/suivi_focus.py" "$FOCUS" 2>"$TRAVAIL/sortie-focus.txt" &
    ARRETER+=("$!")
    attendre "[ -e \"\$FOCUS\" ]" "le suivi du focus ne demarre pas"
}
focus_vus() { wc -l <"$FOCUS"; }

# Waits until the control holding the focus, under its current name, matches $1 (an extended
# expression on "role|name").
attendre_focus() {
    local motif=$1
    attendre 'grep -Eq -- "$motif" "$FOCUS.actuel" 2>/dev/null' \
        'le focus ne va pas a \"$motif\"; il est sur: $(cat "$FOCUS.actuel" 2>/dev/null)' 20
}

# The texts spoken so far, one a line, without their markup. Orca 43 sends a typed key's echo as text;
# Orca 48 sends a single character as speech-dispatcher's own key or character command ("KEY c").
dit() {
    sed -n -e 's/.*DATA:|<speak>\(.*\)$/\1/p' -e 's/.*DATA:|\(KEY\|CHAR\) \(.*\)$/\2/p' "$JOURNAL" 2>/dev/null |
        tr -d '\r' | sed -e 's/<[^>]*>//g' -e 's/ *$//'
}

# The texts spoken since the mark, and a wait until one of them matches the extended expression $1.
DEPUIS=0
marquer() { DEPUIS=$(dit | wc -l); }
dit_depuis() { dit | tail -n +"$((DEPUIS + 1))"; }
attendre_dit() {
    local motif=$1 limite=${2:-10} debut=$SECONDS
    until dit_depuis | grep -Eq -- "$motif"; do
        [ $((SECONDS - debut)) -lt "$limite" ] || return 1
        sleep 0.2
    done
}

# A line spoken after the mark must hold $2 as a whole (Orca puts the role before an announcement and
# may end it with a full stop); $1 says what it is.
entendre() {
    local quoi=$1 texte=$2 motif
    motif="(^|[.:] |^[[:alpha:]]+ )$(printf '%s' "$texte" | sed 's/[][\.*^$()+?{}|]/\\&/g')(\.|$)"
    attendre_dit "$motif" 20 && { echo "entendu ($quoi): $(dit_depuis | grep -E -- "$motif" | head -n1)"; return 0; }
    [ -n "${PENDU_E2E_PAROLE:-}" ] && cp "$JOURNAL" "$PENDU_E2E_PAROLE"
    echec "$quoi: \"$texte\" n'a pas ete dit; dit depuis: $(dit_depuis | tr '\n' '|')"
}

# A player's pace: a key every PAS seconds, whatever was said. When each result began to be heard is
# measured against ENTENDU seconds after its key, plus MARGE for a loaded machine.
PAS=2
ENTENDU=1.5
MARGE=${PENDU_E2E_MARGE:-0.5}
TOUCHES=$TRAVAIL/touches.txt
: >"$TOUCHES"

# What was heard after each key, also when the test stops early.
BILAN_FAIT=
bilan() {
    local limite
    limite=$(awk "BEGIN { print $ENTENDU + $MARGE }")
    echo "Ce qu'Orca $(orca --version 2>/dev/null | grep -Eo '[0-9.]+' | head -n1) a fait entendre apres chaque touche (limite $limite s):"
    /usr/bin/python3 "$(dirname "$0")/parole_orca.py" "$JOURNAL" "$TOUCHES" "$limite"
}
eval "echec_commun() $(declare -f echec | tail -n +2)"
echec() {
    [ -n "$BILAN_FAIT" ] || { BILAN_FAIT=1; bilan >&2 || true; }
    echec_commun "$@"
}

# Presses key $1 and notes when; $2 is what its result must say (an extended expression, empty for
# nothing), $3 what it is. The player does not wait for the speech: PAS seconds, then the next key.
jouer() {
    marquer
    printf '%s\t%s\t%s\t%s\n' "$(date +%s.%N)" "$1" "${2:-}" "${3:-$1}" >>"$TOUCHES"
    xdotool key "$1"
    sleep "$PAS"
}
# A letter typed, then Enter at once, as a player proposes it.
proposer() {
    printf '%s\t%s\t\t%s\n' "$(date +%s.%N)" "$1" "frappe" >>"$TOUCHES"
    xdotool key "$1"
    sleep 0.3
    jouer Return "$2" "$3"
}
touche() {
    marquer
    xdotool key "$1"
}

# Tab until the control whose name starts with $1 has the focus, then the reader must present it.
# Each Tab waits for the focus to move: a slow reader's speech would come after the next key.
tabuler_jusqua() {
    local nom=$1 i n
    for i in $(seq 12); do
        n=$(focus_vus)
        touche Tab
        attendre '[ "$(focus_vus)" -gt "$n" ]' 'Tab ne deplace pas le focus (sur: $(tail -n1 "$FOCUS"))' 20
        # A list takes the focus with its current item: their two lines come together.
        sleep 0.5
        if tail -n +"$((n + 1))" "$FOCUS" | cut -d'|' -f2- | grep -q -- "^$nom"; then
            attendre_dit "^$nom" 20 && return 0
            echec "\"$nom\" a le focus mais n'est pas dit; dit depuis: $(dit_depuis | tr '\n' '|')"
        fi
    done
    echec "aucune tabulation n'amene a \"$nom\""
}

# The two words of the test's Musique, told apart by the length heard.
mot_entendu() {
    local ligne
    attendre_dit 'Série Musique : [0-9]+ caractères à trouver' 20 ||
        echec "nouveau mot non dit; dit $(dit_depuis | tr '\n' '|')"
    ligne=$(dit_depuis | grep -E 'Série Musique : [0-9]+ caractères à trouver' | tail -n1)
    case "$ligne" in
        *" 4 caractères"*) echo CHAT ;;
        *" 11 caractères"*) echo ARC-EN-CIEL ;;
        *) echec "nouveau mot non dit, ou d'une longueur inconnue: dit $(dit_depuis | tr '\n' '|')" ;;
    esac
}
# The key xdotool types for a character of a word.
cle() {
    case "$1" in
        -) echo minus ;;
        *) printf '%s' "$1" | tr 'A-Z' 'a-z' ;;
    esac
}
# A hit, said short: the character as a word, how many times, the word as far as needed.
trouvee() {
    local nom=$1
    [ "$1" = - ] && nom="trait d'union"
    echo "(^|[ .])$nom : \\w+ fois\\. "
}
ratee() { [ "$1" = 1 ] && echo "1 erreur sur $2" || echo "$1 erreurs sur $2"; }

# Wins WORD at level 1: its first letter, the same again (the notice), a miss typed over the notice
# at once, then its other letters.
gagner() {
    local mot=$1 lettres i c
    lettres=$(printf '%s' "$mot" | fold -w1 | awk '!vu[$0]++' | tr -d '\n')
    proposer "$(cle "${lettres:0:1}")" "$(trouvee "${lettres:0:1}")" "lettre trouvee"
    proposer "$(cle "${lettres:0:1}")" "Lettre déjà essayée !" "lettre deja essayee"
    proposer z "1 erreur sur 14" "lettre ratee tapee sur l'avis"
    for ((i = 1; i < ${#lettres}; i++)); do
        c=${lettres:i:1}
        if ((i + 1 < ${#lettres})); then
            proposer "$(cle "$c")" "$(trouvee "$c")" "lettre trouvee"
        else
            proposer "$(cle "$c")" "BRAVO !" "mot gagne"
        fi
    done
    attendre_focus "^push button\|OK$"
    jouer Return
}

# Loses WORD at level $2 (misses allowed $3): letters it does not hold.
perdre() {
    local mot=$1 max=$2 n=0 l
    for l in b d f g j k m o p q s u v w x y; do
        [[ $mot == *"${l^^}"* ]] && continue
        n=$((n + 1))
        if [ "$n" -lt "$max" ]; then
            proposer "$l" "$(ratee "$n" "$max")" "lettre ratee"
        else
            proposer "$l" "Perdu ! C'était : $mot" "mot perdu"
            break
        fi
    done
    attendre_focus "^push button\|OK$"
    jouer Return
}

demarrer_xvfb
demarrer_openbox
preparer_dossier
# The twelve shipped series; the player's own Musique, listed in place of the shipped one, holds two
# words of different lengths, one with hyphens.
rm -f "$DOSSIER/Essai.pdu"
cp "$SOURCES"/resources/series/*.pdu "$DOSSIER/"
mkdir -p "$XDG_DATA_HOME/jeu-du-pendu/series"
printf 'CHAT\r\nARC-EN-CIEL\r\n' >"$XDG_DATA_HOME/jeu-du-pendu/series/Musique.pdu"
demarrer_son  # speech output needs a sound server
demarrer_parole
/usr/libexec/at-spi-bus-launcher --launch-immediately >"$TRAVAIL/sortie-bus.txt" 2>&1 &
ARRETER+=("$!")
demarrer_orca
demarrer_suivi_focus
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
# While a screen reader listens to keys, Qt 6.4's AT-SPI bridge leaks the key events it forwarded to
# a window that the key closed (the Return that answers a message box: one event and its text, made
# inside libQt6Gui, per box). The sanitizer build checks our own leaks in every other run.
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"
marquer
lancer
jeu=$LANCE
attendre_dialogue "$jeu"
attendre_dit "^Jeu du pendu" 20 || echec "Orca ne presente pas le dialogue"
attendre_focus "\|Choix de la série$"
sleep "$PAS"

# The series, browsed by name with the keyboard, chosen with Enter.
tabuler_jusqua "Séries de mots"
sleep "$PAS"
jouer Down "^Animaux, 1 sur 12" "serie parcourue"
jouer End "^Vêtements, 12 sur 12" "serie parcourue"
jouer Home "^Animaux, 1 sur 12" "serie parcourue"
jouer m "^Maison, 6 sur 12" "serie parcourue"
jouer Down "^Métiers, 7 sur 12" "serie parcourue"
jouer Down "^Musique, 8 sur 12" "serie parcourue"
dit_depuis | grep -q 'caractères à trouver' && echec "une serie choisie en la parcourant"
jouer Return "Série Musique : [0-9]+ caractères à trouver" "serie choisie"
attendre_focus "^text\|Lettre proposée$"
premier=$(mot_entendu)
[ "$premier" = CHAT ] && second=ARC-EN-CIEL || second=CHAT

gagner "$premier"
# Between games the focus rests on the word field; the level, from the bar, draws the other word.
attendre_focus "^text\|Mot à trouver : aucun mot en jeu$"
tabuler_jusqua "Niveau"
sleep "$PAS"
jouer Right "Niveau 2" "changement de niveau"
attendre_focus "^text\|Lettre proposée$"
[ "$(mot_entendu)" = "$second" ] || echec "le meme mot tire deux fois"
perdre "$second" 10
attendre_focus "^text\|Mot à trouver : aucun mot en jeu$"

sleep 0.5
xdotool key alt+f
repondre Confirmation
attendre_fin "$jeu" 10 || echec "le programme tourne encore apres \"&Oui\""
[ "$FIN" = 0 ] || echec "code de sortie $FIN"
[ -n "${PENDU_E2E_PAROLE:-}" ] && cp "$JOURNAL" "$PENDU_E2E_PAROLE"
bilan || { BILAN_FAIT=1; echec "resultats non envoyes, ou apres une relecture du dialogue"; }

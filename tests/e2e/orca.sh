#!/usr/bin/env bash
# A blind player with Orca: speech-dispatcher writes down every text Orca gives it, and the player,
# with the keyboard only, wins one word and loses another. Each result must have been spoken: a hit
# (the word as it stands), a repeat, a miss (misses out of the allowed ones), a new game (series and
# length), a level change, the win and the loss.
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
source "$(dirname "$0")/commun.sh"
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

touche() {
    marquer
    xdotool key "$1"
}

# A letter typed and confirmed with Enter, in the letter box that has the focus.
proposer() {
    touche "$1"
    attendre_dit "^$1\$" 20 || echec "la touche $1 n'a pas ete dite"
    touche Return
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

# Spoken form of a word with only the letters of $2 found (the word field's).
lecture() {
    local mot=$1 trouvees=$2 i c parties=()
    for ((i = 0; i < ${#mot}; i++)); do
        c=${mot:i:1}
        if [[ $trouvees == *"$c"* ]]; then parties+=("$c"); else parties+=("lettre cachée"); fi
    done
    local IFS=,
    printf '%s' "${parties[*]}" | sed 's/,/, /g'
}

# The word drawn, from the new game heard: the series holds two words of different lengths.
mot_entendu() {
    local ligne
    ligne=$(dit_depuis | grep -E 'Série Essai : [0-9]+ caractères à trouver' | tail -n1)
    case "$ligne" in
        *" 4 caractères"*) echo CHAT ;;
        *" 8 caractères"*) echo PINGOUIN ;;
        *) echec "nouveau mot non dit, ou d'une longueur inconnue: dit $(dit_depuis | tr '\n' '|')" ;;
    esac
}

demarrer_xvfb
demarrer_openbox
preparer_dossier
printf 'CHAT\r\nPINGOUIN\r\n' >"$DOSSIER/Essai.pdu"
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

# The series: Tab into the picker's list, Down on its only entry.
tabuler_jusqua "Séries de mots"
touche Down
attendre_dit 'Série Essai : [0-9]+ caractères à trouver' 20 || true
attendre_focus "^text\|Lettre proposée$"  # where a new game puts it
premier=$(mot_entendu)
echo "entendu (nouveau mot): $(dit | grep -E 'Série Essai' | tail -n1)"

# The word field, reached with Tab: a line edit's first focus used to be silent.
touche Tab
attendre_focus "^text\|Mot à trouver"
forme=$(lecture "$premier" "")
attendre_dit "^Mot à trouver : $forme( |\.|\$)" 20 || echec "champ du mot non dit a sa premiere tabulation"
echo "entendu (champ du mot): $(dit_depuis | grep -E '^Mot à trouver' | head -n1)"
touche shift+Tab
attendre_focus "^text\|Lettre proposée$"
attendre_dit "^Lettre proposée" 20 || echec "retour a la boite de la lettre non dit; dit depuis: $(dit_depuis | tr '\n' '|')"

# The first word, won: a hit, the same letter again, a miss, then the other letters.
# Typed in lower case: a capital would be typed with Shift.
lettres=$(printf '%s' "$premier" | fold -w1 | awk '!vu[$0]++' | tr -d '\n' | tr 'A-Z' 'a-z')
proposer "${lettres:0:1}"
entendre "lettre trouvee" "$(lecture "$premier" "${premier:0:1}")"
proposer "${lettres:0:1}"
entendre "lettre deja essayee" "Lettre déjà essayée !"
sleep 3  # the notice and the letter box are cleared
proposer z
entendre "lettre ratee" "1 erreur sur 14"
for ((i = 1; i < ${#lettres}; i++)); do
    proposer "${lettres:i:1}"
    sleep 0.3
done
entendre "mot gagne" "BRAVO !"
attendre_focus "^push button\|OK$"
touche Return
# Between games the focus rests on the word field.
attendre_focus "^text\|Mot à trouver : aucun mot en jeu$"

# The level, from the bar: between games it draws the other word at once.
tabuler_jusqua "Niveau"
touche Right
entendre "changement de niveau" "Niveau 2"
attendre_dit 'Série Essai : [0-9]+ caractères à trouver' 20 || true
second=$(mot_entendu)
[ "$second" != "$premier" ] || echec "le meme mot tire deux fois"
echo "entendu (nouveau mot): $(dit | grep -E 'Série Essai' | tail -n1)"

# The second word, lost at level 2: ten misses.
n=0
for l in b d e f j k l m q r; do
    n=$((n + 1))
    proposer "$l"
    if [ "$n" -lt 10 ]; then
        [ "$n" = 1 ] && entendre "lettre ratee" "1 erreur sur 10" || entendre "lettre ratee" "$n erreurs sur 10"
    fi
done
entendre "mot perdu" "Perdu ! C'était : $second"
attendre_focus "^push button\|OK$"
touche Return
attendre_focus "^text\|Mot à trouver : aucun mot en jeu$"

# Between games, Tab round the dialog: the word field says its name on its first focus.
tabuler_jusqua "Mot à trouver : aucun mot en jeu"

sleep 0.5
xdotool key alt+f
repondre Confirmation
attendre_fin "$jeu" 10 || echec "le programme tourne encore apres \"&Oui\""
[ "$FIN" = 0 ] || echec "code de sortie $FIN"
[ -n "${PENDU_E2E_PAROLE:-}" ] && dit >"$PENDU_E2E_PAROLE"
echo "Orca a dit chaque resultat: nouveau mot, lettre trouvee, deja essayee, ratee, niveau, gain, perte"

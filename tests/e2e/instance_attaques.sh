#!/usr/bin/env bash
# The running game against its own user's and another user's programs: every spelling of its X
# display (by socket, by this machine's name or address over TCP) turns a second start away and a
# number libxcb would cut to it is refused, a caller sending 1000 MB without a line end is hung up on
# without the game growing, a program holding connections open or flooding the socket keeps neither
# a real second start out nor the dialog from answering, and another user can neither call it to
# the front nor reach its socket.
# Usage: instance_attaques.sh PROGRAMME OUTIL_ECRAN DOSSIER_SOURCES ASSAILLANT POULS
set -euo pipefail
source "$(dirname "$0")/lib/harnais.sh"
commencer instance_attaques "$@"
ASSAILLANT=$4
POULS=$5

memoire_ko() { awk '/^VmRSS:/{print $2}' "/proc/$1/status"; }
donnees_ko() { awk '/^VmData:/{print $2}' "/proc/$1/status"; }
# Under AddressSanitizer freed memory waits in a quarantine of 256 MB before it is used again, which
# would count as growth: without it, what the game gives back is measured as in the normal build.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}quarantine_size_mb=0"

# 0 when a second start, the whole game minimised, ends by itself and brings the game back in sight
# within LIMIT seconds (10 unless given).
seconde_honoree() {
    local limite=${1:-10} debut=$SECONDS
    xdotool windowminimize "$dialogue"
    attendre '! xwininfo -id "$fond" | grep -q IsViewable' "le jeu n'est pas reduit"
    lancer
    until xwininfo -id "$fond" | grep -q IsViewable; do
        [ $((SECONDS - debut)) -lt "$limite" ] || { kill "$LANCE" 2>/dev/null; return 1; }
        sleep 0.05
    done
    attendre_fin "$LANCE" "$limite" && [ "$FIN" = 0 ]
}

demarrer_xvfb tcp
demarrer_openbox
preparer_dossier
numero=${DISPLAY#:}

lancer
premiere=$LANCE
attendre_dialogue "$premiere"
socket=$(ls "$XDG_RUNTIME_DIR"/*.socket)
[ -S "$socket" ] || echec "pas de socket dans le dossier d'execution: $(ls -la "$XDG_RUNTIME_DIR")"

noms=(":$numero.0" "unix:$numero" "unix:$numero.0" "unix/:$numero" ":0$numero" "unix:0$numero" ":00$numero.0"
    "unix/unix:$numero" "localhost:$numero" "127.0.0.1:$numero" "tcp/localhost:$numero" "localhost:$numero.0")
# The machine's own name, where it leads to this machine.
getent hosts "$(hostname)" >/dev/null && noms+=("$(hostname):$numero")
DISPLAY=localhost:$numero xdotool getmouselocation >/dev/null 2>&1 || echec "Xvfb n'est pas joignable par TCP"
for nom in "${noms[@]}"; do
    # A spelling this release's libxcb does not read (Debian 13's, unix:N) gets the game's message.
    attendu=0
    DISPLAY=$nom xdotool getmouselocation >/dev/null 2>&1 || attendu=1
    DISPLAY=$nom lancer
    attendre_fin "$LANCE" 5 || echec "avec DISPLAY=$nom, une seconde instance tourne encore apres 5 s"
    [ "$FIN" = "$attendu" ] || echec "avec DISPLAY=$nom, la seconde instance sort avec le code $FIN au lieu de $attendu"
done
# A number libxcb cuts to the same display: refused with the game's own message.
nom=":$((numero + 4294967296))"
DISPLAY=$nom lancer
attendre_fin "$LANCE" 5 || echec "avec DISPLAY=$nom, une seconde instance tourne encore apres 5 s"
[ "$FIN" = 1 ] || echec "avec DISPLAY=$nom, la seconde instance sort avec le code $FIN au lieu de 1"
grep -q "n'est pas un nom d'affichage" "$TRAVAIL/sortie-$((${#LANCES[@]} - 1)).txt" \
    || echec "avec DISPLAY=$nom, pas de message clair: $(cat "$TRAVAIL/sortie-$((${#LANCES[@]} - 1)).txt")"
vivant "$premiere" || echec "la premiere instance s'est arretee"
dialogue=$DIALOGUE
fond=$(fenetre_fond "$premiere") || echec "pas de fenetre de fond"
seconde_honoree || echec "une seconde instance sans rien autour n'a pas ramene le jeu"

# Sixteen connections held open without a word, each one opened again as soon as the game hangs up.
"$ASSAILLANT" tenir "$socket" 16 20000 >"$TRAVAIL/tenir.txt" &
tenir=$!
ARRETER+=("$tenir")
attendre '[ -s "$TRAVAIL/tenir.txt" ]' "l'assaillant ne tient pas ses connexions"
sleep 1
honorees=0
for essai in 1 2 3 4 5; do
    seconde_honoree && honorees=$((honorees + 1))
done
echo "16 connexions inactives tenues: $honorees secondes instances sur 5 honorees"
[ "$honorees" = 5 ] || echec "16 connexions inactives: $honorees secondes instances sur 5 honorees"
kill "$tenir" 2>/dev/null || true
wait "$tenir" 2>/dev/null || true

# A flood of connections from 16 processes: the dialog answers the window manager's pings, second
# starts get through, and the game gives back what the flood cost it.
# The same pings without the flood, for the machine's own pace.
echo "pouls du dialogue au repos: $("$POULS" "$dialogue" 3000 20)"
donnees_avant=$(donnees_ko "$premiere")
"$ASSAILLANT" deferler "$socket" 16 25000 >"$TRAVAIL/deferler.txt" &
deferler=$!
ARRETER+=("$deferler")
sleep 2
pouls=$("$POULS" "$dialogue" 8000 20)
honorees=0
for essai in 1 2 3; do
    seconde_honoree 15 && honorees=$((honorees + 1))
done
donnees_pendant=$(donnees_ko "$premiere")
wait "$deferler" 2>/dev/null || true
sleep 1
donnees_apres=$(donnees_ko "$premiere")
echo "deferlement: $(cat "$TRAVAIL/deferler.txt"); pouls du dialogue: $pouls; $honorees secondes instances sur 3 honorees"
echo "VmData du jeu: $donnees_avant kB avant, $donnees_pendant kB pendant, $donnees_apres kB apres"
p90=$(awk '{for (i = 1; i < NF; i++) if ($i == "p90") print int($(i + 1))}' <<<"$pouls")
[ -n "$p90" ] && [ "$p90" -lt 100 ] || echec "pendant le deferlement le dialogue repond aux pings en $pouls"
[ "$honorees" = 3 ] || echec "pendant le deferlement: $honorees secondes instances sur 3 honorees"
[ $((donnees_apres - donnees_avant)) -lt 16384 ] \
    || echec "le deferlement a laisse le jeu grossir de $((donnees_apres - donnees_avant)) kB"
vivant "$premiere" || echec "la premiere instance s'est arretee"

avant=$(memoire_ko "$premiere")
resultat=$("$ASSAILLANT" inonder "$socket" 1000)
apres=$(memoire_ko "$premiere")
echo "1000 Mo sans fin de ligne: $resultat; memoire du jeu $avant kB -> $apres kB"
[[ $resultat == *" coupe" ]] || echec "l'envoi n'a pas ete coupe: $resultat"
[ $((apres - avant)) -lt 32768 ] || echec "le jeu a grossi de $((apres - avant)) kB"

if "$ASSAILLANT" --uid 65534 sonder >/dev/null 2>&1; then
    for passe in "" --traverser; do
        # shellcheck disable=SC2086
        resultat=$("$ASSAILLANT" --uid 65534 $passe appeler "$socket")
        echo "un autre utilisateur ${passe:-sans droit de passage}: $resultat"
        [[ $resultat == refuse* || $resultat == *" ferme "* ]] || echec "un autre utilisateur a ete ecoute: $resultat"
    done
else
    echo "pas d'autre utilisateur ici: attaques d'un second utilisateur non essayees"
fi
vivant "$premiere" || echec "la premiere instance s'est arretee"
echo "garde tenue"

#!/usr/bin/env bash
# The running game against its own user's and another user's programs: every spelling of its X
# display (by socket, by this machine's name or address over TCP) turns a second start away and a
# number libxcb would cut to it is refused, a caller sending 1000 MB without a line end is hung up on
# without the game growing, and another user can neither call it to the front nor reach its socket.
# Usage: instance_attaques.sh PROGRAMME OUTIL_ECRAN DOSSIER_SOURCES ASSAILLANT
source "$(dirname "$0")/commun.sh"
ASSAILLANT=$4

memoire_ko() { awk '/^VmRSS:/{print $2}' "/proc/$1/status"; }

demarrer_xvfb tcp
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
for nom in "${noms[@]}"; do
    DISPLAY=$nom lancer
    attendre_fin "$LANCE" 5 || echec "avec DISPLAY=$nom, une seconde instance tourne encore apres 5 s"
    [ "$FIN" = 0 ] || echec "avec DISPLAY=$nom, la seconde instance sort avec le code $FIN"
done
# A number libxcb cuts to the same display: refused with the game's own message.
nom=":$((numero + 4294967296))"
DISPLAY=$nom lancer
attendre_fin "$LANCE" 5 || echec "avec DISPLAY=$nom, une seconde instance tourne encore apres 5 s"
[ "$FIN" = 1 ] || echec "avec DISPLAY=$nom, la seconde instance sort avec le code $FIN au lieu de 1"
grep -q "n'est pas un nom d'affichage" "$TRAVAIL/sortie-$((${#LANCES[@]} - 1)).txt" \
    || echec "avec DISPLAY=$nom, pas de message clair: $(cat "$TRAVAIL/sortie-$((${#LANCES[@]} - 1)).txt")"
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

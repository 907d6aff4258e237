#!/usr/bin/env bash
# Where Qt draws the title bar (weston and GNOME's mutter draw none for the game), every message
# box shows its title whole: the title, as Qt's bar draws it in a wide window, appears pixel for
# pixel in the box's bar. Then the bar's maximise button, which Qt draws for a box of fixed size all
# the same: the box stays where it was, over its owner. The compositor runs nested in a private X
# server, whose screen is pictured. Exit 77 (skipped) when the compositor is missing, outside CI.
# With PENDU_E2E_CAPTURES=FOLDER every picture is kept there.
# Usage: titres_wayland.sh PROGRAMME OUTIL_ECRAN DOSSIER_SOURCES PROGRAMME_BOITE OUTIL_PIXELS weston|mutter
set -euo pipefail
source "$(dirname "$0")/lib/harnais.sh"
commencer "titres_${6:-}" "$@"
piles_completes_sous_asan
OUTIL_BOITE=${4:-}
PIXELS=${5:-}
COMPOSITEUR=${6:-}
# Qt's bar: 30 pixels high, its title kept between the window icon and the three buttons.
kBarre=30
kGauche=35
kDroite=77
kMaximiser=40  # from the right edge, the maximise button's middle
kReference=646  # the wide window, frame included
kOmbre=20       # mutter's shadow above a window, in the patch of changes around a box

demarrer_xvfb
if [ "$COMPOSITEUR" = mutter ]; then
    demarrer_mutter
else
    demarrer_bus
    demarrer_weston x11
fi
sleep 1

# Waits for the program's line beginning with WORD; prints it.
attendre_ligne() {
    local debut=$SECONDS
    until grep -m1 "^$1" "$TRAVAIL/boite.txt"; do
        vivant "$BOITE" || echec "le programme s'est arrete: $(cat "$TRAVAIL/boite.txt")"
        [ $((SECONDS - debut)) -lt 20 ] || echec "pas de \"$1\" apres 20 s: $(cat "$TRAVAIL/boite.txt")"
        sleep 0.1
    done
}
zone() { "$PIXELS" changement "$TRAVAIL/$1.png" "$TRAVAIL/$2.png"; }
proche() { [ $(($1 - $2)) -le "$3" ] && [ $(($2 - $1)) -le "$3" ]; }

for type in information avertissement confirmation erreur; do
    rm -f "$TRAVAIL/ordres"
    mkfifo "$TRAVAIL/ordres"
    "$OUTIL_BOITE" "$type" <"$TRAVAIL/ordres" >"$TRAVAIL/boite.txt" 2>&1 &
    BOITE=$!
    LANCES+=("$BOITE")
    exec 4>"$TRAVAIL/ordres"
    read -r _ couleur < <(attendre_ligne reference)
    # Its top left corner, the first pixel of the bar's colour (the rounded corner's first row
    # starts a few pixels in; shadows make a patch of changes larger than the window), once the
    # compositor shows it. A click in it, for its title to be drawn as the box's will be, active
    # (mutter may not focus it).
    debut=$SECONDS
    until photo premiere 0.5 && read -r rx ry < <("$PIXELS" couleur "$TRAVAIL/premiere.png" $couleur); do
        [ $((SECONDS - debut)) -lt 15 ] || echec "$type: pas de fenetre de reference a l'ecran"
    done
    xdotool mousemove $((rx + kReference / 2)) $((ry + kBarre + 20)) click 1 mousemove 1279 799
    photo reference 0.5
    echo >&4
    attendre_ligne sans >/dev/null
    echo >&4
    attendre_ligne jeu >/dev/null
    debut=$SECONDS
    until photo avant 0.5 && "$PIXELS" couleur "$TRAVAIL/avant.png" 32 48 64 >/dev/null; do
        [ $((SECONDS - debut)) -lt 15 ] || echec "$type: pas de fenetre de jeu a l'ecran"
    done
    echo >&4
    read -r _ largeur < <(attendre_ligne boite)
    debut=$SECONDS
    until photo "boite-$type" 0.5 && read -r bx by bl bh < <(zone avant "boite-$type") && [ "$bl" -ge "$largeur" ]; do
        [ $((SECONDS - debut)) -lt 15 ] || echec "$type: pas de boite de $largeur px a l'ecran"
    done
    resultat=$("$PIXELS" titre "$TRAVAIL/reference.png" $((rx + kGauche)) $((ry + 1)) $((kReference - kGauche - kDroite)) $((kBarre - 2)) \
        "$TRAVAIL/boite-$type.png" "$bx" "$by" "$bl" $((kBarre + kOmbre))) \
        || { echec "$type: boite de $largeur px (${bl}x$bh a l'ecran en $bx,$by; reference en $rx,$ry), titre coupe ($resultat)"; }
    echo "$type: boite de $largeur px, ${bl}x$bh en $bx,$by: $resultat"

    # The maximise button of Qt's bar: the box stays over its owner.
    xdotool mousemove $((bx + bl - kMaximiser)) $((by + kBarre / 2)) click 1
    sleep 1
    xdotool mousemove 1279 799
    photo apres 0.5
    read -r ax ay al ah < <(zone avant apres) || echec "$type: la boite a disparu apres « agrandir »"
    proche "$ax" "$bx" 2 && proche "$ay" "$by" 2 \
        || echec "$type: « agrandir » emmene la boite de $bx,$by (${bl}x$bh) en $ax,$ay (${al}x$ah)"
    echo "$type: « agrandir » la laisse en place"

    echo >&4
    exec 4>&-
    attendre_fin "$BOITE" 10 || echec "$type: le programme ne se termine pas"
    [ "$FIN" = 0 ] || echec "$type: code de sortie $FIN: $(cat "$TRAVAIL/boite.txt")"
done
exit 0

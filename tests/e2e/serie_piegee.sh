#!/usr/bin/env bash
# A series file swapped for a FIFO and back, as fast as a shell can, while the player chooses it 100
# times: after each choice the game answers (the word drawn, or the box "Impossible d'ouvrir le
# fichier ..."), it never freezes waiting for a writer on the FIFO. (The picker, which follows its
# folder, may leave the file out while a FIFO stands in its place: then it is chosen again.)
# Usage: serie_piegee.sh PROGRAMME OUTIL_ECRAN DOSSIER_SOURCES
set -euo pipefail
source "$(dirname "$0")/lib/harnais.sh"
commencer serie_piegee "$@"

demarrer_xvfb
preparer_dossier  # Essai.pdu, row 0 of the picker
PIEGE=$DOSSIER/Piege.pdu  # row 1
printf 'A\r\n' >"$TRAVAIL/loup"  # one letter: each word drawn is soon won
cp "$TRAVAIL/loup" "$PIEGE"

# Swaps while the flag file exists, a few microseconds a turn (a shell loop would be too slow to
# fall between a check of the path and the opening): the FIFO goes in, the regular file right after.
# It leaves the regular file in place when it stops, so that the picker lists it.
ECHANGER=$TRAVAIL/echanger
echangeur() {
    exec python3 - "$ECHANGER" "$PIEGE" "$TRAVAIL" <<'PY'
import os, sys, time
drapeau, piege, travail = sys.argv[1:]
tube, fichier = os.path.join(travail, "tube"), os.path.join(travail, "fichier")
while True:
    if not os.path.exists(drapeau):
        time.sleep(0.01)
        continue
    for _ in range(1000):
        with open(fichier, "wb") as f:
            f.write(b"A\r\n")
        os.mkfifo(tube)
        os.rename(tube, piege)
        os.rename(fichier, piege)
PY
}
echangeur &
LANCES+=("$!")

lancer
jeu=$LANCE
attendre_dialogue "$jeu"
read -r cx cy < <(client_dialogue)
sleep 0.5
# Row ROW of the picker's list on the screen: "X Y".
ligne() {  # ROW
    local lx ly
    read -r lx ly < <(point_serie "$1")
    echo $((cx + lx)) $((cy + ly))
}

# A box of the game: its window is neither the dialog nor the background.
boite() {
    local w l
    for w in $(xdotool search --all --onlyvisible --pid "$jeu" --name '^Jeu du pendu$' 2>/dev/null); do
        read -r _ _ l _ < <(geometrie "$w")
        [ "$l" != "$kLargeurDialogue" ] && [ "$l" != "$kLargeurEcran" ] && { echo "$w"; return 0; }
    done
    return 1
}

charges=0 refus=0
for choix in $(seq 100); do
    # The picker's empty rows below the two files: they go when it hides, as a series loads.
    vide=$(ecran_pixel $(ligne 5))
    touch "$ECHANGER"
    sleep 0.02
    xdotool mousemove $(ligne 1) click 1
    debut=$SECONDS reponse= relance=$SECONDS
    until [ -n "$reponse" ]; do
        # The picker follows its folder: read again while the FIFO stood there, it lists no Piege.pdu
        # (nothing to choose on that row). Once the swaps stop, the regular file is listed again.
        if [ $((SECONDS - relance)) -ge 2 ]; then
            rm -f "$ECHANGER"
            sleep 0.5
            touch "$ECHANGER"
            sleep 0.02
            xdotool mousemove $(ligne 1) click 1
            relance=$SECONDS
        fi
        if w=$(boite); then
            xdotool windowfocus --sync "$w" key Return
            reponse=refus
        elif [ "$(ecran_pixel $(ligne 5))" != "$vide" ]; then
            reponse=charge
        fi
        vivant "$jeu" || echec "le jeu s'est arrete au choix $choix"
        if [ -z "$reponse" ] && [ $((SECONDS - debut)) -ge 10 ]; then
            echec "le jeu ne repond plus au choix $choix (attente: $(cat "/proc/$jeu/wchan" 2>/dev/null))"
        fi
        sleep 0.05
    done
    rm -f "$ECHANGER"
    sleep 0.05
    if [ "$reponse" = charge ]; then
        charges=$((charges + 1))
        # "Nouvelle serie" waits for the end of the word.
        xdotool key a
        sleep 0.1
        xdotool key Return
        repondre Information
        sleep 0.2
        xdotool key alt+s
    else
        refus=$((refus + 1))
    fi
    sleep 0.2
done
echo "100 choix: $charges series chargees, $refus refus, aucun blocage"
[ "$refus" -gt 0 ] || echec "le tube n'a jamais ete rencontre: l'essai n'a rien prouve"

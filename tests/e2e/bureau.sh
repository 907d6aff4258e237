#!/usr/bin/env bash
# The game under a real window manager (openbox), as a player sees it on a desktop: the painted
# caption bar follows the dialog's activation, the message boxes carry their exact titles and no
# minimise or maximise, the letter box is yellow when « Non » gives it the focus back, a keyboard
# choice of an empty series warns once, and a second start restores a minimised game.
# Usage: bureau.sh PROGRAMME OUTIL_ECRAN DOSSIER_SOURCES
set -euo pipefail
source "$(dirname "$0")/lib/harnais.sh"
commencer bureau "$@"

demarrer_xvfb
demarrer_openbox
preparer_dossier
printf '\r\n' >"$DOSSIER/Vide.pdu"  # sorts after Essai.pdu; holds no word

propriete() { xprop -id "$1" "$2" 2>/dev/null; }
titre() { propriete "$1" _NET_WM_NAME | sed -n 's/^[^=]*= "\(.*\)"$/\1/p'; }
boites() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | wc -l; }
# The one box of that title: exact title on the desktop, and neither minimise nor maximise asked for.
verifier_boite() {
    local nom=$1 w motif decor fonctions
    attendre '[ "$(boites "$nom")" -ge 1 ]' 'pas de boite \"$nom\"'
    w=$(xdotool search --onlyvisible --name "^$nom\$" | head -n1)
    [ "$(titre "$w")" = "$nom" ] || echec "boite titree \"$(titre "$w")\" au lieu de \"$nom\""
    # Motif hints: flags, functions, decorations. Minimise is 0x8 and maximise 0x10 among the
    # functions, 0x20 and 0x40 among the decorations.
    motif=$(propriete "$w" _MOTIF_WM_HINTS | sed -n 's/^.*= //p' | tr -d ' ')
    IFS=, read -r _ fonctions decor _ <<<"$motif"
    [ -n "$decor" ] || echec "boite \"$nom\" sans indications Motif"
    (((fonctions & 0x19) == 0 && (decor & 0x61) == 0)) \
        || echec "boite \"$nom\": reduire ou agrandir demandes ($motif)"
    ! propriete "$w" _NET_WM_ALLOWED_ACTIONS | grep -q MAXIMIZE || echec "boite \"$nom\" agrandissable"
    BOITE=$w
}
repondre_boite() {  # answers the box BOITE with a key
    xdotool windowfocus --sync "$BOITE"
    xdotool key "$1"
}

lancer
jeu=$LANCE
attendre_dialogue "$jeu"
fond=$(fenetre_fond "$jeu") || echec "pas de fenetre de fond couvrant l'ecran"
read -r dx dy dl dh < <(geometrie "$DIALOGUE")
read -r cx cy < <(client_dialogue)

# Docks tie the windows to the launcher by their class.
classe=$(sed -n 's/^StartupWMClass=//p' "$SOURCES/resources/desktop/fr.brindavel.JeuDuPendu.desktop")
[ -n "$classe" ] || echec "pas de StartupWMClass dans l'entree de bureau"
for w in "$fond" "$DIALOGUE"; do
    propriete "$w" WM_CLASS | grep -q "\"$classe\"\$" || echec "classe $(propriete "$w" WM_CLASS) au lieu de $classe"
done
[ "$(titre "$fond")" = "Jeu du pendu" ] || echec "fond titre \"$(titre "$fond")\""

# The caption bar: orange at its left end while the dialog is active, one plain colour when not.
couleur_barre() { ecran_pixel $((dx + $1)) $((dy + 1)); }
attendre 'active "$DIALOGUE"' "le dialogue n'est jamais actif"
attendre '[ "$(couleur_barre 0)" = "$kCouleurTitreActif" ]' 'barre de titre active sans orange a gauche ($(couleur_barre 0))'
[ "$(couleur_barre 400)" != "$kCouleurTitreActif" ] || echec "barre active sans degrade"
xmessage -geometry +0+0 "autre fenetre" &
autre=$!
LANCES+=("$autre")
attendre 'xdotool search --onlyvisible --class xmessage >/dev/null' "pas d'autre fenetre"
xdotool windowactivate "$(xdotool search --onlyvisible --class xmessage | head -n1)" 2>/dev/null || true
attendre '! active "$DIALOGUE"' "l'autre fenetre ne prend pas la main"
inactif() { [ "$(couleur_barre 0)" = "$(couleur_barre 400)" ] && [ "$(couleur_barre 0)" != "$kCouleurTitreActif" ]; }
attendre inactif 'barre inactive pas unie ($(couleur_barre 0) / $(couleur_barre 400))'
kill "$autre"
activer "$DIALOGUE"
attendre '[ "$(couleur_barre 0)" = "$kCouleurTitreActif" ]' 'barre de nouveau active sans orange ($(couleur_barre 0))'

# A keyboard choice of the empty series (browsed to, then Enter): one warning, not two.
xdotool key Tab End Return
verifier_boite Avertissement
sleep 0.5
[ "$(boites Avertissement)" = 1 ] || echec "$(boites Avertissement) avertissements pour un choix"
repondre_boite Return
sleep 1
[ "$(boites Avertissement)" = 0 ] || echec "un second avertissement pour le meme choix"

# The focus frame is back on the first entry, the playable series: Down selects it, Enter chooses
# it. Then « Fermer » with the mouse and « Non ».
xdotool key Down Return
sleep 0.5
xdotool mousemove $((cx + kFermerX + 44)) $((cy + kBoutonsY + 28)) click 1
verifier_boite Confirmation
repondre_boite Escape
fond_lettre() { ecran_pixel $((cx + kLettreX + 30)) $((cy + kLettreY + 20)); }
attendre '[ "$(fond_lettre)" = "$kCouleurLettreActive" ]' 'boite lettre pas jaune apres Non ($(fond_lettre))'
coin_du_pointeur

for lettre in c h a t; do
    xdotool key "$lettre" Return
    sleep 0.2
done
verifier_boite Information
repondre_boite Return

# A second start restores the game from the task bar.
sleep 0.5
xdotool windowminimize --sync "$fond" 2>/dev/null || xdotool windowminimize "$fond"
attendre 'propriete "$fond" _NET_WM_STATE | grep -q HIDDEN' "le jeu ne se reduit pas"
lancer
seconde=$LANCE
attendre_fin "$seconde" 5 || echec "la seconde instance tourne encore"
[ "$FIN" = 0 ] || echec "la seconde instance sort avec le code $FIN"
visible() { ! propriete "$fond" _NET_WM_STATE | grep -q HIDDEN && xwininfo -id "$DIALOGUE" | grep -q IsViewable; }
attendre visible "le jeu reduit n'est pas rendu par un second lancement"

activer "$DIALOGUE"
xdotool key alt+f
verifier_boite Confirmation
repondre_boite Return
attendre_fin "$jeu" 10 || echec "le programme tourne encore apres \"&Oui\""
[ "$FIN" = 0 ] || echec "code de sortie $FIN"
echo "sous openbox: barre, titres, boite lettre, serie vide et second lancement comme sur un bureau"

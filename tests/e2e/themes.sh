#!/usr/bin/env bash
# Every text readable under the desktop's theme: the default look, GNOME's dark style and both
# high-contrast styles as Qt takes them from GTK (gtk3 platform theme). Under openbox, for each theme,
# the contrast ratio (WCAG) of text with what lies behind it is measured from the screen's pixels:
# series name in the picker, picker title, letter box, series name above the drawing, button
# captions, message box text. The status panels keep the colours the game fixes (yellow on burnt
# orange) whatever the theme.
# Usage: themes.sh PROGRAMME OUTIL_ECRAN DOSSIER_SOURCES OUTIL_PIXELS
# With PENDU_E2E_CAPTURES=FOLDER, the screens measured are kept there.
set -euo pipefail
source "$(dirname "$0")/lib/harnais.sh"
commencer themes "$@"
PIXELS=$4
kSeuil=4.5

outils_ou_sauter openbox
ls /usr/lib/*/qt6/plugins/platformthemes/libqgtk3.so >/dev/null 2>&1 || sauter "qt6-gtk-platformtheme absent"

demarrer_xvfb
demarrer_openbox
preparer_dossier

# The screen of the moment, for the theme in play.
photographier() { photo "$theme-$1" 0.4; }
# Contrast of the text in a rectangle of the dialog's client area (its coordinates in the form).
mesurer() {  # PLACE X Y LARGEUR HAUTEUR
    local place=$1 mesure
    mesure=$("$PIXELS" contraste "$PHOTO" $((cx + $2)) $((cy + $3)) "$4" "$5") || echec "$theme, $place: mesure impossible"
    echo "$theme, $place: $mesure"
    awk -v r="${mesure%% *}" -v s="$kSeuil" 'BEGIN{exit !(r >= s)}' \
        || echec "$theme, $place: contraste ${mesure%% *} sous $kSeuil ($mesure)"
    MESURE=$mesure
}

jouer_theme() {
    local jeu w bx by bl bh
    lancer
    jeu=$LANCE
    attendre_dialogue "$jeu"
    attendre 'active "$DIALOGUE"' "$theme: le dialogue n'est jamais actif"
    read -r cx cy < <(client_dialogue)

    # The picker's title Label1 at (42, 15) in its client area, and the list's first entry, its name
    # right of the 16-px glyph.
    photographier choix
    chx=$((kChoixX + kBordChoix)) chy=$((kChoixY + kBordChoix))
    mesurer "titre du choix" $((chx + 42)) $((chy + 15)) 169 16
    mesurer "nom de serie dans la liste" $((chx + kListeX + 24)) $((chy + kListeY + 2)) 60 "$kHauteurLigne"

    # A series chosen, a letter typed: the letter box lit, then the word played to its end.
    choisir_serie 0
    coin_du_pointeur
    # Measured once the focus has left it: its caret would count as text.
    xdotool key c Tab
    photographier lettre
    mesurer "boite lettre" $((kLettreX + 4)) $((kLettreY + 4)) 29 32
    mesurer "nom de la serie" 21 12 163 22
    xdotool key shift+Tab Return
    for lettre in h a t; do
        xdotool key "$lettre" Return
        sleep 0.2
    done
    attendre '[ -n "$(xdotool search --onlyvisible --name "^Information\$" 2>/dev/null)" ]' "$theme: pas de BRAVO"
    w=$(xdotool search --onlyvisible --name "^Information\$" | head -n1)
    xdotool windowfocus --sync "$w"
    xdotool key Return
    attendre '[ -z "$(xdotool search --onlyvisible --name "^Information\$" 2>/dev/null)" ]' "$theme: BRAVO reste"

    # Between games: every button enabled, the picker hidden. Inside each button, clear of its edge.
    photographier entre-parties
    mesurer "bouton Nouveau mot" $((217 + 6)) $((kBoutonsY + 8)) $((94 - 12)) $((34 - 16))
    mesurer "bouton Nouvelle serie" $((337 + 6)) $((kBoutonsY + 8)) $((100 - 12)) $((34 - 16))
    mesurer "bouton Aide" $((457 + 6)) $((kBoutonsY + 8)) $((51 - 12)) $((34 - 16))
    mesurer "bouton Fermer" $((kFermerX + 30)) $((kBoutonsY + 8)) $((kFermerL - 36)) $((34 - 16))
    for panneau in "0 223" "222 213" "434 75"; do
        read -r px pl <<<"$panneau"
        mesure=$("$PIXELS" contraste "$PHOTO" $((cx + px + 4)) $((cy + kPanneauxY + 4)) $((pl - 8)) 19)
        echo "$theme, panneau en $px: $mesure"
        [ "${mesure#* texte }" = "255 255 0 fond 206 103 0" ] \
            || echec "$theme, panneau en $px: couleurs changees ($mesure)"
    done

    # The confirmation box: its text right of the icon, above the buttons.
    xdotool key alt+f
    attendre '[ -n "$(xdotool search --onlyvisible --name "^Confirmation\$" 2>/dev/null)" ]' "$theme: pas de confirmation"
    w=$(xdotool search --onlyvisible --name "^Confirmation\$" | head -n1)
    attendre 'active "$w"' "$theme: confirmation jamais active"
    read -r bx by bl bh < <(geometrie_absolue "$w")
    photographier boite
    cx=$bx cy=$by mesurer "texte de la boite" 60 8 $((bl - 70)) 24
    FOND_BOITE=${MESURE##* fond }
    xdotool key Return
    attendre_fin "$jeu" 10 || echec "$theme: le programme tourne encore apres \"&Oui\""
}

# Each theme with the colours it must give a message box's ground, to show it took effect.
declare -A FONDS
for cas in "defaut clair" "Adwaita:dark sombre" "HighContrast clair" "HighContrast:dark sombre"; do
    read -r theme fond <<<"$cas"
    if [ "$theme" = defaut ]; then
        unset QT_QPA_PLATFORMTHEME GTK_THEME
    else
        export QT_QPA_PLATFORMTHEME=gtk3 GTK_THEME=$theme
    fi
    jouer_theme
    FONDS[$theme]=$FOND_BOITE
    read -r r v b <<<"$FOND_BOITE"
    # Some GTK releases (3.24.49) show a theme's light variant when its dark one is asked for: the
    # game then has the very colours of the light variant, whose texts were just measured again.
    clair=${FONDS[${theme%:dark}]:-}
    if [ "$fond" = sombre ] && [ "$theme" != "${theme%:dark}" ] && [ "$FOND_BOITE" = "$clair" ]; then
        echo "$theme: ce GTK montre la variante claire (fond de boite $FOND_BOITE, comme ${theme%:dark}), mesuree comme telle"
        continue
    fi
    if [ "$fond" = sombre ]; then
        [ $((r + v + b)) -lt 192 ] || echec "$theme: fond de boite $FOND_BOITE, le theme n'est pas applique"
    else
        [ $((r + v + b)) -gt 576 ] || echec "$theme: fond de boite $FOND_BOITE pour un theme clair"
    fi
done
echo "textes lisibles sous chaque theme"

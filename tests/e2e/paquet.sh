#!/usr/bin/env bash
# The Debian package as a new user meets it: installed with apt and no recommended packages, its
# desktop entry, AppStream data, copyright and changelog valid, the installed program started through
# its link in /usr/games under Xvfb showing its dialog, every file it then has mapped (libraries,
# Qt plugins, fonts) coming from a package that apt installs without recommendations, Qt's Wayland
# plugin too; a game of the series Vêtements played to its end; « Aide » handing the installed help
# page to xdg-open; a .pdu opened with gio open played, with no game running and with one; then
# removed leaving none of its files behind.
# Needs root for apt: anywhere else, and where the package is already installed (a player's own
# copy is never touched), it reports itself skipped (exit code 77), under CI too.
# Usage: paquet.sh PAQUET.deb OUTIL_ECRAN DOSSIER_SOURCES
# With PENDU_E2E_CAPTURES=FOLDER, the screens of the installed game are kept there.
set -euo pipefail
source "$(dirname "$0")/lib/harnais.sh"
[ "$(id -u)" = 0 ] || sauter --aussi-sous-ci "pas root: apt ne peut pas installer le paquet"
! dpkg-query -W -f='${Status}' jeu-du-pendu 2>/dev/null | grep -q "install ok installed" \
    || sauter --aussi-sous-ci "jeu-du-pendu est deja installe sur cette machine"
commencer paquet /usr/games/jeu-du-pendu "$2" "$3"
PAQUET=$(realpath "$1")

# Every file and link the package holds (its folders may be shared with other packages).
fichiers=$(dpkg-deb -c "$PAQUET" | awk '$1 !~ /^d/ {sub(/^\./, "", $6); print $6}')
[ -n "$fichiers" ] || echec "paquet vide"

retirer() {
    apt-get remove -y -q jeu-du-pendu >/dev/null 2>&1 || true
    nettoyer
}
trap retirer EXIT
DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "$PAQUET" >"$TRAVAIL/apt.txt" 2>&1 \
    || echec "apt install: $(tail -5 "$TRAVAIL/apt.txt")"

[ "$(readlink /usr/games/jeu-du-pendu)" = ../lib/jeu-du-pendu/jeu-du-pendu ] || echec "lien /usr/games/jeu-du-pendu"
desktop-file-validate /usr/share/applications/fr.brindavel.JeuDuPendu.desktop || echec "desktop-file-validate"
appstreamcli validate --no-net /usr/share/metainfo/fr.brindavel.JeuDuPendu.metainfo.xml >/dev/null \
    || echec "appstreamcli"
zcat /usr/share/doc/jeu-du-pendu/changelog.gz | dpkg-parsechangelog -l- -S Version | grep -qx "$(dpkg-deb -f "$PAQUET" Version)" \
    || echec "changelog.gz illisible ou d'une autre version"
head -n1 /usr/share/doc/jeu-du-pendu/copyright | grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
    || echec "copyright pas au format lisible par machine"

# The help page opens through xdg-open, which the package pulls in (checked below); a stand-in found
# first in PATH records what the game hands it.
mkdir -p "$TRAVAIL/faux"
cat >"$TRAVAIL/faux/xdg-open" <<FIN
#!/bin/sh
printf '%s\n' "\$@" >>"$TRAVAIL/xdg-open.txt"
FIN
chmod +x "$TRAVAIL/faux/xdg-open"

demarrer_xvfb
export XDG_DATA_HOME=$TRAVAIL/donnees
unset QT_QPA_PLATFORM  # the platform a desktop session gives: xcb with DISPLAY set
(cd "$TRAVAIL" && PATH="$TRAVAIL/faux:$PATH" exec /usr/games/jeu-du-pendu) >"$TRAVAIL/sortie-paquet.txt" 2>&1 &
jeu=$!
LANCES+=("$jeu")
attendre_dialogue "$jeu"
photo installe 0.5

# The packages apt installs with ours when recommendations are off, the essential ones (always
# there), plus our own Recommends (French texts of Qt), which the game uses when present and goes
# without otherwise.
fermeture=$( {
    apt-cache depends --recurse --no-recommends --no-suggests --no-conflicts --no-breaks --no-replaces \
        --no-enhances jeu-du-pendu | awk '/^[a-z0-9]/ {print $1} /^ +\|?(Pre)?Depends: [a-z0-9]/ {print $2} /^    [a-z0-9]/ {print $1}'
    dpkg-query -W -f='${Package} ${Essential}\n' | awk '$2 == "yes" {print $1}'
    dpkg-deb -f "$PAQUET" Recommends | tr ',' '\n' | awk '{print $1}'
    # libX11 opens these itself when present (cursor themes, ...) and does without them otherwise.
    printf '%s\n' libxcursor1 libxrender1
} | sed 's/:.*//' | sort -u)
# Owner packages of files: "pkg1, pkg2: /path" lines; with a merged /usr, dpkg may know /lib/... only.
proprietaires() {
    sed -e 'p' -e 's|^/usr/|/|' | sort -u | xargs -r -d '\n' dpkg -S 2>/dev/null \
        | sed 's/: .*//' | tr ',' '\n' | sed 's/:.*//; s/ //g'
}
manquants=()
for paquet in $(awk '$6 ~ /^\// {print $6}' "/proc/$jeu/maps" | proprietaires | sort -u); do
    grep -qx "$paquet" <<<"$fermeture" || manquants+=("$paquet")
done
[ ${#manquants[@]} -eq 0 ] || echec "fichiers charges de paquets dont le jeu ne depend pas: ${manquants[*]}"
for greffon in libqxcb.so libqwayland-generic.so; do
    chemin=$(find /usr/lib -path "*/qt6/plugins/platforms/$greffon" -print -quit)
    [ -n "$chemin" ] || echec "greffon $greffon absent de cette machine"
    for paquet in $(proprietaires <<<"$chemin"); do
        grep -qx "$paquet" <<<"$fermeture" || echec "$paquet ($greffon) n'est pas installe avec le jeu"
    done
done
# xdg-open comes with the game's own dependencies, not with a recommendation apt may leave out.
chemin=$(command -v xdg-open) || echec "pas de xdg-open apres l'installation"
dependances=$(apt-cache depends --recurse --no-recommends --no-suggests --no-conflicts --no-breaks --no-replaces \
    --no-enhances jeu-du-pendu | awk '/^ +\|?(Pre)?Depends: [a-z0-9]/ {print $2}' | sed 's/:.*//' | sort -u)
for paquet in $(proprietaires <<<"$chemin"); do
    grep -qx "$paquet" <<<"$dependances" || echec "xdg-open ($paquet) ne vient pas des dependances du jeu"
done

# Vêtements, one of the series that once never reached the package, is the only one starting with
# V: typed in the picker's list it is selected, Enter loads it and the picker goes (without it the
# list selects nothing and the picker stays). Then every character a player can type ends its game, won or lost.
[ "$(couleur_choix)" = "$kCouleurChoix" ] || echec "pas de selecteur de series au lancement: $(couleur_choix)"
xdotool windowfocus --sync "$DIALOGUE"
xdotool key Tab
sleep 0.3
xdotool key v Return
sleep 0.5
[ "$(couleur_choix)" != "$kCouleurChoix" ] || echec "V ne choisit aucune serie: pas de Vetements dans le selecteur"
fin_de_partie=
for touche in a b c d e f g h i j k l m n o p q r s t u v w x y z eacute egrave ecircumflex ediaeresis \
    agrave acircumflex ccedilla icircumflex idiaeresis ocircumflex ugrave ucircumflex udiaeresis apostrophe \
    minus space; do
    xdotool key "$touche"
    sleep 0.1
    xdotool key Return
    sleep 0.3
    if xdotool search --onlyvisible --name '^Information$' >/dev/null 2>&1; then
        fin_de_partie=oui
        break
    fi
done
[ -n "$fin_de_partie" ] || echec "aucune partie de la serie Vetements jouee jusqu'au bout"
repondre Information

xdotool windowfocus --sync "$DIALOGUE"
xdotool key alt+a
for i in $(seq 50); do
    [ -s "$TRAVAIL/xdg-open.txt" ] && break
    sleep 0.1
done
[ "$(cat "$TRAVAIL/xdg-open.txt" 2>/dev/null)" = "file:///usr/lib/jeu-du-pendu/GibettoDoc.htm" ] \
    || echec "« Aide » ne passe pas la page d'aide installee a xdg-open: $(cat "$TRAVAIL/xdg-open.txt" 2>/dev/null)"

xdotool windowfocus --sync "$DIALOGUE"
xdotool key alt+f
repondre Confirmation
attendre_fin "$jeu" 10 || echec "le programme installe ne s'arrete pas"
[ "$FIN" = 0 ] || echec "code de sortie $FIN"

# A word series as the desktop knows it once the package is installed: a file of its own type, which
# gio open hands to the game through its desktop entry. Without a game running, the game starts on
# that series; with one running, the second start gives it the file and ends, and the running game
# plays it once the word in play ends, the word going on meanwhile.
mkdir -p "$TRAVAIL/recus"
printf 'HIBOU\r\n' >"$TRAVAIL/recus/Hibou.pdu"
printf 'girafe\n' >"$TRAVAIL/recus/Girafe.pdu"
# A desktop session's PATH, where Debian puts games (GLib lists no program it cannot find there).
au_bureau() { PATH="$TRAVAIL/faux:/usr/games:$PATH" "$@"; }
type=$(au_bureau gio info -a standard::content-type "$TRAVAIL/recus/Hibou.pdu" | awk '/standard::content-type:/ {print $2}')
[ "$type" = application/x-jeu-du-pendu-serie ] || echec "un .pdu n'est pas une serie de mots pour le bureau: $type"
applications=$(au_bureau gio mime application/x-jeu-du-pendu-serie)
grep -q '^Default application.*: fr.brindavel.JeuDuPendu.desktop$' <<<"$applications" \
    || echec "le jeu n'ouvre pas les series de mots: $applications"
# The games of this test (others may run on the machine): those of its private runtime folder.
jeux_du_test() {
    local p
    for p in $(pgrep -x jeu-du-pendu); do
        { tr '\0' '\n' <"/proc/$p/environ"; } 2>/dev/null | grep -qxF "XDG_RUNTIME_DIR=$XDG_RUNTIME_DIR" && echo "$p"
    done
    return 0
}
ouvrir_au_bureau() {
    (cd "$TRAVAIL" && au_bureau gio open "$1") >>"$TRAVAIL/sortie-gio.txt" 2>&1 \
        || echec "gio open $1"
}
ouvrir_au_bureau "$TRAVAIL/recus/Hibou.pdu"
attendre '[ -n "$(jeux_du_test)" ]' "gio open ne lance pas le jeu"
jeu=$(jeux_du_test)
LANCES+=("$jeu")
attendre_dialogue "$jeu"
sleep 0.5
[ "$(couleur_choix)" != "$kCouleurChoix" ] || echec "le jeu ouvert par gio open attend dans le selecteur"
photo gio
xdotool windowfocus --sync "$DIALOGUE"
proposer_lettre h

ouvrir_au_bureau "$TRAVAIL/recus/Girafe.pdu"
attendre '[ "$(jeux_du_test)" = "$jeu" ]' "le second lancement tourne encore: $(jeux_du_test | tr '\n' ' ')"
photo gio-en-jeu 1
xdotool windowfocus --sync "$DIALOGUE"
trouver_mot ibou  # the word in play, whole: nothing was lost
xdotool windowfocus --sync "$DIALOGUE"
trouver_mot girafe  # then the series handed over
# Started by gio, not by this shell: its end is watched, its exit code cannot be had.
xdotool windowfocus --sync "$DIALOGUE"
xdotool key alt+f
repondre Confirmation
attendre '! vivant "$jeu"' "le jeu ouvert par gio open tourne encore apres \"&Oui\""

DEBIAN_FRONTEND=noninteractive apt-get remove -y -q jeu-du-pendu >"$TRAVAIL/apt.txt" 2>&1 || echec "apt remove"
restes=()
while IFS= read -r f; do
    [ -e "$f" ] || [ -L "$f" ] && restes+=("$f")
done <<<"$fichiers"
[ -e /usr/lib/jeu-du-pendu ] && restes+=(/usr/lib/jeu-du-pendu)
[ ${#restes[@]} -eq 0 ] || echec "reste apres apt remove: ${restes[*]}"
dpkg-query -W -f='${Status}' jeu-du-pendu 2>/dev/null | grep -q "config-files" && echec "fichiers de configuration restants"
echo "paquet installe sans recommandations, lance, une partie de Vetements jouee, aide passee a xdg-open, series ouvertes par gio open jouees, arrete, retire sans reste"

#!/usr/bin/env bash
# The Debian package as a new user meets it: installed with apt and no recommended packages, its
# desktop entry, AppStream data, copyright and changelog valid, the installed program started through
# its link in /usr/games under Xvfb showing its dialog, every file it then has mapped (libraries,
# Qt plugins, fonts) coming from a package that apt installs without recommendations, Qt's Wayland
# plugin too; then removed leaving none of its files behind.
# Needs root for apt: anywhere else, and where the package is already installed (a player's own
# copy is never touched), it reports itself skipped (exit code 77).
# Usage: paquet.sh PAQUET.deb OUTIL_ECRAN DOSSIER_SOURCES [CAPTURE.png]
if [ "$(id -u)" -ne 0 ]; then
    echo "pas root: apt ne peut pas installer le paquet, essai saute"
    exit 77
fi
if dpkg-query -W -f='${Status}' jeu-du-pendu 2>/dev/null | grep -q "install ok installed"; then
    echo "jeu-du-pendu est deja installe sur cette machine: essai saute"
    exit 77
fi
source "$(dirname "$0")/commun.sh" /usr/games/jeu-du-pendu "$2" "$3"
PAQUET=$(realpath "$1")
CAPTURE=${4:-}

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

demarrer_xvfb
export XDG_DATA_HOME=$TRAVAIL/donnees
unset QT_QPA_PLATFORM  # the platform a desktop session gives: xcb with DISPLAY set
(cd "$TRAVAIL" && exec /usr/games/jeu-du-pendu) >"$TRAVAIL/sortie-paquet.txt" 2>&1 &
jeu=$!
LANCES+=("$jeu")
attendre_dialogue "$jeu"
sleep 0.5
[ -n "$CAPTURE" ] && ecran_png "$CAPTURE"

# The packages apt installs with ours when recommendations are off, the essential ones (always
# there), plus our own Recommends (French texts of Qt, xdg-open), which the game uses when present
# and goes without otherwise.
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
xdotool windowfocus --sync "$DIALOGUE"
xdotool key alt+f
repondre Confirmation
attendre_fin "$jeu" 10 || echec "le programme installe ne s'arrete pas"
[ "$FIN" = 0 ] || echec "code de sortie $FIN"

DEBIAN_FRONTEND=noninteractive apt-get remove -y -q jeu-du-pendu >"$TRAVAIL/apt.txt" 2>&1 || echec "apt remove"
restes=()
while IFS= read -r f; do
    [ -e "$f" ] || [ -L "$f" ] && restes+=("$f")
done <<<"$fichiers"
[ -e /usr/lib/jeu-du-pendu ] && restes+=(/usr/lib/jeu-du-pendu)
[ ${#restes[@]} -eq 0 ] || echec "reste apres apt remove: ${restes[*]}"
dpkg-query -W -f='${Status}' jeu-du-pendu 2>/dev/null | grep -q "config-files" && echec "fichiers de configuration restants"
echo "paquet installe sans recommandations, lance, arrete, retire sans reste"

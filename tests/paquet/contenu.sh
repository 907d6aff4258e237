#!/usr/bin/env bash
# What the package gives the player, read from the built .deb (no installation, no root): every
# series of the source folder beside the program, as committed and no other; the help page beside
# them and the AppStream text naming each one; and the dependency through which « Aide » opens.
#
#   contenu.sh PAQUET.deb DOSSIER_SOURCES
set -uo pipefail
export LC_ALL=C.UTF-8  # tar lists accented names as they are, not as octal escapes

paquet=$(realpath "$1")
sources=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
echecs=0
echoue() { echo "FAIL: $*" >&2; echecs=$((echecs + 1)); }

dossier=usr/lib/jeu-du-pendu
# The listing's paths: everything after permissions, owner, size, date and time.
dpkg-deb -c "$paquet" | sed -E 's/^([^ ]+ +){5}\.\///' >"$tmp/liste" || echoue "dpkg-deb -c"
dpkg-deb -x "$paquet" "$tmp/x" || echoue "dpkg-deb -x"

attendues=$(cd "$sources/resources/series" && ls -- *.pdu | sort)
livrees=$(grep "^$dossier/[^/]*\.pdu$" "$tmp/liste" | sed "s|^$dossier/||" | sort)
[ "$livrees" = "$attendues" ] ||
    echoue "series in the package differ from the folder: $(diff <(echo "$attendues") <(echo "$livrees") | grep '^[<>]' | tr '\n' ' ')"

aide=$tmp/x/$dossier/GibettoDoc.htm
metainfo=$tmp/x/usr/share/metainfo/fr.brindavel.JeuDuPendu.metainfo.xml
[ -f "$aide" ] || echoue "no help page beside the program"
[ -f "$metainfo" ] || echoue "no AppStream file"
# The French description, on one line: the series as a French reader finds them.
description=$(tr '\n' ' ' <"$metainfo" | grep -o '<p xml:lang="fr">[^<]*</p>' | head -n1 | tr -s ' ')
[ -n "$description" ] || echoue "no French description in the AppStream file"

while IFS= read -r pdu; do
    nom=${pdu%.pdu}
    cmp -s "$sources/resources/series/$pdu" "$tmp/x/$dossier/$pdu" || echoue "$pdu is not in the package as committed"
    grep -qF "<em>$nom</em>" "$aide" 2>/dev/null || echoue "the help page does not name $nom"
    # Lower case inside a sentence, except for a proper name.
    grep -qiF -- "$nom" <<<"$description" || echoue "the AppStream text does not name $nom"
done <<<"$attendues"

dpkg-deb -f "$paquet" Depends | tr ',' '\n' | sed 's/^ *//; s/ .*//' | grep -qx xdg-utils ||
    echoue "the package does not depend on xdg-utils, through which « Aide » opens the help page"

[ "$echecs" -eq 0 ] && echo "the package holds every series, named on the help page and in the AppStream text"
exit "$echecs"

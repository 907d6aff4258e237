#!/usr/bin/env bash
# What the package gives the player, read from the built .deb (no installation, no root): every
# series of the source folder beside the program, as committed and no other; the help page beside
# them and the AppStream text naming each one; the word series' file type, the desktop entry that
# opens it and its document icon; and the dependency through which « Aide » opens.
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

# The word series' file type: its description, read by the desktop's own tool; the desktop entry that
# opens it; its document icon in every size of the theme.
mime=$tmp/x/usr/share/mime/packages/fr.brindavel.JeuDuPendu.xml
type=application/x-jeu-du-pendu-serie
entree=$tmp/x/usr/share/applications/fr.brindavel.JeuDuPendu.desktop
if [ -f "$mime" ]; then
    mkdir -p "$tmp/mime/packages"
    cp "$mime" "$tmp/mime/packages/"
    if command -v update-mime-database >/dev/null; then
        # Searched there, so that it has no note on a folder outside the search path.
        avis=$(XDG_DATA_HOME=$tmp XDG_DATA_DIRS=$tmp update-mime-database "$tmp/mime" 2>&1) || echoue "update-mime-database: $avis"
        [ -z "$avis" ] || echoue "update-mime-database: $avis"
        decrit="$tmp/mime/$type.xml"
        [ -f "$decrit" ] || echoue "update-mime-database made no $type"
        grep -q '<sub-class-of type="text/plain"/>' "$decrit" 2>/dev/null || echoue "$type is no kind of text/plain"
        grep -q '<comment xml:lang="fr">S' "$decrit" 2>/dev/null || echoue "$type has no French comment"
        grep -q '<comment>' "$decrit" 2>/dev/null || echoue "$type has no English comment"
        grep -qx "$type:\*\.pdu" "$tmp/mime/globs" 2>/dev/null || echoue "$type is not given to *.pdu"
    else
        echoue "update-mime-database missing (shared-mime-info)"
    fi
else
    echoue "no description of the word series' file type"
fi
if command -v desktop-file-validate >/dev/null; then
    avis=$(desktop-file-validate "$entree" 2>&1) || echoue "desktop-file-validate: $avis"
fi
grep -qx "MimeType=$type;" "$entree" 2>/dev/null || echoue "the desktop entry does not open $type"
grep -qx 'Exec=jeu-du-pendu %f' "$entree" 2>/dev/null || echoue "the desktop entry does not hand the game its file"
for taille in 16x16 22x22 24x24 32x32 48x48 64x64 128x128 256x256; do
    icone=usr/share/icons/hicolor/$taille/mimetypes/application-x-jeu-du-pendu-serie.png
    cmp -s "$sources/resources/desktop/icons/hicolor/$taille/mimetypes/application-x-jeu-du-pendu-serie.png" "$tmp/x/$icone" \
        || echoue "$icone is not in the package as committed"
done
[ -f "$tmp/x/usr/share/icons/hicolor/scalable/mimetypes/application-x-jeu-du-pendu-serie.svg" ] \
    || echoue "no scalable document icon"

dpkg-deb -f "$paquet" Depends | tr ',' '\n' | sed 's/^ *//; s/ .*//' | grep -qx xdg-utils ||
    echoue "the package does not depend on xdg-utils, through which « Aide » opens the help page"

[ "$echecs" -eq 0 ] && echo "the package holds every series, named on the help page and in the AppStream text, and the series' file type with its icon"
exit "$echecs"

#!/usr/bin/env bash
# The committed pictures, icons, slide bar thumbs, scrambled caption and word series are exactly what
# their tools make from the committed sources: regenerates them all into a scratch folder and compares
# byte for byte.
#
#   outputs-current.sh <repository root> <icone> <image1> <fond> <thumbs> <brouiller_titre>
set -uo pipefail

racine="$1"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
echecs=0

for outil in "$2" "$3" "$4"; do
    if ! "$outil" "$tmp" > "$tmp/journal" 2>&1; then
        echo "FAIL: $outil failed:" >&2
        cat "$tmp/journal" >&2
        echecs=$((echecs + 1))
    fi
done
if ! "$5" "$tmp/resources/thumbs" > "$tmp/journal" 2>&1; then
    echo "FAIL: $5 failed:" >&2
    cat "$tmp/journal" >&2
    echecs=$((echecs + 1))
fi
mkdir -p "$tmp/game"
"$6" "$tmp/game/TitreBrouille.cpp" || echecs=$((echecs + 1))
mkdir -p "$tmp/resources/series"
"$racine/tools/make-series.sh" "$racine/tools/series-src" "$tmp/resources/series" > /dev/null ||
    echecs=$((echecs + 1))

attendus=(
    resources/pictures/icon32.png
    resources/pictures/jeu-du-pendu.ico
    resources/pictures/image1.bmp
    resources/pictures/image1@2x.bmp
    resources/pictures/fond.bmp
    resources/pictures/fond@2x.bmp
    game/TitreBrouille.cpp
)
for taille in 16 22 24 32 48 64 128 256; do
    attendus+=("resources/desktop/icons/hicolor/${taille}x$taille/apps/fr.brindavel.JeuDuPendu.png")
    attendus+=("resources/desktop/icons/hicolor/${taille}x$taille/mimetypes/application-x-jeu-du-pendu-serie.png")
done
for png in "$racine"/resources/thumbs/*.png; do
    attendus+=("resources/thumbs/$(basename "$png")")
done
attendus+=(resources/desktop/icons/hicolor/scalable/apps/fr.brindavel.JeuDuPendu.svg)
attendus+=(resources/desktop/icons/hicolor/scalable/mimetypes/application-x-jeu-du-pendu-serie.svg)
for pdu in "$racine"/resources/series/*.pdu; do
    attendus+=("resources/series/$(basename "$pdu")")
done
for src in "$racine"/tools/series-src/*.txt; do
    nom="resources/series/$(basename "$src" .txt).pdu"
    [ -e "$racine/$nom" ] || { echo "FAIL: $nom is not committed" >&2; echecs=$((echecs + 1)); }
done

for f in "${attendus[@]}"; do
    if ! cmp -s "$racine/$f" "$tmp/$f"; then
        echo "FAIL: $f differs from what its tool makes (or has no source); regenerate it" >&2
        echecs=$((echecs + 1))
    fi
done

[ "$echecs" -eq 0 ] && echo "${#attendus[@]} committed outputs are current"
exit "$echecs"

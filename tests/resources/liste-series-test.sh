#!/usr/bin/env bash
# The list of shipped series and the series folder cannot drift apart: the resources' build file,
# configured alone on a copy of the resources, copies every listed series beside the program, and
# stops the configure step, naming the file, when a series of the folder is not listed or a listed
# one has no file, also when the folder changes after a first build.
#
#   liste-series-test.sh <repository root> <cmake> <generator>
set -uo pipefail

racine="$1"
cmake="$2"
generateur="$3"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
echecs=0

echoue() { echo "FAIL: $*" >&2; echecs=$((echecs + 1)); }

# A project holding only the resources' build file, as the game's top-level one includes it.
preparer() {
    rm -rf "$tmp/src" "$tmp/b"
    mkdir -p "$tmp/src"
    cp -r "$racine/resources" "$tmp/src/resources"
    cat >"$tmp/src/CMakeLists.txt" <<'FIN'
cmake_minimum_required(VERSION 3.22)
project(liste_series LANGUAGES NONE)
set(PENDU_RUNTIME_DIR ${CMAKE_BINARY_DIR}/bin)
add_subdirectory(resources)
FIN
}

configurer() { "$cmake" -S "$tmp/src" -B "$tmp/b" -G "$generateur" >"$tmp/sortie" 2>&1; }

# As committed: configures, and the build puts every series of the folder beside the program.
preparer
if ! configurer; then
    echoue "the committed list is refused: $(cat "$tmp/sortie")"
elif ! "$cmake" --build "$tmp/b" >"$tmp/sortie" 2>&1; then
    echoue "the resources do not build: $(cat "$tmp/sortie")"
else
    for pdu in "$racine"/resources/series/*.pdu; do
        cmp -s "$pdu" "$tmp/b/bin/$(basename "$pdu")" || echoue "$(basename "$pdu") is not beside the program"
    done
fi

# Each drift stops the configure step and names the file.
while IFS='|' read -r cas attendu; do
    preparer
    case "$cas" in
        retire-*) sed -i "/^  \"${cas#retire-}\"/d" "$tmp/src/resources/CMakeLists.txt" ;;
        ajoute-*) printf 'mot\r\n' >"$tmp/src/resources/series/${cas#ajoute-}" ;;
        efface-*) rm "$tmp/src/resources/series/${cas#efface-}" ;;
    esac
    if configurer; then
        echoue "$cas: the configure step passes"
    elif ! grep -qF "$attendu" "$tmp/sortie"; then
        echoue "$cas: the error does not name $attendu: $(cat "$tmp/sortie")"
    fi
done <<'CAS'
retire-France.pdu|resources/series/France.pdu is not in the list
retire-Vêtements.pdu|resources/series/Vêtements.pdu is not in the list
ajoute-Nouvelle série.pdu|resources/series/Nouvelle série.pdu is not in the list
efface-Maison.pdu|Maison.pdu is in the list of shipped series but not in resources/series/
CAS

# A file added after a first build: the next build configures again and stops.
preparer
if configurer && "$cmake" --build "$tmp/b" >/dev/null 2>&1; then
    printf 'mot\r\n' >"$tmp/src/resources/series/Tard.pdu"
    if "$cmake" --build "$tmp/b" >"$tmp/sortie" 2>&1; then
        echoue "a series added after the first build passes the next build"
    elif ! grep -qF "resources/series/Tard.pdu is not in the list" "$tmp/sortie"; then
        echoue "a series added after the first build: the error does not name it: $(cat "$tmp/sortie")"
    fi
else
    echoue "the committed list does not configure and build"
fi

[ "$echecs" -eq 0 ] && echo "the list of shipped series matches its folder, and every drift stops the configure step"
exit "$echecs"

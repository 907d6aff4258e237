#!/usr/bin/env bash
# tools/make-series.sh: writes Windows-1252 with CR LF, and refuses every entry the game could not
# play well, naming the reason and writing nothing for that series.
#
#   make-series-test.sh <repository root>
set -uo pipefail

script="$1/tools/make-series.sh"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
echecs=0

echoue() { echo "FAIL: $*" >&2; echecs=$((echecs + 1)); }

# 60 distinct plain words: "mot" followed by two letters.
base() {
    for a in a b c d e f; do for b in a b c d e f g h i j; do echo "mot$a$b"; done; done
}

# A good series: accents, hyphen, apostrophe and an expression of exactly 19 characters.
mkdir -p "$tmp/src" "$tmp/out"
{ base; printf '%s\n' "été" "chauve-souris" "Côte d'Ivoire" "pain sur la planche" "abcdefghijklmnopqr"; } \
    > "$tmp/src/Série bonne.txt"
if ! "$script" "$tmp/src" "$tmp/out" > /dev/null 2>&1; then
    echoue "a good series is refused"
else
    attendu="$tmp/attendu"
    { base | LC_ALL=C sed 's/$/\r/'
      printf '\xe9t\xe9\r\nchauve-souris\r\nC\xf4te d'"'"'Ivoire\r\n'
      printf 'pain sur la planche\r\nabcdefghijklmnopqr\r\n'; } > "$attendu"
    cmp "$attendu" "$tmp/out/Série bonne.pdu" >&2 || echoue "output is not the Windows-1252 CR LF form"
fi

# Each bad line, added to a good base, must be refused with this reason.
while IFS='|' read -r ligne raison; do
    rm -rf "$tmp/src" "$tmp/out"
    mkdir -p "$tmp/src" "$tmp/out"
    { base; printf '%b\n' "$ligne"; } > "$tmp/src/Mauvaise.txt"
    if sortie=$("$script" "$tmp/src" "$tmp/out" 2>&1); then
        echoue "'$ligne' is accepted"
    elif [[ "$sortie" != *"$raison"* ]]; then
        echoue "'$ligne' is refused for another reason: $sortie"
    fi
    [ -e "$tmp/out/Mauvaise.pdu" ] && echoue "'$ligne' still wrote the series"
done <<'CAS'
cœur|character outside the keyboard set
l’arbre|character outside the keyboard set
ŝato|no Windows-1252 form
2cv|character outside the keyboard set
MOTAA|duplicate of line 1
été\nÉTÉ|duplicate of line 61
abcdefghijklmnopqrs|longer than 18
pain sur la planche!|character outside the keyboard set
tomber dans les pommes|longer than 19
le coup de foudre ok|longer than 19
mot |stray blanks
 mot|stray blanks
un  mot|stray blanks
motzz\n\nmotyy|empty line
fin\r|CR in the source
CAS

# Too few entries.
rm -rf "$tmp/src" "$tmp/out"
mkdir -p "$tmp/src" "$tmp/out"
base | head -n 59 > "$tmp/src/Courte.txt"
sortie=$("$script" "$tmp/src" "$tmp/out" 2>&1) && echoue "59 entries are accepted"
[[ "$sortie" == *"only 59 entries"* ]] || echoue "59 entries refused for another reason: $sortie"

[ "$echecs" -eq 0 ] && echo "make-series: all cases pass"
exit "$echecs"

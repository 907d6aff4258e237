#!/usr/bin/env bash
# tools/make-series.sh: writes Windows-1252 with CR LF, and refuses every entry the game could not
# play well or the French dictionary rejects, naming the reason and writing nothing for that series.
# The shipped sources pass it.
#
#   make-series-test.sh <repository root>
set -uo pipefail

script="$1/tools/make-series.sh"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
echecs=0

echoue() { echo "FAIL: $*" >&2; echecs=$((echecs + 1)); }

# 150 distinct plain words: "mot" followed by two letters. No dictionary knows them: each source
# folder lists them as exceptions.
base() {
    for a in a b c d e f g h i j k l m n o; do for b in a b c d e f g h i j; do echo "mot$a$b"; done; done
}
exceptions() {
    printf '# Made-up words of the test\n# motzz\n'
    base | sed 's/$/  # made up/'
}

# A good series: accents, hyphen, apostrophe and an expression of exactly 19 characters.
mkdir -p "$tmp/src" "$tmp/out"
exceptions > "$tmp/src/exceptions"
{ base; printf '%s\n' "été" "chauve-souris" "Côte d'Ivoire" "pain sur la planche" "internationalement"; } \
    > "$tmp/src/Série bonne.txt"
if ! "$script" "$tmp/src" "$tmp/out" > /dev/null 2>&1; then
    echoue "a good series is refused"
else
    attendu="$tmp/attendu"
    { base | LC_ALL=C sed 's/$/\r/'
      printf '\xe9t\xe9\r\nchauve-souris\r\nC\xf4te d'"'"'Ivoire\r\n'
      printf 'pain sur la planche\r\ninternationalement\r\n'; } > "$attendu"
    cmp "$attendu" "$tmp/out/Série bonne.pdu" >&2 || echoue "output is not the Windows-1252 CR LF form"
fi

# Each bad line, added to a good base, must be refused with this reason.
while IFS='|' read -r ligne raison; do
    rm -rf "$tmp/src" "$tmp/out"
    mkdir -p "$tmp/src" "$tmp/out"
    exceptions > "$tmp/src/exceptions"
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
été\nÉTÉ|duplicate of line 151
abcdefghijklmnopqrs|longer than 18
pain sur la planche!|character outside the keyboard set
tomber dans les pommes|longer than 19
le coup de foudre ok|longer than 19
mot |stray blanks
 mot|stray blanks
un  mot|stray blanks
motzz\n\nmotyy|empty line
fin\r|CR in the source
chauve-sourix|Mauvaise.txt:151: not in the French dictionary: chauve-sourix
pomme de terr|not in the French dictionary: terr
Côte d'Ivoir|not in the French dictionary: d'Ivoir
l'eaux|not in the French dictionary: l'eaux
ETE|not in the French dictionary: ETE
été\nmotzz|Mauvaise.txt:152: not in the French dictionary: motzz
CAS

# Too few entries.
rm -rf "$tmp/src" "$tmp/out"
mkdir -p "$tmp/src" "$tmp/out"
exceptions > "$tmp/src/exceptions"
base | head -n 149 > "$tmp/src/Courte.txt"
sortie=$("$script" "$tmp/src" "$tmp/out" 2>&1) && echoue "149 entries are accepted"
[[ "$sortie" == *"only 149 entries"* ]] || echoue "149 entries refused for another reason: $sortie"

# The shipped series, with the shipped exceptions.
rm -rf "$tmp/out"
mkdir -p "$tmp/out"
if ! sortie=$("$script" "$1/tools/series-src" "$tmp/out" 2>&1); then
    echoue "the shipped series are refused: $sortie"
elif [ "$(ls "$tmp/out"/*.pdu | wc -l)" -ne 12 ]; then
    echoue "twelve series expected: $sortie"
fi

[ "$echecs" -eq 0 ] && echo "make-series: all cases pass"
exit "$echecs"

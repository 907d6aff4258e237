#!/usr/bin/env bash
# Converts the editable word series tools/series-src/*.txt (UTF-8, one entry a line) into the game's
# resources/series/*.pdu (Windows-1252, CR LF). Refuses an entry that the game could not play well:
# a character Windows-1252 lacks or a French keyboard does not type, a duplicate, an entry too long
# for the displayed-word field (18 characters for a word, 19 for an expression: the field shows 19
# characters of its 29-px bold monospace font), a word the French dictionary (hunspell-fr) rejects
# unless the source folder's file "exceptions" lists it, or a series under 150 entries.
#
#   tools/make-series.sh [source folder] [target folder]
set -euo pipefail

racine=$(cd "$(dirname "$0")/.." && pwd)
source_dir="${1:-$racine/tools/series-src}"
cible_dir="${2:-$racine/resources/series}"
mkdir -p "$cible_dir"

# Words as hunspell reports them ("d'Ivoir", "Eswatini"), one a line; '#' starts a comment. They go to
# hunspell as a personal dictionary, so that it spends no time on suggestions for them.
admis=$(mktemp)
trap 'rm -f "$admis"' EXIT
if [ -f "$source_dir/exceptions" ]; then
    sed -e 's/#.*//' -e 's/[[:blank:]]*$//' -e '/^$/d' "$source_dir/exceptions" > "$admis"
fi
if ! echo chat | hunspell -d fr -l > /dev/null 2>&1; then
    echo "hunspell with its French dictionary is missing (tools/setup-debian.sh installs it)" >&2
    exit 1
fi

# Prints "file:line: not in the French dictionary: word" for every rejected word of the UTF-8 source.
# In hunspell's pipe mode ("!" = report errors only, "^" = check the rest of the line as text) every
# input line's report ends with an empty line, which gives the line number back.
dictionnaire() {
    { echo '!'; sed 's/^/^/' "$1"; } | LC_ALL=C hunspell -i UTF-8 -d fr -p "$admis" -a |
        awk -v fichier="$1" '
            NR == 1 { next }
            $0 == "" { ligne++; next }
            /^[&#]/ { print fichier ":" ligne + 1 ": not in the French dictionary: " $2 }
        '
}

# Letters of French words, blank, hyphen and apostrophe. Œ/œ and Ÿ/ÿ are left out: they have no key.
permis_1252=$(printf '%s' "a-zA-ZàâäçéèêëîïôöùûüÀÂÄÇÉÈÊËÎÏÔÖÙÛÜ '-" | iconv -f UTF-8 -t WINDOWS-1252)
grandes_1252=$(printf '%s' "ÀÂÄÇÉÈÊËÎÏÔÖÙÛÜ" | iconv -f UTF-8 -t WINDOWS-1252)
petites_1252=$(printf '%s' "àâäçéèêëîïôöùûü" | iconv -f UTF-8 -t WINDOWS-1252)

erreurs=0
nombre=0
for src in "$source_dir"/*.txt; do
    nom=$(basename "$src" .txt)
    if ! octets=$(iconv -f UTF-8 -t WINDOWS-1252 "$src" 2>/dev/null); then
        echo "$src: a character has no Windows-1252 form" >&2
        erreurs=$((erreurs + 1))
        continue
    fi
    # Checked on the Windows-1252 bytes, one byte a character, as the game will count them.
    probleme=$(printf '%s\n' "$octets" | LC_ALL=C awk -v permis="$permis_1252" \
            -v grandes="$grandes_1252" -v petites="$petites_1252" -v fichier="$src" '
        function minuscules(t,    i, c, r, k) {
            r = ""
            for (i = 1; i <= length(t); i++) {
                c = substr(t, i, 1)
                k = index(grandes, c)
                r = r (k ? substr(petites, k, 1) : tolower(c))
            }
            return r
        }
        {
            if ($0 ~ /\r/) { print fichier ":" NR ": CR in the source"; next }
            if ($0 == "") { print fichier ":" NR ": empty line"; next }
            if ($0 ~ /^ | $|  /) { print fichier ":" NR ": stray blanks"; next }
            if ($0 ~ "[^" permis "]") { print fichier ":" NR ": character outside the keyboard set"; next }
            limite = ($0 ~ / /) ? 19 : 18
            if (length($0) > limite) { print fichier ":" NR ": longer than " limite " characters"; next }
            cle = minuscules($0)
            if (cle in vus) { print fichier ":" NR ": duplicate of line " vus[cle]; next }
            vus[cle] = NR
            n++
        }
        END { if (n < 150) print fichier ": only " n " entries" }
    ')
    [ -n "$probleme" ] || probleme=$(dictionnaire "$src")
    if [ -n "$probleme" ]; then
        echo "$probleme" >&2
        erreurs=$((erreurs + 1))
        continue
    fi
    printf '%s\n' "$octets" | LC_ALL=C sed 's/$/\r/' > "$cible_dir/$nom.pdu"
    nombre=$((nombre + 1))
done

if [ "$erreurs" -ne 0 ]; then
    echo "$erreurs series refused" >&2
    exit 1
fi
echo "$nombre series written to $cible_dir"

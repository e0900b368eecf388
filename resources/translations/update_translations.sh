#!/usr/bin/env bash
# Refreshes the translation sources from the program's tr() texts. Existing
# translations are kept; new texts arrive unfinished. The build compiles the
# sources into <build>/translations/*.qm with lrelease.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
lupdate="${LUPDATE:-$(command -v lupdate || echo /usr/lib/qt6/bin/lupdate)}"
cd "$root"
dirs=()
for d in app engine foundation gui model pipeline; do
  [ -d "$d" ] && dirs+=("$d")
done
extract() {
  for ts in en:translation_en de_DE:translation_de_DE; do
    "$lupdate" -silent -locations none -I . -source-language de_DE -target-language "${ts%%:*}" \
      "${dirs[@]}" -ts "$here/${ts#*:}.ts"
  done
}
# The English texts, and the German texts of key-like sources, come from the
# tables english.tsv and german.tsv; the second run only restores lupdate's layout.
extract
status=0
python3 "$here/fill_translations.py" || status=$?
extract
exit $status

#!/usr/bin/env bash
# The scripted run that the README shows, run as written on the bundled
# samples: every key reaches the prompt it is meant for.
# Usage: terminal_example_test.sh README DEPOTDB SAMPLE_DIR
set -u
readme=$1
prog=$(realpath "$2")
samples=$3
fail=0
check() { if eval "$2"; then echo "ok: $1"; else echo "FAILED: $1"; fail=1; fi; }

line=$(sed -n '/^## Scripted runs/,/^## /p' "$readme" | grep -E "^    .*printf '[^']*' \| " | head -n 1)
check "the README has a scripted example" '[ -n "$line" ]'
keys=$(sed -E "s/.*(printf '[^']*') \| .*/\1/" <<<"$line")
folder=$(sed -nE 's/^ *cd ([^ ]+) && .*/\1/p' <<<"$line")
binary=$(sed -E "s/.*\| *//" <<<"$line")
check "it runs in the folder run.sh fills and names the Release binary from there" \
  '[ "$folder" = build/run/depotdb ] && [ "$binary" = ../../release/depotdb/depotdb ]'

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$samples"/* "$work/"
(cd "$work" && eval "$keys" | "$prog" >"$work/screens.txt" 2>"$work/errors.txt")
status=$?
screens=$(iconv -f UTF-8 -t UTF-8 "$work/screens.txt")
check "it ends with status 0" '[ "$status" = 0 ]'
# Each screen of the run on one line, to count them.
flat=$(awk '/^=== screen ===$/{if (s != "") print s; s = "|"; next} {s = s $0 "|"} END {print s}' "$work/screens.txt")
check "the warehouse prompt is shown once, not asked again after a stray Enter" \
  '[ "$(grep -c "Данные по какому складу просмотреть?|Имеются склады: 12, 3, 7, 5.||" <<<"$flat")" = 1 ]'
check "warehouse 12 is shown" 'grep -qF "║    12│     Шуруп 4х30 │  1030 │           Метиз│   1200 │     1║" <<<"$screens"'
check "Space went back to the menu, Esc left it" \
  'tail -n 2 <<<"$flat" | head -n 1 | grep -qF "6. Упорядочение складов" && tail -n 1 <<<"$flat" | grep -qx "|*"'
check "no group file left" '! ls "$work" | grep -q "\.typ$"'
check "the data file keeps every record" \
  'cmp -s <(sort "$samples/sklad.dat") <(sort "$work/sklad.dat")'
help=$("$prog" --help)
check "the help shows the same keys" 'grep -qF -- "$keys | depotdb" <<<"$help"'
exit $fail

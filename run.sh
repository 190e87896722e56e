#!/usr/bin/env bash
# Builds the suite and starts one program on its bundled sample data, in a
# scratch folder under the build tree, so the samples themselves never change.
# The folder is build/run/<program>: the next start empties it and copies the
# samples again, unless a run still works in it (it holds the folder's lock):
# then the next free build/run/<program>-2, -3, ... is used.
# Usage: ./run.sh [program]     (default: depotdb)
set -euo pipefail
top=$(cd "$(dirname "$0")" && pwd)
prog=${1:-depotdb}
if [ ! -d "$top/examples/$prog" ]; then
  echo "Unknown program '$prog'. Programs with sample data: $(ls "$top/examples" | tr '\n' ' ')" >&2
  exit 2
fi
"$top/scripts/deps.sh"
cmake -S "$top" -B "$top/build/release" -DCMAKE_BUILD_TYPE=Release -DSUITE_TESTS=OFF >/dev/null
cmake --build "$top/build/release" -j"$(nproc)" --target "$prog" >/dev/null

# A folder is free when no program of the suite holds its lock (a run locks
# the folder it works in) and no program started by this script is still
# running there (this script keeps <folder>.lock locked for the program's
# whole run: the program inherits the descriptor).
base="$top/build/run"
mkdir -p "$base"
n=1
while :; do
  work="$base/$prog"
  [ "$n" -gt 1 ] && work="$work-$n"
  mkdir -p "$work"
  exec {guard}>"$work.lock"
  if flock -n "$guard"; then
    if flock -n "$work" true; then break; fi
    flock -u "$guard"
  fi
  exec {guard}>&-
  n=$((n + 1))
done
find "$work" -mindepth 1 -delete
cp "$top/examples/$prog/"* "$work/"

echo "Scratch folder: $work"
echo "  (emptied at the next ./run.sh $prog unless a run still works in it)"
echo "Sample files there: $(cd "$work" && ls | tr '\n' ' ')"
echo "At the prompt type the data file name: $(cd "$work" && ls *.dat | head -n 1)"
if [ -t 0 ]; then printf 'Press Enter to start...'; read -r _; fi
cd "$work"
exec "$top/build/release/$prog/$prog"

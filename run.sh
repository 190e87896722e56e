#!/usr/bin/env bash
# Builds the suite and starts one program on its bundled sample data, in a
# scratch directory so the samples themselves never change.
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
work=$(mktemp -d "${TMPDIR:-/tmp}/$prog-XXXXXX")
cp "$top/examples/$prog/"* "$work/"
echo "Scratch directory: $work"
echo "Sample files there: $(cd "$work" && ls | tr '\n' ' ')"
echo "At the prompt type the data file name: $(cd "$work" && ls *.dat | head -n 1)"
if [ -t 0 ]; then printf 'Press Enter to start...'; read -r _; fi
cd "$work"
exec "$top/build/release/$prog/$prog"

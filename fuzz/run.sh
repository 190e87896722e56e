#!/usr/bin/env bash
# Runs a fuzz campaign on one target for a given time.
#
#   fuzz/run.sh <target> <seconds> [libFuzzer options...]
#   fuzz/run.sh list
#
# Targets: keys (the keyboard decoder), <prog>_data (the data-file reader),
# <prog>_keys (the whole program on a fuzzed key script), <prog>_<op> (the
# whole program on a fuzzed addition, deletion or modification file).
# The libFuzzer build is made in build/fuzz (Clang). The campaign's corpus
# grows in build/fuzz-corpus/<target>, started from fuzz/corpus/<target> and
# the program's examples; a crash or failed check is written to
# build/fuzz-findings/<target>/ — add it to fuzz/corpus/<target> with its fix.
# The whole-program targets run the program in directories on /dev/shm.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build="$top/build/fuzz"
if [ ! -f "$build/CMakeCache.txt" ]; then
  CXX=clang++ cmake -S "$top" -B "$build" -DSUITE_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSUITE_TESTS=OFF >/dev/null
fi
if [ "${1:-}" = list ] || [ $# -lt 2 ]; then
  echo "usage: fuzz/run.sh <target> <seconds> [libFuzzer options...]" >&2
  echo "targets: $(cd "$top/fuzz/corpus" && ls | tr '\n' ' ')" >&2
  [ "${1:-}" = list ] && exit 0 || exit 2
fi
target=$1 seconds=$2
shift 2
cmake --build "$build" -j"$(nproc)" --target "fuzz_$target" >/dev/null
prog=${target%%_*}
case $target in
  keys) max_len=256 ;;
  *_keys) max_len=512 ;;
  *_data|*_entries) max_len=1024 ;;
  *) max_len=4096 ;;
esac
corpus="$top/build/fuzz-corpus/$target" findings="$top/build/fuzz-findings/$target"
mkdir -p "$corpus" "$findings"
seeds=("$top/fuzz/corpus/$target")
if [ "$target" != keys ] && [ "${target#*_}" != keys ] && [ -d "$top/examples/$prog" ]; then
  seeds+=("$top/examples/$prog")
fi
export FUZZ_TMP=${FUZZ_TMP:-/dev/shm}
exec "$build/fuzz/fuzz_$target" "$corpus" "${seeds[@]}" -max_total_time="$seconds" -max_len="$max_len" \
  -timeout=60 -artifact_prefix="$findings/" -print_final_stats=1 "$@"

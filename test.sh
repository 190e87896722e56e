#!/usr/bin/env bash
# Builds the whole suite with AddressSanitizer and UBSan, with GCC and with
# Clang, and runs every test on both builds; builds the programs (and the
# fuzz targets' sources) in Release with warnings as errors, as GCC warns of
# some faults only when optimising.
# The three builds share the cores (one make job server: a core left idle by
# one build is taken by another), and each build's tests start as soon as it
# is done, beside the builds still going.
# jobs=N sets the number of parallel jobs (default: the number of cores).
set -euo pipefail
top=$(cd "$(dirname "$0")" && pwd)
case "${1:-}" in
  -h | --help)
    cat <<'HELP'
Usage: ./test.sh

Builds the whole suite twice with AddressSanitizer and UBSan, with GCC
(build/test-g++) and with Clang (build/test-clang++), and runs every test on
both builds (GoogleTest unit and end-to-end tests, scripted runs of every
program, fuzz corpus replays, fault runs, real-terminal tests in tmux); builds
the programs in Release with warnings as errors (build/werror). The three
builds share the cores, and each build's tests start as soon as it is built.
It needs clang, GoogleTest and tmux besides the build tools
(scripts/deps.sh --tests checks them). jobs=N ./test.sh sets the number of
parallel jobs (default: the number of cores).

It takes about 2 minutes on a machine of 15 cores shared with other builds,
from a clean build tree, and leaves about 2 GB there; longer with fewer
cores. It ends with status 0 and "All tests passed" when everything passed.
HELP
    exit 0
    ;;
  "") ;;
  *) echo "test.sh: no arguments are taken (./test.sh --help tells what it does)" >&2; exit 2 ;;
esac
"$top/scripts/deps.sh" --tests
jobs=${jobs:-$(nproc)}  # the number of parallel build and test jobs
build="$top/build"
gcc="$build/test-g++" clang="$build/test-clang++" werror="$build/werror"
mkdir -p "$build"

# Configuring, the three at once; a failure shows its output.
configure() {
  local cxx=$1 dir=$2
  shift 2
  if ! CXX=$cxx cmake -G "Unix Makefiles" -S "$top" -B "$dir" "$@" >"$dir.configure.log" 2>&1; then
    cat "$dir.configure.log" >&2
    return 1
  fi
}
tests=(-DSUITE_SANITIZE=ON -DSUITE_PCH=ON -DCMAKE_BUILD_TYPE=Debug)
configure g++ "$gcc" "${tests[@]}" & c1=$!
configure clang++ "$clang" "${tests[@]}" & c2=$!
configure g++ "$werror" -DCMAKE_BUILD_TYPE=Release -DSUITE_WERROR=ON -DSUITE_TESTS=OFF -DSUITE_FUZZ_REPLAY=ON & c3=$!
ok=1
for p in $c1 $c2 $c3; do wait "$p" || ok=0; done
[ $ok = 1 ] || exit 1

# Building under one job server, the output of each step kept together;
# each build's tests start as soon as it is done (beside what is still being
# built), their report kept for the end.
rm -f "$gcc/ctest.status" "$clang/ctest.status"
make -j"$jobs" -Otarget --no-print-directory -f - <<EOF
all: gcc.tested clang.tested werror.built
gcc.built: ; +\$(MAKE) -C "$gcc"
clang.built: ; +\$(MAKE) -C "$clang"
werror.built: ; +\$(MAKE) -C "$werror"
gcc.tested: gcc.built ; \$(call test,$gcc)
clang.tested: clang.built ; \$(call test,$clang)
test = cd "\$(1)" && { ctest --output-on-failure -j"$jobs" >ctest.log 2>&1; echo \$\$? >ctest.status; }
.PHONY: all gcc.built clang.built werror.built gcc.tested clang.tested
EOF

ok=1
for dir in "$gcc" "$clang"; do
  echo "== Tests of $(basename "$dir")"
  cat "$dir/ctest.log"
  [ "$(cat "$dir/ctest.status")" = 0 ] || ok=0
done
[ $ok = 1 ] || { echo "Tests failed (see above)." >&2; exit 1; }
echo "All tests passed with GCC and Clang; the Release build has no warnings."

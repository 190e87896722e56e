#!/usr/bin/env bash
# Builds the whole suite with AddressSanitizer and UBSan, with GCC and with
# Clang, and runs every test on both builds; builds the programs (and the
# fuzz targets' sources) in Release with warnings as errors, as GCC warns of
# some faults only when optimising.
# The three builds share the cores (one make job server: a core left idle by
# one build is taken by another); the long tests start as soon as what they
# need is built, the others as soon as their build is done.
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

It takes about 50 seconds on a machine of 15 cores shared with other builds,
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

# Building under one job server, the output of each step kept together.
# In each sanitizer build what the long tests (ctest label `long`) need is
# built first, and they run beside the rest of the build; the other tests
# start as soon as the whole build is done. The reports are shown at the end.
for dir in "$gcc" "$clang"; do rm -f "$dir"/ctest-*.log "$dir"/ctest-*.status; done
make -j"$jobs" -Otarget --no-print-directory -f - <<EOF
all: gcc.long.tested gcc.tested clang.long.tested clang.tested werror.built
gcc.long: ; +\$(MAKE) -C "$gcc" suite_long_tests
gcc.built: gcc.long ; +\$(MAKE) -C "$gcc"
gcc.long.tested: gcc.long ; \$(call test,$gcc,long,-L '^long\$\$')
gcc.tested: gcc.built ; \$(call test,$gcc,rest,-LE '^long\$\$')
clang.long: ; +\$(MAKE) -C "$clang" suite_long_tests
clang.built: clang.long ; +\$(MAKE) -C "$clang"
clang.long.tested: clang.long ; \$(call test,$clang,long,-L '^long\$\$')
clang.tested: clang.built ; \$(call test,$clang,rest,-LE '^long\$\$')
werror.built: ; +\$(MAKE) -C "$werror"
test = cd "\$(1)" && { ctest --output-on-failure -j"$jobs" \$(3) >ctest-\$(2).log 2>&1; echo \$\$? >ctest-\$(2).status; }
.PHONY: all gcc.long gcc.built gcc.long.tested gcc.tested clang.long clang.built clang.long.tested clang.tested werror.built
EOF

ok=1
for dir in "$gcc" "$clang"; do
  for part in long rest; do
    echo "== Tests of $(basename "$dir"): $([ $part = long ] && echo "the long ones" || echo "the others")"
    cat "$dir/ctest-$part.log"
    [ "$(cat "$dir/ctest-$part.status")" = 0 ] || ok=0
  done
done
[ $ok = 1 ] || { echo "Tests failed (see above)." >&2; exit 1; }
echo "All tests passed with GCC and Clang; the Release build has no warnings."

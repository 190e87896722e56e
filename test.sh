#!/usr/bin/env bash
# Builds the whole suite with AddressSanitizer and UBSan, with GCC and with
# Clang, runs every test on both builds, and builds a Release with warnings
# as errors.
set -euo pipefail
top=$(cd "$(dirname "$0")" && pwd)
case "${1:-}" in
  -h | --help)
    cat <<'HELP'
Usage: ./test.sh

Builds the whole suite twice with AddressSanitizer and UBSan, with GCC
(build/test-g++) and with Clang (build/test-clang++), runs every test on
both builds (GoogleTest unit and end-to-end tests, scripted runs of every
program, real-terminal tests in tmux), then makes a Release build with
warnings as errors (build/werror). It needs clang, GoogleTest and tmux
besides the build tools (scripts/deps.sh --tests checks them).

It takes about 6 minutes on a machine of 15 cores, from a clean build tree;
longer with fewer cores. It ends with status 0 and "All tests passed" when
everything passed.
HELP
    exit 0
    ;;
  "") ;;
  *) echo "test.sh: no arguments are taken (./test.sh --help tells what it does)" >&2; exit 2 ;;
esac
"$top/scripts/deps.sh" --tests
jobs=${jobs:-$(nproc)}  # the number of parallel build and test jobs
for cxx in g++ clang++; do
  dir="$top/build/test-$cxx"
  CXX=$cxx cmake -S "$top" -B "$dir" -DSUITE_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug >/dev/null
  cmake --build "$dir" -j"$jobs"
  (cd "$dir" && ctest --output-on-failure -j"$jobs")
done
CXX=g++ cmake -S "$top" -B "$top/build/werror" -DCMAKE_BUILD_TYPE=Release -DSUITE_WERROR=ON -DSUITE_TESTS=OFF >/dev/null
cmake --build "$top/build/werror" -j"$jobs"
echo "All tests passed with GCC and Clang; the Release build has no warnings."

#!/usr/bin/env bash
# Builds the whole suite with AddressSanitizer and UBSan, with GCC and with
# Clang, runs every test on both builds, and builds a Release with warnings
# as errors.
set -euo pipefail
top=$(cd "$(dirname "$0")" && pwd)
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

#!/usr/bin/env bash
# Builds the whole suite with AddressSanitizer and UBSan and runs every test.
set -euo pipefail
top=$(cd "$(dirname "$0")" && pwd)
"$top/scripts/deps.sh" --tests
cmake -S "$top" -B "$top/build/test" -DSUITE_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build "$top/build/test" -j"$(nproc)"
cd "$top/build/test"
ctest --output-on-failure -j"$(nproc)"

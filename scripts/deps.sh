#!/usr/bin/env bash
# Makes sure the tools the build needs are here, by trying them, not by
# asking the package manager: cmake (3.20 or later), make, a C++20 compiler
# and the wide-character ncurses the build links; with --tests also Clang,
# GoogleTest and tmux. What is missing is installed when run as root on
# Debian (apt-get); otherwise the exact install line is printed.
# Tried on Debian 12 (bookworm).
# Usage: scripts/deps.sh [--tests]
set -euo pipefail
tests=0
case "${1:-}" in
  --tests) tests=1 ;;
  -h | --help)
    sed -n '2,8p' "$0" | sed 's/^# \{0,1\}//'
    echo
    exit 0
    ;;
  "") ;;
  *) echo "deps.sh: unknown argument '$1' (use --tests or nothing)" >&2; exit 2 ;;
esac
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

cxx=${CXX:-g++}
# Whether a compiler builds C++20 (and, with more arguments, links them).
compiles() {
  local compiler=$1
  shift
  command -v "$compiler" >/dev/null 2>&1 || return 1
  "$compiler" -std=c++20 -x c++ "$scratch/probe.cpp" -o "$scratch/probe" "$@" >/dev/null 2>&1 </dev/null
}

missing=()   # Debian packages
why=()       # what was found wanting, a line each
check_all() {
  missing=()
  why=()
  if ! command -v cmake >/dev/null 2>&1; then
    missing+=(cmake); why+=("cmake: not found in PATH")
  else
    v=$(cmake --version | sed -n '1s/[^0-9]*\([0-9][0-9.]*\).*/\1/p')
    if [ "$(printf '%s\n3.20\n' "$v" | sort -V | head -n 1)" != 3.20 ]; then
      missing+=(cmake); why+=("cmake: version $v found, 3.20 or later needed")
    fi
  fi
  command -v make >/dev/null 2>&1 || { missing+=(make); why+=("make: not found in PATH"); }
  printf '#include <concepts>\n#if __cplusplus < 202002L\n#error no C++20\n#endif\nint main() { return 0; }\n' \
    >"$scratch/probe.cpp"
  if ! compiles "$cxx"; then
    missing+=(g++); why+=("$cxx: not found or cannot build C++20")
  else
    # ncurses as the build finds it: the wide-character library and its header.
    printf '#include <ncursesw/curses.h>\nint main() { return initscr() == nullptr; }\n' >"$scratch/probe.cpp"
    compiles "$cxx" -lncursesw || { missing+=(libncurses-dev); why+=("ncursesw: header ncursesw/curses.h or library libncursesw not found"); }
  fi
  if [ $tests = 1 ]; then
    printf '#include <concepts>\n#if __cplusplus < 202002L\n#error no C++20\n#endif\nint main() { return 0; }\n' \
      >"$scratch/probe.cpp"
    compiles clang++ || { missing+=(clang); why+=("clang++: not found or cannot build C++20"); }
    # GoogleTest: its header (preprocessed only) and its libraries linked.
    printf '#include <gtest/gtest.h>\n' >"$scratch/probe.cpp"
    if ! compiles "$cxx" -E; then
      missing+=(libgtest-dev); why+=("GoogleTest: header gtest/gtest.h not found")
    else
      printf 'int main() { return 0; }\n' >"$scratch/probe.cpp"
      compiles "$cxx" -lgtest_main -lgtest -pthread || { missing+=(libgtest-dev); why+=("GoogleTest: libraries gtest, gtest_main not found"); }
    fi
    command -v tmux >/dev/null 2>&1 || { missing+=(tmux); why+=("tmux: not found in PATH"); }
  fi
  return 0
}

check_all
[ ${#missing[@]} -eq 0 ] && exit 0
printf '%s\n' "${why[@]}" >&2
line="apt-get install -y ${missing[*]}"
if [ "$(id -u)" -eq 0 ] && command -v apt-get >/dev/null 2>&1; then
  echo "Installing: ${missing[*]}" >&2
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq >&2
  apt-get install -y -qq "${missing[@]}" >&2
  check_all
  if [ ${#missing[@]} -ne 0 ]; then
    printf '%s\n' "${why[@]}" >&2
    echo "Still missing after the install (on this system the packages may be named otherwise)." >&2
    exit 1
  fi
  exit 0
fi
echo "Install them with:" >&2
echo "  sudo $line" >&2
exit 1

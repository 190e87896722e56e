#!/usr/bin/env bash
# Makes sure the Debian packages the build needs are here: installs them when
# run as root, otherwise says exactly what to install.
# Usage: scripts/deps.sh [--tests]
set -euo pipefail
need=(cmake make g++ pkg-config libncurses-dev)
if [ "${1:-}" = "--tests" ]; then need+=(clang libgtest-dev tmux); fi
missing=()
for p in "${need[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
if [ "$(id -u)" -eq 0 ]; then
  echo "Installing: ${missing[*]}" >&2
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq >&2
  apt-get install -y -qq "${missing[@]}" >&2
else
  echo "Missing Debian packages. Install them with:" >&2
  echo "  sudo apt-get install ${missing[*]}" >&2
  exit 1
fi

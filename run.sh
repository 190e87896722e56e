#!/usr/bin/env bash
# Builds the suite and starts one program on its bundled sample data, in a
# scratch folder under the build tree, so the samples themselves never change.
# The folder is build/run/<program>: the next start empties it and copies the
# samples again, unless a run still works in it (it holds the folder's lock):
# then the next free build/run/<program>-2, -3, ... is used.
# Usage: ./run.sh [program]     (default: depotdb);  ./run.sh --help
set -euo pipefail
top=$(cd "$(dirname "$0")" && pwd)

programs() {
  cat <<'LIST'
  depotdb    goods held in numbered warehouses
  machtime   programmers' visits to the machines of a computing centre
  gradebk    examination marks of the students of several groups, averages
  examlog    examination marks, averages and selection by marks
  debtlist   examination marks, debtor lists and counts
  paysheet   monthly salaries by department, average salaries
  staffreg   employees of the departments, deletions and their counts
  staffdir   employees of the departments, additions and their counts
  flightdb   flights from a set of airports, route lengths
  routedb    flights from a set of airports, nearest, farthest, dearest, cheapest
  attendlg   students' absences by kind of class
LIST
}

case "${1:-}" in
  -h | --help)
    cat <<HELP
Usage: ./run.sh [PROGRAM]

Builds PROGRAM (Release, in build/release; the first build takes a minute or
two), copies its sample files into a scratch folder build/run/PROGRAM and
starts it there. Without PROGRAM: depotdb. Esc in the program's menu leaves
it; the scratch folder keeps rezult.rez and the data file as the run left them.
Each program explains itself: build/release/PROGRAM/PROGRAM --help.

Programs:
$(programs)
HELP
    exit 0
    ;;
esac
prog=${1:-depotdb}
if [ $# -gt 1 ] || [ ! -d "$top/examples/$prog" ] || [ "${prog#-}" != "$prog" ]; then
  echo "Unknown program '$prog'. The programs:" >&2
  programs >&2
  echo "Usage: ./run.sh [PROGRAM]   (./run.sh --help tells more)" >&2
  exit 2
fi
"$top/scripts/deps.sh"
echo "Building $prog (Release) in $top/build/release ..."
log="$top/build/release-configure.log"
mkdir -p "$top/build"
if ! cmake -S "$top" -B "$top/build/release" -DCMAKE_BUILD_TYPE=Release -DSUITE_TESTS=OFF >"$log" 2>&1; then
  cat "$log" >&2
  echo "run.sh: the build could not be configured (see above)." >&2
  exit 1
fi
cmake --build "$top/build/release" -j"$(nproc)" --target "$prog"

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

echo
echo "Scratch folder: $work"
echo "  (emptied at the next ./run.sh $prog unless a run still works in it)"
echo "Sample files there: $(cd "$work" && ls | tr '\n' ' ')"
if [ "$prog" = paysheet ]; then
  echo "paysheet asks no name: it reads paysheet.dat from that folder and shows its menu at once."
else
  echo "At the prompt type the data file name: $(cd "$work" && ls *.dat | head -n 1)   (Esc leaves)"
fi
if [ -t 0 ]; then printf 'Press Enter to start...'; read -r _; fi
cd "$work"
status=0
"$top/build/release/$prog/$prog" || status=$?
echo "$prog ended with status $status. Its files (rezult.rez among them) are in:"
echo "  $work"
exit $status

#!/usr/bin/env bash
# Faults around a program's data file: a full disk, a file size limit,
# links, permissions, and kill -9 at random moments of the load and of the
# write-back. For every case it prints what it did and whether the data file
# is the old one, the new one (what a run without the fault writes back) or
# damaged. A damaged data file, or a program that no longer works after a
# kill, is a failure (exit status 1).
#
#   scripts/faults.sh [--short] [--kills N] [--exe PATH] [program]
#
# program: depotdb (default), machtime, gradebk, attendlg, examlog, staffreg,
# staffdir, flightdb or routedb (those that write their data file back).
# --exe: the program's binary (default: a Release build in build/release).
# --kills: the number of random kills (default 300; 20 with --short, the
# quick set CTest runs). Cases that need root (a small tmpfs, another
# user) are skipped, and say so, when not possible.
set -uo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
kills="" short=0 exe="" prog=depotdb
while [ $# -gt 0 ]; do
  case $1 in
    --short) short=1 ;;
    --kills) kills=$2; shift ;;
    --exe) exe=$2; shift ;;
    -h|--help) sed -n '2,16p' "$0"; exit 0 ;;
    *) prog=$1 ;;
  esac
  shift
done
[ -n "$kills" ] || { [ $short = 1 ] && kills=20 || kills=300; }

case $prog in
  depotdb) data=sklad.dat group=12.typ ;;
  machtime) data=evm.dat group=12.typ ;;
  gradebk) data=stud.dat group="" ;;
  attendlg) data=prop.dat group="" ;;
  examlog) data=exam.dat group="" ;;
  staffreg|staffdir) data=staff.dat group=Dep3.typ ;;
  flightdb|routedb) data=reisy.dat group=0.typ ;;
  *) echo "faults.sh: $prog does not write its data file back; nothing to test" >&2; exit 2 ;;
esac
if [ -z "$exe" ]; then
  "$top/scripts/deps.sh"
  cmake -S "$top" -B "$top/build/release" -DCMAKE_BUILD_TYPE=Release -DSUITE_TESTS=OFF >/dev/null
  cmake --build "$top/build/release" -j"$(nproc)" --target "$prog" >/dev/null
  exe="$top/build/release/$prog/$prog"
fi
exe=$(realpath "$exe")
[ -x "$exe" ] || { echo "faults.sh: no program at $exe" >&2; exit 2; }

root=$(mktemp -d "${FAULTS_TMP:-/dev/shm}/faults-XXXXXX" 2>/dev/null || mktemp -d)
chmod 755 "$root"
mounted=""
cleanup() {
  [ -n "$mounted" ] && umount "$mounted" 2>/dev/null
  rm -rf "$root"
}
trap cleanup EXIT

bad=0 cases=0
# The keys of a run: the data file name, then Esc (write back and leave).
keys=$(printf '%s\n\033' "$data")
printf '%s' "$keys" >"$root/keys"

# The old data file: the example's lines many times over (the keys
# interleaved, so the write-back, grouped by key, differs from it).
old="$root/old.dat"
# (attendlg's records with more than 16 absences stop the load for a key: left out.)
sample() {
  if [ "$prog" = attendlg ]; then
    awk '{ ok = 1; for (i = NF - 2; i <= NF; i++) { v = $i; sub(/\r$/, "", v); if (v + 0 > 16) ok = 0 } if (ok) print }' \
      "$top/examples/$prog/$data"
  else
    cat "$top/examples/$prog/$data"
  fi
}
for _ in $(seq 1 $([ $short = 1 ] && echo 300 || echo 2000)); do sample; done >"$old"
new="$root/new.dat"

# A fresh directory holding the old data file.
fresh() {
  local d="$root/$1"
  rm -rf "$d"
  mkdir -p "$d"
  cp "$old" "$d/$data"
  echo "$d"
}
# Runs the program in $1 with the keys; extra arguments go before it (ulimit wrapper, setpriv).
run_in() {
  local d=$1
  shift
  (cd "$d" && "$@" "$exe" <"$root/keys" >"$root/screens" 2>"$root/errors")
}
verdict() {  # the state of data file $1
  if [ ! -e "$1" ]; then echo missing
  elif cmp -s "$1" "$old"; then echo old
  elif cmp -s "$1" "$new"; then echo new
  else echo damaged
  fi
}
leftovers() {
  local l
  l=$(cd "$1" && ls -A | grep -v -x -e "$data" -e rezult.rez | tr '\n' ' ')
  [ -n "$l" ] && echo " (left: $l)"
}
# report <case> <what was done> <data file> [accepted verdicts...]
report() {
  local name=$1 what=$2 file=$3
  shift 3
  [ $# -gt 0 ] || set -- old new
  local v ok=0 a
  v=$(verdict "$file")
  for a in "$@"; do [ "$v" = "$a" ] && ok=1; done
  grep -q -e Sanitizer -e 'runtime error' "$root/errors" && ok=0 && v="$v, with a sanitizer report"
  cases=$((cases + 1))
  if [ $ok = 1 ]; then
    printf '  ok    %-14s %s: data file %s%s\n' "$name" "$what" "$v" "$(leftovers "$(dirname "$file")")"
  else
    bad=$((bad + 1))
    printf '  FAIL  %-14s %s: data file %s%s\n' "$name" "$what" "$v" "$(leftovers "$(dirname "$file")")"
    sed 's/^/        | /' "$root/errors" | head -5
  fi
}

echo "Faults for $prog ($exe), data file of $(wc -c <"$old") bytes, in $root"

# The new data file: a run without faults.
d=$(fresh reference)
run_in "$d"
cp "$d/$data" "$new"
if cmp -s "$new" "$old"; then echo "faults.sh: the write-back did not change the data file; cannot tell old from new" >&2; exit 2; fi
report reference "a run without faults" "$d/$data" new

echo "Disk full:"
if [ "$(id -u)" = 0 ] && mkdir -p "$root/mnt" && mount -t tmpfs -o size=64k tmpfs "$root/mnt" 2>/dev/null; then
  mounted="$root/mnt"
  umount "$mounted"
  size=$(wc -c <"$old")
  for room in $((size + 8192)) $((size * 3 / 2)) $((size * 2 + 65536)); do
    mount -t tmpfs -o size=$room tmpfs "$root/mnt"
    cp "$old" "$root/mnt/$data"
    run_in "$root/mnt"
    report disk-full "tmpfs of $room bytes, exit $?" "$root/mnt/$data"
    umount "$root/mnt"
  done
  # Full before the program starts: not even the result file fits.
  mount -t tmpfs -o size=$((size + 4096)) tmpfs "$root/mnt"
  cp "$old" "$root/mnt/$data"
  head -c $((4096 * 4)) /dev/zero >"$root/mnt/filler" 2>/dev/null
  run_in "$root/mnt"
  report disk-full "tmpfs already full, exit $?" "$root/mnt/$data" old
  umount "$root/mnt"
  mounted=""
else
  echo "  skip  disk-full      (mounting a small tmpfs needs root)"
fi

echo "File size limit:"
size=$(wc -c <"$old")
for limit in 1 $((size / 2048)) $((size / 1024 - 1)); do
  d=$(fresh fsize)
  (trap '' XFSZ; ulimit -f "$limit"; run_in "$d") 2>/dev/null
  report fsize "ulimit -f $limit (KiB), SIGXFSZ ignored, exit $?" "$d/$data" old
  d=$(fresh fsize-sig)
  (ulimit -f "$limit"; run_in "$d") 2>/dev/null
  report fsize "ulimit -f $limit (KiB), killed by SIGXFSZ, exit $?" "$d/$data" old
done

echo "Links:"
d=$(fresh symlink)
mkdir -p "$d/real"
mv "$d/$data" "$d/real/$data"
ln -s "real/$data" "$d/$data"
run_in "$d"
report symlink "data file a symbolic link, exit $?" "$d/real/$data" new
if [ -L "$d/$data" ]; then echo "        the link is still a link"; else echo "  FAIL  the link was replaced by a file"; bad=$((bad + 1)); fi
d=$(fresh hardlink)
ln "$d/$data" "$d/other.dat"
run_in "$d"
report hardlink "data file with a second hard link, exit $?" "$d/$data" new
report hardlink "  ... and the second link" "$d/other.dat"
if [ -n "$group" ]; then
  d=$(fresh group-link)
  cp "$old" "$root/victim.dat"
  ln -s "$root/victim.dat" "$d/$group"
  run_in "$d"
  report group-link "$group left as a link to a file outside, exit $?" "$d/$data"
  if cmp -s "$root/victim.dat" "$old"; then echo "        the file the link names is untouched"
  else echo "  FAIL  the file the link names was changed"; bad=$((bad + 1)); fi
fi

echo "Permissions:"
user=""
if [ "$(id -u)" != 0 ]; then user=self
elif command -v setpriv >/dev/null && id nobody >/dev/null 2>&1; then user=nobody; fi
if [ -n "$user" ]; then
  as() { if [ $user = nobody ]; then setpriv --reuid=nobody --regid=nogroup --clear-groups "$@"; else "$@"; fi; }
  owned() { [ $user = nobody ] && chown -R nobody:nogroup "$1"; chmod 755 "$1"; }
  d=$(fresh perm-dir); owned "$d"; chmod 555 "$d"
  run_in "$d" as
  report perm "folder not writable (as $user), exit $?" "$d/$data" old
  d=$(fresh perm-ro); owned "$d"; chmod 444 "$d/$data"
  run_in "$d" as
  report perm "data file read-only in a writable folder (as $user), exit $?" "$d/$data"
  d=$(fresh perm-noread); owned "$d"; chmod 200 "$d/$data"
  run_in "$d" as
  st=$?
  chmod 644 "$d/$data"
  report perm "data file not readable (as $user), exit $st" "$d/$data" old
  if [ -n "$group" ]; then
    d=$(fresh perm-group); owned "$d"; : >"$d/$group"; chmod 000 "$d/$group"
    [ $user = nobody ] && chown root:root "$d/$group"
    run_in "$d" as
    report perm "$group left by another user, unreadable (as $user), exit $?" "$d/$data"
  fi
else
  echo "  skip  permissions    (as root without setpriv or the user nobody the checks would not bite)"
fi

echo "kill -9 at random moments ($kills runs):"
# A pause of 0.2 ms without a new process: a read, with a time limit, of a
# pipe this shell holds both ends of (nothing ever comes).
mkfifo "$root/nap"
exec {napfd}<>"$root/nap"
nap() { read -r -t 0.0002 -u "$napfd" _ || :; }
d=$(fresh timing)
start=$(date +%s%N)
run_in "$d"
span=$(( ($(date +%s%N) - start) / 1000 ))  # microseconds of a whole run
[ $span -gt 0 ] || span=1000
counts_old=0 counts_new=0 counts_bad=0 stuck=0 in_write=0
for i in $(seq 1 "$kills"); do
  d=$(fresh kill)
  # Every other kill waits for the write-back to begin (its new file beside
  # the data file) and falls a random moment after; the others fall anywhere.
  (cd "$d" && exec "$exe" <"$root/keys" >/dev/null 2>"$root/errors") &
  pid=$!  # the program itself
  if [ $((i % 2)) = 0 ]; then
    while kill -0 "$pid" 2>/dev/null && ! compgen -G "$d/$data.*" >/dev/null; do nap; done
    delay=$(( (RANDOM * 32768 + RANDOM) % 3000 ))
    when="$delay us into the write-back"
  else
    delay=$(( (RANDOM * 32768 + RANDOM) % (span * 11 / 10 + 1) ))
    when="after $delay us of $span"
  fi
  sleep "$(printf '%d.%06d' $((delay / 1000000)) $((delay % 1000000)))"
  kill -9 "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  v=$(verdict "$d/$data")
  # A write-back cut short leaves its new file beside the data file.
  ls "$d" | grep -q -F "$data." && in_write=$((in_write + 1))
  case $v in
    old) counts_old=$((counts_old + 1)) ;;
    new) counts_new=$((counts_new + 1)) ;;
    *) counts_bad=$((counts_bad + 1)) ;;
  esac
  # The next run on what the kill left must work and write the new data file.
  run_in "$d"
  again=$(verdict "$d/$data")
  [ "$again" = new ] || stuck=$((stuck + 1))
  if [ "$v" != old ] && [ "$v" != new ] || [ "$again" != new ] || [ $short = 1 ] || [ $((i % 25)) = 0 ]; then
    printf '  %-5s kill %-4d %s: data file %s; the next run: %s%s\n' \
      "$([ "$v" = old ] || [ "$v" = new ] && [ "$again" = new ] && echo ok || echo FAIL)" "$i" "$when" "$v" "$again" \
      "$(leftovers "$d")"
  fi
done
cases=$((cases + kills))
bad=$((bad + counts_bad + stuck))
echo "  $kills kills ($in_write during the write-back): old $counts_old, new $counts_new, damaged or missing $counts_bad; next run failed $stuck"

echo "$cases cases, $bad failed."
[ $bad = 0 ]

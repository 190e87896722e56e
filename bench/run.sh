#!/usr/bin/env bash
# The suite's benchmark: builds a Release of depotdb and gradebk, generates
# data files, and times in one run, on one machine:
#  - the load and the Esc write-back of depotdb files of 10k, 100k and 1M
#    records over 50 warehouses, against an awk one-liner that splits the file
#    into one file per warehouse and joins them back, and against two plain
#    copies of the file (paired runs, medians);
#  - 1M records over 1000 and 5000 warehouses (growth with the groups);
#  - one view of a warehouse of 100k records, and gradebk's ordering by
#    average ("a") over 100k students (each as the run with it minus the run
#    without it);
# and prints the ratios, the peak memory of every program run and whether the
# goals are met. Not a test: it stops early only when the program's data file
# differs from the one the one-liner joined (the generated files are in the
# written layout, so the two must be the same bytes).
#
# Usage: bench/run.sh [RUNS]    (RUNS: timed runs of each, default 5)
# Runs in a folder on tmpfs (/dev/shm) where there is one, so that the
# program's fsync of the data file does not decide the comparison with
# baselines that do not sync; BENCH_DIR=folder chooses another place.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-5}
build="$top/build/bench"

echo "== building (Release, tests off) in $build"
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=Release -DSUITE_TESTS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target depotdb gradebk >/dev/null
cxx=$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$build/CMakeCache.txt")
flags=$(sed -n 's/^CMAKE_CXX_FLAGS_RELEASE:[A-Z]*=//p' "$build/CMakeCache.txt")
"$cxx" -O2 -std=c++20 -o "$build/bench-gen" "$top/bench/gen.cpp"
"$cxx" -O2 -std=c++20 -o "$build/bench-run" "$top/bench/runner.cpp"
depotdb="$build/depotdb/depotdb"
gradebk="$build/gradebk/gradebk"
gen="$build/bench-gen"
run="$build/bench-run"

if [ -n "${BENCH_DIR:-}" ]; then
  work=$(mktemp -d "$BENCH_DIR/bench.XXXXXX")
elif [ -d /dev/shm ] && [ -w /dev/shm ]; then
  work=$(mktemp -d /dev/shm/bench.XXXXXX)
else
  work=$(mktemp -d)
fi
trap 'rm -rf "$work"' EXIT

echo "== $(date -u '+%Y-%m-%d %H:%M UTC'), $(uname -sr), $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ //'), $(nproc) cores"
echo "   compiler: $("$cxx" --version | head -1); flags: $flags -std=c++20"
echo "   awk: $(awk -W version 2>/dev/null | head -1 || awk --version | head -1)"
echo "   work folder: $work ($(df -T "$work" | awk 'NR==2 {print $2}')); load average: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "   $runs timed runs of each; times are medians in seconds, memory the peak resident set"

# The one-liner: every line to the file of its warehouse (the first five
# characters), the warehouses in order of first appearance, then the files
# joined back into one.
split_join='awk '\''{k=substr($0,1,5)+0; if(!(k in s)){s[k]=1; o[++n]=k} print > ("w" k ".part")} END{for(i=1;i<=n;i++){f="w" o[i] ".part"; close(f); while((getline l < f)>0) print l > "joined.dat"; close(f)}}'\'' orig.dat && rm -f w*.part'
two_copies='cp orig.dat copy1.dat && cp copy1.dat copy2.dat && rm -f copy1.dat copy2.dat'

median() { sort -n | awk '{v[NR]=$1} END{print (NR%2 ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2)}'; }
maxof() { sort -n | tail -1; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN{printf "%.2f", a/b}'; }

# times <file of "seconds kb" lines>: the median time; peak <file>: the largest memory.
times() { cut -d' ' -f1 "$1" | median; }
peak() { cut -d' ' -f2 "$1" | maxof; }

# Runs the program `runs` times on a fresh copy of orig.dat under the name
# data.dat, with `keys` as its input; the figures go to the file `out`.
program_runs() {  # program keys out
  local prog=$1 keys=$2 out=$3
  printf "%b" "$keys" >"$work/keys"
  : >"$out"
  for _ in $(seq "$runs"); do
    cp "$work/orig.dat" "$work/data.dat"
    "$run" "$work" "$work/keys" -- "$prog" >>"$out"
    rm -f "$work/rezult.rez"
  done
}

goal_copies=""
goal_awk=""
goal_mem=0
echo
echo "== depotdb: load + Esc write-back (50 warehouses)"
echo "   split+join: $split_join"
echo "   copies: $two_copies"
printf "   %-9s %9s %8s %10s %9s %8s %9s %10s %9s\n" records depotdb "us/rec" split+join copies "x s+j" "x copies" "peak KB" "file KB"
for n in 10000 100000 1000000; do
  "$gen" depot "$n" 50 >"$work/orig.dat"
  rm -f "$work/db" "$work/awk" "$work/cp"
  printf "data.dat\n\033" >"$work/keys"
  for _ in $(seq "$runs"); do  # paired: each round runs all three
    cp "$work/orig.dat" "$work/data.dat"
    "$run" "$work" "$work/keys" -- "$depotdb" >>"$work/db"
    "$run" "$work" - -- sh -c "$split_join" >>"$work/awk"
    "$run" "$work" - -- sh -c "$two_copies" >>"$work/cp"
  done
  # The generated file is in the written layout, so the program's file and
  # the one-liner's must be the same bytes.
  cmp -s "$work/data.dat" "$work/joined.dat" || { echo "   the write-back differs from the split and join"; exit 1; }
  rm -f "$work/joined.dat" "$work/rezult.rez"
  t=$(times "$work/db"); a=$(times "$work/awk"); c=$(times "$work/cp"); m=$(peak "$work/db")
  printf "   %-9s %9.4f %8.3f %10.4f %9.4f %8s %9s %10s %9s\n" "$n" "$t" "$(awk -v t="$t" -v n="$n" 'BEGIN{print t/n*1e6}')" "$a" "$c" \
    "$(ratio "$t" "$a")" "$(ratio "$t" "$c")" "$m" "$(( $(stat -c %s "$work/orig.dat") / 1024 ))"
  [ "$m" -gt "$goal_mem" ] && goal_mem=$m
  if [ "$n" = 1000000 ]; then goal_awk=$(ratio "$t" "$a"); goal_copies=$(ratio "$t" "$c"); fi
done

echo
echo "== depotdb: 1M records, load + Esc write-back by number of warehouses"
printf "   %-10s %9s %8s %9s\n" warehouses depotdb "us/rec" "peak KB"
for k in 50 1000 5000; do
  "$gen" depot 1000000 "$k" >"$work/orig.dat"
  program_runs "$depotdb" 'data.dat\n\033' "$work/db"
  t=$(times "$work/db"); m=$(peak "$work/db")
  printf "   %-10s %9.4f %8.3f %9s\n" "$k" "$t" "$(awk -v t="$t" 'BEGIN{print t/1000000*1e6}')" "$m"
  [ "$m" -gt "$goal_mem" ] && goal_mem=$m
done

echo
echo "== depotdb: view of one warehouse of 100k records (menu 1)"
"$gen" depot 100000 1 >"$work/orig.dat"
program_runs "$depotdb" 'data.dat\n\033' "$work/without"
program_runs "$depotdb" 'data.dat\n1\n1\n \033' "$work/with"
vw=$(times "$work/with"); vo=$(times "$work/without"); view=$(awk -v a="$vw" -v b="$vo" 'BEGIN{printf "%.4f", a-b}')
printf "   run with the view %.4f s, without %.4f s: the view %.4f s; peak %s KB\n" "$vw" "$vo" "$view" "$(peak "$work/with")"

echo
echo "== gradebk: ordering by average of 100k students over 20 groups (menu a)"
"$gen" grade 100000 20 >"$work/orig.dat"
program_runs "$gradebk" 'data.dat\n\033' "$work/without"
program_runs "$gradebk" 'data.dat\na \033' "$work/with"
rw=$(times "$work/with"); ro=$(times "$work/without"); rank=$(awk -v a="$rw" -v b="$ro" 'BEGIN{printf "%.4f", a-b}')
printf "   run with the ordering %.4f s, without %.4f s: the ordering %.4f s; peak %s KB\n" "$rw" "$ro" "$rank" "$(peak "$work/with")"

echo
echo "== goals"
verdict() { awk -v v="$1" -v lim="$2" 'BEGIN{print (v <= lim ? "met" : "NOT met")}'; }
echo "   1M load + write-back: ${goal_awk}x the split and join (at most 0.5: $(verdict "$goal_awk" 0.5)), ${goal_copies}x two copies (at most 5: $(verdict "$goal_copies" 5))"
echo "   peak memory of load + write-back: $goal_mem KB (under 32768: $(verdict "$goal_mem" 32767))"
echo "   view of 100k records: $view s (under 0.2: $(verdict "$view" 0.2)); ordering of 100k students: $rank s (under 0.2: $(verdict "$rank" 0.2))"

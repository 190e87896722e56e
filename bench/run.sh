#!/usr/bin/env bash
# The suite's benchmark: builds a Release of the programs, generates data
# files in each program's written layout (bench/gen.cpp), and times in one
# run, on one machine, for every program chosen:
#  - the load and the Esc write-back at each size (default 100k and 1M
#    records over 50 groups), paired round by round against two plain copies
#    of the file and against a split-and-join of it by the program's group key
#    (LC_ALL=C mawk, awk where there is no mawk): the ratios are the medians of
#    the rounds' ratios;
#  - at the largest size, the same over 5000 groups against 50 (paired);
#  - every file operation (a deletion or modification file of 1% of the
#    records, plus a few lines that hit nothing) as the run with it minus the
#    run without it (paired), and its ratio to two copies;
#  - depotdb's view of one warehouse of 100k records (menu 1) and gradebk's
#    ordering by average of 100k students over 20 groups (menu a), each as
#    the run with it minus the run without it (paired; MENUS=0: not these);
#  - the growth exponent per decade of records (log10 of the time at 10x the
#    records over the time; 1 is linear, 2 quadratic), from the smallest and
#    the largest size;
# and prints one table per section, the peak memory of every program run
# (its largest over the rounds) and whether the goals are met. Not a test:
# it stops when a program run fails (status not 0) or leaves a data file
# other than expected (after a load and write-back the split-and-join's
# bytes, or the unchanged file where the program never writes it; after a
# file operation the record count, or the number of records changed, that
# applying the file line by line gives).
#
# Usage: bench/run.sh [RUNS] [PROGRAM...]
#   RUNS: timed rounds of each (default 3); PROGRAM: any of the eleven
#   (default all). Environment:
#   SIZES="100000 1000000"  record counts (ascending);
#   BENCH_GROUPS=50         the groups of every file;
#   BENCH_MANY=5000         the groups of the many-group load at the largest size (0: none);
#   OPS=0                   no file operations;
#   MENUS=0                 no view and ordering;
#   OP_CAP=10               a file operation whose run takes longer (seconds)
#                           is timed in that one round only;
#   BENCH_DIR=folder        where the files are (default a folder on tmpfs,
#                           /dev/shm, so that the program's fsync of the data
#                           file does not decide the comparison). On a folder
#                           that is not tmpfs the two copies are followed by
#                           `sync` of the two (coreutils sync FILE: an fsync of
#                           each), since the program's write-back syncs its file.
# Run it niced on a shared machine, one at a time: nice -n 10 bench/run.sh
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
runs=3
if [ $# -gt 0 ] && [[ $1 =~ ^[0-9]+$ ]]; then runs=$1; shift; fi
all=(depotdb machtime gradebk examlog debtlist paysheet staffreg staffdir flightdb routedb attendlg)
progs=("$@")
[ ${#progs[@]} -eq 0 ] && progs=("${all[@]}")
for p in "${progs[@]}"; do
  [[ " ${all[*]} " == *" $p "* ]] || { echo "no such program: $p (one of: ${all[*]})" >&2; exit 2; }
done
read -r -a sizes <<<"${SIZES:-100000 1000000}"
groups=${BENCH_GROUPS:-50}
many=${BENCH_MANY:-5000}
ops=${OPS:-1}
menus=${MENUS:-1}
opcap=${OP_CAP:-10}
build="$top/build/bench"

# Per program: the data file's name and the keys before the menu, the group
# key of a line (an awk expression), and its file operations as
# "name:kind:menu keys" (kind: del or mod, as gen -e takes it).
declare -A dataname keysin groupkey fileops
for p in "${all[@]}"; do dataname[$p]=data.dat; keysin[$p]='data.dat\n'; done
dataname[paysheet]=paysheet.dat; keysin[paysheet]=''   # always paysheet.dat, no name typed
groupkey=([depotdb]='substr($0,1,5)' [machtime]='substr($0,19,2)' [gradebk]='substr($0,26,9)'
  [examlog]='substr($0,26,9)' [debtlist]='substr($0,26,9)' [paysheet]='substr($0,1,3)'
  [staffreg]='substr($0,16,7)' [staffdir]='substr($0,16,7)' [flightdb]='substr($0,1,12)'
  [routedb]='substr($0,1,12)' [attendlg]='substr($0,26,9)')
fileops=([depotdb]='3-1:del:31' [machtime]='3-1:del:31' [flightdb]='3-1:del:31'
  [staffreg]='1-1:del:11 4-1:mod:41' [paysheet]='2-1:mod:21' [routedb]='4:mod:4' [attendlg]='4-1:mod:41')
# The programs that never write the data file back.
declare -A readonly_data=([paysheet]=1 [debtlist]=1)

echo "== building (Release, tests off) in $build"
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=Release -DSUITE_TESTS=OFF >/dev/null
cmake --build "$build" -j4 --target "${progs[@]}" >/dev/null
cxx=$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$build/CMakeCache.txt")
flags=$(sed -n 's/^CMAKE_CXX_FLAGS_RELEASE:[A-Z]*=//p' "$build/CMakeCache.txt")
"$cxx" -O2 -std=c++20 -o "$build/bench-gen" "$top/bench/gen.cpp"
"$cxx" -O2 -std=c++20 -o "$build/bench-run" "$top/bench/runner.cpp"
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
fstype=$(df -T "$work" | awk 'NR==2 {print $2}')
if command -v mawk >/dev/null; then awk_cmd=mawk; else awk_cmd=awk; fi
two_copies='cp orig.dat copy1.dat && cp copy1.dat copy2.dat && rm -f copy1.dat copy2.dat'
copies_said="cp orig a && cp a b"
if [ "$fstype" != tmpfs ]; then
  two_copies='cp orig.dat copy1.dat && cp copy1.dat copy2.dat && sync copy1.dat copy2.dat && rm -f copy1.dat copy2.dat'
  copies_said="cp orig a && cp a b && sync a b"
fi

echo "== $(date -u '+%Y-%m-%d %H:%M UTC'), $(uname -sr), $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ //'), $(nproc) cores"
echo "   compiler: $("$cxx" --version | head -1); flags: $flags -std=c++20"
echo "   split+join: LC_ALL=C $awk_cmd ($($awk_cmd -W version 2>/dev/null | head -1 || $awk_cmd --version | head -1)): every line to the file of its group, the groups in order of first appearance, then the files joined back"
echo "   two copies: $copies_said"
echo "   work folder: $work ($fstype); load average: $(cut -d' ' -f1-3 /proc/loadavg); nice $(nice)"
echo "   $runs rounds of each; times are medians in seconds, ratios the medians of the rounds' ratios, memory the largest peak resident set"
echo "   programs: ${progs[*]}; sizes: ${sizes[*]} records over $groups groups"

# ---- helpers ----
med() { sort -g | awk '{v[NR]=$1} END{if (NR == 0) print "nan"; else print (NR%2 ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2)}'; }
col() { awk -v c="$2" '{print $c}' "$1" | med; }     # col FILE N: the median of column N
colmax() { awk -v c="$2" 'BEGIN{m=0} $c>m{m=$c} END{print m}' "$1"; }
calc() { awk "BEGIN{printf \"%.4f\", $*}"; }
exponent() { awk -v a="$1" -v b="$2" -v n1="$3" -v n2="$4" 'BEGIN{if (a > 0 && b > 0) printf "%.2f", log(b/a)/log(n2/n1); else print "-"}'; }
short() { awk -v n="$1" 'BEGIN{if (n >= 1000000 && n % 1000000 == 0) print n/1000000 "M"; else if (n >= 1000 && n % 1000 == 0) print n/1000 "k"; else print n}'; }
maxpeak=0
note_peak() { [ "$1" -gt "$maxpeak" ] && maxpeak=$1; return 0; }

# One timed run: "seconds kb" from the runner; the script stops when it fails.
timed() {  # what keysfile command...
  local what=$1 keys=$2
  shift 2
  "$run" "$work" "$keys" -- "$@" || { echo "   FAILED: $what" >&2; exit 1; }
}
# One run of the program $exe on a fresh copy of $1 under the data file's
# name, with the keys of file $3 ($2 names the run when it fails).
run_on() {  # data-file what keysfile
  cp "$work/$1" "$work/$name"
  timed "$2" "$3" "$exe"
}
# The split-and-join of orig.dat by the group key of program $1 into joined.dat.
split_script() {
  printf '{k=%s; if(!(k in s)){s[k]=++n} print > ("w" s[k] ".part")} END{for(i=1;i<=n;i++){f="w" i ".part"; close(f); while((getline l < f)>0) print l > "joined.dat"; close(f)}}' \
    "${groupkey[$1]}" >"$work/split.awk"
}
split_join="LC_ALL=C $awk_cmd -f split.awk orig.dat && rm -f w*.part"
# The records the program's --check reads from a file, and its lines with faults.
check_file() {  # program file n
  local out
  out=$(cd "$work" && "$build/$1/$1" --check "$2" 2>&1 | tail -1) || true
  case "$out" in
    *": $3, "*" 0") ;;
    *) echo "   FAILED: the generated $2 of $1 does not read back whole: $out" >&2; exit 1 ;;
  esac
}
# Lines of file B that differ from the same line of file A.
lines_differing() { awk 'NR==FNR{a[FNR]=$0; next} a[FNR]!=$0{c++} END{print c+0}' "$1" "$2"; }

load_rows="$work/load.rows"; groups_rows="$work/groups.rows"; ops_rows="$work/ops.rows"
: >"$load_rows"; : >"$groups_rows"; : >"$ops_rows"
largest=${sizes[${#sizes[@]}-1]}
smallest=${sizes[0]}

for p in "${progs[@]}"; do
  exe="$build/$p/$p"
  name=${dataname[$p]}
  split_script "$p"
  printf "%b\033" "${keysin[$p]}" >"$work/keys.load"
  for n in "${sizes[@]}"; do
    echo "== $p, $(short "$n") records: load + write-back" >&2
    "$gen" "$p" "$n" "$groups" >"$work/orig.dat"
    check_file "$p" orig.dat "$n"
    rounds="$work/rounds"; : >"$rounds"
    for _ in $(seq "$runs"); do  # paired: each round runs all three
      a=$(run_on orig.dat "$p load" "$work/keys.load")
      b=$(timed "split+join" - sh -c "$split_join")
      c=$(timed "two copies" - sh -c "$two_copies")
      echo "$a $b $c" | awk '{printf "%s %s %s %s %.6f %.6f\n", $1, $3, $5, $2, $1/$3, $1/$5}' >>"$rounds"
      if [ -n "${readonly_data[$p]:-}" ]; then
        cmp -s "$work/$name" "$work/orig.dat" || { echo "   FAILED: $p changed its data file" >&2; exit 1; }
      else
        cmp -s "$work/$name" "$work/joined.dat" || { echo "   FAILED: $p's write-back differs from the split and join" >&2; exit 1; }
      fi
      rm -f "$work/rezult.rez"
    done
    m=$(colmax "$rounds" 4); note_peak "$m"
    echo "$p $n $(col "$rounds" 1) $(col "$rounds" 2) $(col "$rounds" 3) $(col "$rounds" 5) $(col "$rounds" 6) $m $(( $(stat -c %s "$work/orig.dat") / 1024 ))" >>"$load_rows"
    cp "$work/joined.dat" "$work/written.dat"  # the file as written back, for the operations below
    rm -f "$work/joined.dat"

    if [ "$n" = "$largest" ] && [ "$many" -gt 0 ]; then
      echo "== $p, $(short "$n") records: $many groups against $groups" >&2
      "$gen" "$p" "$n" "$many" >"$work/many.dat"
      check_file "$p" many.dat "$n"
      rounds="$work/rounds"; : >"$rounds"
      for _ in $(seq "$runs"); do
        a=$(run_on orig.dat "$p load" "$work/keys.load")
        b=$(run_on many.dat "$p load, $many groups" "$work/keys.load")
        echo "$a $b" | awk '{printf "%s %s %s %s %.6f\n", $1, $3, $2, $4, $3/$1}' >>"$rounds"
        rm -f "$work/rezult.rez"
      done
      m=$(colmax "$rounds" 3); m2=$(colmax "$rounds" 4); note_peak "$m"; note_peak "$m2"
      echo "$p $n $(col "$rounds" 1) $(col "$rounds" 2) $(col "$rounds" 5) $([ "$m" -gt "$m2" ] && echo "$m" || echo "$m2")" >>"$groups_rows"
      rm -f "$work/many.dat"
    fi

    [ "$ops" = 0 ] && continue
    for o in ${fileops[$p]:-}; do
      IFS=: read -r item kind menu <<<"$o"
      echo "== $p, $(short "$n") records: file operation $item" >&2
      "$gen" -e "$kind" "$p" "$n" "$groups" >"$work/edit.txt" 2>"$work/expect"
      read -r what expected <"$work/expect"
      printf "%b%sedit.txt\n \033" "${keysin[$p]}" "$menu" >"$work/keys.op"
      rounds="$work/rounds"; : >"$rounds"
      for _ in $(seq "$runs"); do
        a=$(run_on orig.dat "$p load" "$work/keys.load")
        b=$(run_on orig.dat "$p $item" "$work/keys.op")
        if [ -n "${readonly_data[$p]:-}" ]; then
          cmp -s "$work/$name" "$work/orig.dat" || { echo "   FAILED: $p changed its data file" >&2; exit 1; }
        elif [ "$what" = records ]; then
          got=$(wc -l <"$work/$name")
          [ "$got" = "$expected" ] || { echo "   FAILED: $p $item left $got records, not $expected" >&2; exit 1; }
        else
          got=$(lines_differing "$work/written.dat" "$work/$name")
          [ "$got" = "$expected" ] || { echo "   FAILED: $p $item changed $got records, not $expected" >&2; exit 1; }
        fi
        c=$(timed "two copies" - sh -c "$two_copies")
        rm -f "$work/rezult.rez"
        echo "$a $b $c" | awk '{d=$3-$1; printf "%s %s %.6f %s %s %s %.6f\n", $1, $3, d, $5, $2, $4, d/$5}' >>"$rounds"
        awk -v b="${b% *}" -v cap="$opcap" 'BEGIN{exit !(b > cap)}' && break
      done
      m=$(colmax "$rounds" 6); m2=$(colmax "$rounds" 5); note_peak "$m"; note_peak "$m2"
      echo "$p $item $n $(col "$rounds" 2) $(col "$rounds" 1) $(col "$rounds" 3) $(col "$rounds" 4) $(col "$rounds" 7) $m $(wc -l <"$work/rounds") $(wc -l <"$work/edit.txt")" >>"$ops_rows"
    done
  done
  rm -f "$work/orig.dat" "$work/written.dat" "$work/$name" "$work/edit.txt"
done

# depotdb's view of a 100k-record warehouse and gradebk's ordering of 100k
# students: the run with it minus the run without it, paired.
menu_rows="$work/menu.rows"; : >"$menu_rows"
menu_op() {  # program title gen-args keys
  local p=$1 title=$2 args=$3 keys=$4 exe="$build/$1/$1"
  [[ " ${progs[*]} " == *" $p "* ]] || return 0
  echo "== $p: $title" >&2
  # shellcheck disable=SC2086
  "$gen" $args >"$work/orig.dat"
  printf "data.dat\n\033" >"$work/keys.load"
  printf "%b" "$keys" >"$work/keys.op"
  local rounds="$work/rounds"; : >"$rounds"
  for _ in $(seq "$runs"); do
    cp "$work/orig.dat" "$work/data.dat"
    a=$(timed "$p load" "$work/keys.load" "$exe")
    cp "$work/orig.dat" "$work/data.dat"
    b=$(timed "$p $title" "$work/keys.op" "$exe")
    rm -f "$work/rezult.rez"
    echo "$a $b" | awk '{printf "%s %s %.6f %s\n", $3, $1, $3-$1, $4}' >>"$rounds"
  done
  local m; m=$(colmax "$rounds" 4); note_peak "$m"
  echo "$p|$title|$(col "$rounds" 1)|$(col "$rounds" 2)|$(col "$rounds" 3)|$m" >>"$menu_rows"
  rm -f "$work/orig.dat" "$work/data.dat"
}
if [ "$menus" != 0 ]; then
  menu_op depotdb "view of one warehouse of 100k records (menu 1)" "depotdb 100000 1" 'data.dat\n1\n1\n \033'
  menu_op gradebk "ordering by average, 100k students over 20 groups (menu a)" "gradebk 100000 20" 'data.dat\na \033'
fi

# ---- the tables ----
echo
echo "== load + Esc write-back, $groups groups (x s+j: to the split and join; x copies: to two copies)"
printf "   %-9s %7s %9s %8s %10s %9s %7s %9s %9s %9s\n" program records seconds "us/rec" split+join copies "x s+j" "x copies" "peak KB" "file KB"
while read -r p n t a c ra rc m kb; do
  printf "   %-9s %7s %9.4f %8.3f %10.4f %9.4f %7.2f %9.2f %9s %9s\n" "$p" "$(short "$n")" "$t" "$(calc "$t/$n*1e6")" "$a" "$c" "$ra" "$rc" "$m" "$kb"
done <"$load_rows"
echo "   (paysheet and debtlist never write the data file back: theirs is the load and Esc alone)"

if [ "${#sizes[@]}" -gt 1 ]; then
  echo
  echo "== growth exponent per decade, $(short "$smallest") to $(short "$largest") records (log10 of the time at 10x the records over the time)"
  printf "   %-9s %-6s %8s %10s %9s\n" program what program split+join copies
  for p in "${progs[@]}"; do
    r1=$(awk -v p="$p" -v n="$smallest" '$1==p && $2==n' "$load_rows"); r2=$(awk -v p="$p" -v n="$largest" '$1==p && $2==n' "$load_rows")
    read -r _ _ t1 a1 c1 _ <<<"$r1"; read -r _ _ t2 a2 c2 _ <<<"$r2"
    printf "   %-9s %-6s %8s %10s %9s\n" "$p" load "$(exponent "$t1" "$t2" "$smallest" "$largest")" \
      "$(exponent "$a1" "$a2" "$smallest" "$largest")" "$(exponent "$c1" "$c2" "$smallest" "$largest")"
    for o in ${fileops[$p]:-}; do
      [ "$ops" = 0 ] && break
      item=${o%%:*}
      d1=$(awk -v p="$p" -v i="$item" -v n="$smallest" '$1==p && $2==i && $3==n {print $6}' "$ops_rows")
      d2=$(awk -v p="$p" -v i="$item" -v n="$largest" '$1==p && $2==i && $3==n {print $6}' "$ops_rows")
      printf "   %-9s %-6s %8s\n" "$p" "$item" "$(exponent "$d1" "$d2" "$smallest" "$largest")"
    done
  done
fi

if [ -s "$groups_rows" ]; then
  echo
  echo "== $(short "$largest") records, load + Esc write-back: $many groups against $groups"
  printf "   %-9s %10s %10s %9s %9s\n" program "$groups" "$many" "x $groups" "peak KB"
  while read -r p n t1 t2 r m; do
    printf "   %-9s %10.4f %10.4f %9.2f %9s\n" "$p" "$t1" "$t2" "$r" "$m"
  done <"$groups_rows"
fi

if [ -s "$ops_rows" ]; then
  echo
  echo "== file operations, $groups groups: the run with the file minus the run without it (load + Esc write-back), paired"
  printf "   %-9s %-5s %7s %6s %9s %9s %9s %9s %9s %9s %6s\n" program item records lines with without operation copies "x copies" "peak KB" rounds
  while read -r p item n tw to d c r m k lines; do
    printf "   %-9s %-5s %7s %6s %9.4f %9.4f %9.4f %9.4f %9.2f %9s %6s\n" "$p" "$item" "$(short "$n")" "$lines" "$tw" "$to" "$d" "$c" "$r" "$m" "$k"
  done <"$ops_rows"
  echo "   (rounds: a run over $opcap s is timed once)"
fi

if [ -s "$menu_rows" ]; then
  echo
  echo "== menu operations: the run with it minus the run without it (load + Esc write-back), paired"
  while IFS='|' read -r p title tw to d m; do
    printf "   %-9s %s: with %.4f s, without %.4f s: %.4f s; peak %s KB\n" "$p" "$title" "$tw" "$to" "$d" "$m"
  done <"$menu_rows"
fi

echo
echo "== goals"
[ "$largest" = 1000000 ] || echo "   (the goals are set for 1M records; these are at $(short "$largest"))"
verdict() { awk -v v="$1" -v lim="$2" 'BEGIN{print (v <= lim ? "met" : "NOT met")}'; }
while read -r p n t a c ra rc m kb; do
  [ "$n" = "$largest" ] || continue
  printf "   %-9s %s load + write-back: %5.2fx two copies (at most 2.5: %s), %5.2fx the split and join (at most 0.35: %s)\n" \
    "$p" "$(short "$n")" "$rc" "$(verdict "$rc" 2.5)" "$ra" "$(verdict "$ra" 0.35)"
done <"$load_rows"
while read -r p n t1 t2 r m; do
  printf "   %-9s %s records over %s groups: %5.2fx %s (at most 1.3: %s)\n" "$p" "$(short "$n")" "$many" "$r" "$groups" "$(verdict "$r" 1.3)"
done <"$groups_rows"
echo "   peak memory of every program run: $maxpeak KB (under 32768: $(verdict "$maxpeak" 32767))"

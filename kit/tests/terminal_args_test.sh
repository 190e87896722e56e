#!/usr/bin/env bash
# The command line: --help and --version on the standard output in the
# locale's encoding with status 0, any other argument refused with one line
# and status 2, nothing created either way; the manual pages made from the
# help render without a warning and are installed with the programs.
# Usage: terminal_args_test.sh BUILD_DIR PROGRAM...
set -u
build=$1
shift
fail=0
check() { if eval "$2"; then echo "ok: $1"; else echo "FAILED: $1"; fail=1; fi; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/run"

# A Russian locale in KOI8-R, made here: the help must come in its encoding.
koi=""
mkdir -p "$work/loc"
if command -v localedef >/dev/null && localedef -i ru_RU -f KOI8-R "$work/loc/ru_RU.KOI8-R" >/dev/null 2>&1; then
  koi=ru_RU.KOI8-R
else
  echo "note: no KOI8-R locale could be made; the check of a non-UTF-8 locale is left out"
fi

for prog in "$@"; do
  name=$(basename "$prog")
  (cd "$work/run" && LC_ALL=C.UTF-8 "$prog" --help >"$work/out" 2>"$work/err")
  status=$?
  check "$name --help: status 0, nothing on the standard error" '[ $status = 0 ] && [ ! -s "$work/err" ]'
  check "$name --help: the name and what it is first, then how it is started" \
    '[ "$(sed -n 1p "$work/out" | cut -d" " -f1-2)" = "$name -" ] && sed -n 3p "$work/out" | grep -qF "Использование: $name [-h | --help | -V | --version]"'
  check "$name --help: the data file, menu, keys, files and the scripted mode" \
    '(for h in "Файл данных:" "Меню:" "Клавиши:" "Файлы:" "Сценарный режим:"; do grep -qx "$h" "$work/out" || exit 1; done)'
  check "$name --help: lines of at most 78 characters" '[ "$(LC_ALL=C.UTF-8 wc -L <"$work/out")" -le 78 ]'
  check "$name --help: valid UTF-8 in a UTF-8 locale" 'iconv -f UTF-8 -t UTF-8 "$work/out" >/dev/null'
  if [ -n "$koi" ]; then
    (cd "$work/run" && LOCPATH="$work/loc" LC_ALL=$koi "$prog" --help >"$work/koi")
    check "$name --help: in KOI8-R in a KOI8-R locale" 'iconv -f KOI8-R -t UTF-8 "$work/koi" | cmp -s - "$work/out"'
  fi
  (cd "$work/run" && LC_ALL=C.UTF-8 "$prog" -h >"$work/short" 2>"$work/err")
  status=$?
  check "$name -h: the same as --help" '[ $status = 0 ] && [ ! -s "$work/err" ] && cmp -s "$work/short" "$work/out"'
  (cd "$work/run" && "$prog" --version >"$work/out" 2>"$work/err")
  status=$?
  check "$name --version: name and version, copyright, licence; status 0" \
    '[ $status = 0 ] && [ ! -s "$work/err" ] && sed -n 1p "$work/out" | grep -qxE "$name \(recsuite\) [0-9]+(\.[0-9]+)*" &&
     sed -n 2p "$work/out" | grep -qE "^Copyright \(C\) [0-9]{4} the authors of the suite\.$" &&
     sed -n 3p "$work/out" | grep -qF "MIT" && [ "$(wc -l <"$work/out")" = 3 ]'
  (cd "$work/run" && "$prog" -V >"$work/short" 2>"$work/err")
  status=$?
  check "$name -V: the same as --version" '[ $status = 0 ] && cmp -s "$work/short" "$work/out"'
  if [ -w /dev/full ]; then
    for opt in --help --version; do
      (cd "$work/run" && LC_ALL=C.UTF-8 "$prog" $opt >/dev/full 2>"$work/err")
      status=$?
      check "$name $opt >/dev/full: the failed write said in one line, status 1" \
        '[ $status = 1 ] && [ "$(wc -l <"$work/err")" = 1 ] && grep -qF "$name: не удается записать" "$work/err"'
    done
  fi
  for args in "sklad.dat" "--bogus" "-x" "--help extra" "--version --help"; do
    # shellcheck disable=SC2086
    (cd "$work/run" && LC_ALL=C.UTF-8 "$prog" $args </dev/null >"$work/out" 2>"$work/err")
    status=$?
    bad=${args##* }
    [ "$args" = "--help extra" ] && bad=extra
    [ "$args" = "--version --help" ] && bad=--help
    check "$name $args: refused in one line naming '$bad', status 2, no screen" \
      '[ $status = 2 ] && [ ! -s "$work/out" ] && [ "$(wc -l <"$work/err")" = 1 ] && grep -qF "'"'"'$bad'"'"'" "$work/err"'
  done
  check "$name: nothing created by any of these" '[ -z "$(ls -A "$work/run")" ]'
  page="$(dirname "$prog")/$name.1"
  check "$name.1: made beside the program" '[ -s "$page" ]'
  if command -v groff >/dev/null; then
    check "$name.1: renders without a warning" '[ -z "$(groff -k -man -Tutf8 -ww -z "$page" 2>&1)" ]'
  fi
  check "$name.1: the help's sections and the page's own" \
    '(for h in "ИМЯ" "СИНТАКСИС" "ОПИСАНИЕ" "ФАЙЛ ДАННЫХ" "МЕНЮ" "КЛАВИШИ" "ФАЙЛЫ" "ОКРУЖЕНИЕ" "КОД ВОЗВРАТА" "СЦЕНАРНЫЙ РЕЖИМ" "ПРИМЕР"; do grep -qxF ".SH \"$h\"" "$page" || exit 1; done)'
done

cmake --install "$build" --prefix "$work/prefix" >/dev/null
for prog in "$@"; do
  name=$(basename "$prog")
  check "$name and its page installed under the prefix" \
    '[ -x "$work/prefix/bin/$name" ] && cmp -s "$work/prefix/share/man/man1/$name.1" "$(dirname "$prog")/$name.1"'
  check "$name: its samples installed under share/doc/recsuite/examples, where its page says" \
    '[ -n "$(ls "$work/prefix/share/doc/recsuite/examples/$name")" ] && grep -qF "share/doc/recsuite/examples/$name" "$work/prefix/share/man/man1/$name.1"'
done
check "the README and the licence installed under share/doc/recsuite" \
  '[ -s "$work/prefix/share/doc/recsuite/README.md" ] && grep -qF "MIT" "$work/prefix/share/doc/recsuite/LICENSE"'
# The installed program, run from another folder on a copy of its installed samples.
mkdir "$work/elsewhere"
cp "$work/prefix/share/doc/recsuite/examples/depotdb/"* "$work/elsewhere/"
(cd "$work/elsewhere" && printf 'sklad.dat\n\033' | "$work/prefix/bin/depotdb" >/dev/null 2>"$work/err")
status=$?
check "the installed depotdb runs in another folder on its installed samples" \
  '[ $status = 0 ] && [ ! -s "$work/err" ] && [ -e "$work/elsewhere/rezult.rez" ]'

exit $fail

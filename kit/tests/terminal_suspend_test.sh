#!/usr/bin/env bash
# Ctrl-Z at a real terminal of 80x24 (tmux, a shell with job control): the
# program gives the terminal back as it was and stops, keeping its folder
# locked; after fg it draws the screen again exactly as it was and goes on.
# Usage: terminal_suspend_test.sh DEPOTDB EXAMPLES_DIR
set -u
depotdb=$1
examples=$2
. "$(dirname "$0")/tmux_lib.sh"

mkdir "$work/d"
cp "$examples/depotdb/sklad.dat" "$work/d/"
start_shell 24
t send-keys -t s "cd d" Enter
open_data "clear; $depotdb" sklad.dat || exit 1
t send-keys -t s "1"
wait_for "Имеются склады" || exit 1
t send-keys -t s "12" Enter
wait_for "╚══════╧" || exit 1
settle
pane >"$work/shown.txt"

t send-keys -t s C-z
wait_for "Stopped" || exit 1
check "the terminal is given back: no alternate screen" '[ "$(t display -p -t s "#{alternate_on}")" = 0 ]'
t send-keys -t s "stty -a > ../during.txt; echo MO''DES" Enter
wait_for "MODES" || exit 1
check "the terminal's modes are as before the start" 'cmp -s "$work/before.txt" "$work/during.txt"'
t send-keys -t s "printf x | $depotdb >/dev/null 2>../busy.txt; echo BU''SY=\$?" Enter
wait_for "BUSY=1" || exit 1
check "the stopped program still holds its folder" \
  'pane | grep -qF "BUSY=1" && grep -qF "уже работает программа комплекса" "$work/busy.txt"'
check "the group files are kept while it is stopped" 'ls "$work/d" | grep -q "\.typ$"'

t send-keys -t s "fg" Enter
wait_for "╚══════╧" || exit 1
settle
pane >"$work/again.txt"
check "after fg the screen is drawn again exactly as it was" 'cmp -s "$work/shown.txt" "$work/again.txt"'
t send-keys -t s " "
wait_for "6. Упорядочение складов" || exit 1
check "the program goes on: a key returns to the menu" 'pane | grep -qF "1. Просмотр данных"'
t send-keys -t s Escape
wait_gone "6. Упорядочение складов" || exit 1
t send-keys -t s "echo EXITED=\$?" Enter
wait_for "EXITED=0" || exit 1
t send-keys -t s "cd .." Enter
check_terminal_restored
check "the data file keeps every record" 'cmp -s <(sort "$examples/depotdb/sklad.dat") <(sort "$work/d/sklad.dat")'
exit $fail

#!/usr/bin/env bash
# depotdb in a real pseudo-terminal (tmux): the boxed table shows its box
# characters in colour, and after Esc the terminal is back as it was.
# Usage: terminal_test.sh PROGRAM SAMPLE_DIR
set -u
prog=$1
samples=$2
. "$(dirname "$0")/../../kit/tests/tmux_lib.sh"
cp "$samples/sklad.dat" "$work/"

start_shell 25
open_data "$prog; echo EXITED=\$?" sklad.dat || exit 1
t send-keys -t s "1"
wait_for "Имеются склады: 12, 3, 7, 5." || exit 1
t send-keys -t s "7" Enter
wait_for "Склад 7:" || exit 1
screen=$(t capture-pane -t s -p)
colours=$(t capture-pane -t s -p -e)
check "table header drawn with box characters" 'grep -qF "╔══════╤════════════════╤═══════╤" <<<"$screen"'
check "rows under the header" 'grep -qF "║     7│   Краска белая │  3100 │            Текс│     40 │   450║" <<<"$screen"'
check "bottom border" 'grep -qF "╚══════╧" <<<"$screen"'
check "blue background set" 'grep -qE $'"'"'\e\[[0-9;]*44m'"'"' <<<"$colours"'
check "light magenta text set" 'grep -qE $'"'"'\e\[[0-9;]*(95|35)m'"'"' <<<"$colours"'
check "program is on the alternate screen" '[ "$(t display -p -t s "#{alternate_on}")" = 1 ]'
t send-keys -t s " "
wait_for "6. Упорядочение складов" || exit 1
t send-keys -t s Escape
wait_for "EXITED=0" || exit 1
check_terminal_restored
check "result file holds the table" 'iconv -f CP866 -t UTF-8 "$work/rezult.rez" | grep -qF "║     7│      Грунтовка │  3120 │            Текс│     18 │   380║"'
exit $fail

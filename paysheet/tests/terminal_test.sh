#!/usr/bin/env bash
# paysheet in a real pseudo-terminal (tmux): it starts on its fixed data file
# with no name to type, in blue and light magenta, changes salaries for the
# run only, and after Esc the terminal is back as it was.
# Usage: terminal_test.sh PROGRAM SAMPLE_DIR
set -u
prog=$1
samples=$2
. "$(dirname "$0")/../../kit/tests/tmux_lib.sh"
cp "$samples/paysheet.dat" "$samples/modif.txt" "$work/"

start_shell 24
t send-keys -t s "$prog; echo EXITED=\$?" Enter
wait_for "3. Определение среднего значения зарплаты" || exit 1
colours=$(t capture-pane -t s -p -e)
check "blue background set" 'grep -qE $'"'"'\e\[[0-9;]*44m'"'"' <<<"$colours"'
check "light magenta text set" 'grep -qE $'"'"'\e\[[0-9;]*(95|35)m'"'"' <<<"$colours"'
check "no line for Esc in the menu" '! t capture-pane -t s -p | grep -qF "Esc"'
t send-keys -t s "2"
wait_for "2. Модификация с клавиатуры" || exit 1
t send-keys -t s "1"
wait_for "Введите имя файла" || exit 1
t send-keys -t s "modif.txt" Enter
wait_for "Модификация завершена!" || exit 1
t send-keys -t s " "
wait_for "1. Просмотр данных" || exit 1
t send-keys -t s "1"
wait_for "Имеются отделы: 1, 2, 3." || exit 1
t send-keys -t s "1" Enter
wait_for "Отдел 1:" || exit 1
screen=$(t capture-pane -t s -p)
check "table header drawn with box characters" 'grep -qF "╔═══╤══════════════════╤" <<<"$screen"'
check "the new salaries, the total right of the border" 'grep -qF "║  1│      Иванов И.И. │         Инженер │13000│13000│13500│   1021║  39500" <<<"$screen"'
check "bottom border" 'grep -qF "╚═══╧" <<<"$screen"'
t send-keys -t s " "
wait_for "1. Просмотр данных" || exit 1
t send-keys -t s Escape
wait_for "EXITED=0" || exit 1
check_terminal_restored
check "data file unchanged" 'cmp -s "$samples/paysheet.dat" "$work/paysheet.dat"'
exit $fail

#!/usr/bin/env bash
# The programs in a real terminal of 80x24 (tmux): a table longer than the
# screen paged back, the top of the screen shown after it, a text field
# edited with Home, End, Delete and the arrows, no key taken while the
# window is too small, NO_COLOR, and a terminal that cannot place the cursor.
# Usage: terminal_view_test.sh DEPOTDB GRADEBK EXAMPLES_DIR
set -u
depotdb=$1
gradebk=$2
examples=$3
. "$(dirname "$0")/tmux_lib.sh"

# The sample warehouses and 30 more goods in warehouse 12: longer than the screen.
mkdir "$work/d" "$work/g" "$work/empty" "$work/loc"
cp "$examples/depotdb/sklad.dat" "$work/d/big.dat"
for i in $(seq 1 30); do
  printf '%5d      Товар %02d%5d           Фирма%5d%6d\n' 12 "$i" $((1000 + i)) "$i" $((100 + i))
done | iconv -f UTF-8 -t CP866 | sed 's/$/\r/' >>"$work/d/big.dat"
cp "$work/d/big.dat" "$work/big.before"
cp "$examples/gradebk/stud.dat" "$work/g/"

t -f /dev/null new-session -d -s s -x 80 -y 24 -c "$work" \
  "env -i PATH=/usr/bin:/bin HOME=$work TERM=tmux-256color LANG=C.UTF-8 bash --norc --noprofile"
t set -g default-terminal tmux-256color >/dev/null
wait_prompt || exit 1
t send-keys -t s "stty -a > before.txt; echo READY" Enter
wait_for READY || exit 1

# ---- depotdb: a long table, paging back, the top after it, a text field ----
open_data "clear; cd d && $depotdb; echo EXITED=\$?; cd .." big.dat || exit 1
t send-keys -t s "1"
wait_for "Имеются склады: 12, 3, 7, 5." || exit 1
t send-keys -t s "12" Enter
wait_for "Товар 30" || exit 1
live_end='pane | tail -n 3 | grep -qF "Товар 30" && pane | tail -n 1 | grep -qF "╚══════╧"'
check "the live view ends with the table's last rows" "$live_end"
check "the table's start has scrolled off" '! pane | grep -qF "Склад 12:"'
t send-keys -t s PPage
wait_for "PgUp/PgDn" || exit 1
t send-keys -t s PPage
wait_until '[ "$(row 1)" = "Склад 12:" ]'
check "paged back to where the table starts" '[ "$(row 1)" = "Склад 12:" ] && row 2 | grep -qF "╔══════╤════"'
check "the hint stands in the bottom row" 'row 24 | grep -qF "Прокрутка: PgUp/PgDn"'
t send-keys -t s S-Down
wait_until '[ "$(row 1)" != "Склад 12:" ]'
check "Shift+Down goes one line back down" '[ "$(row 1)" != "Склад 12:" ] && row 1 | grep -qF "╔══════╤════"'
t send-keys -t s NPage NPage NPage
wait_gone "PgUp/PgDn" || exit 1
check "PgDn comes back to the live screen" "$live_end"
t send-keys -t s PPage
wait_for "PgUp/PgDn" || exit 1
send_settled x
wait_gone "PgUp/PgDn" || exit 1
check "another key only brings the screen back, it is not taken" 'pane | grep -qF "Товар 30" && ! pane | grep -qF "Меню:"'
t send-keys -t s " "
wait_for "6. Упорядочение складов" || exit 1
t send-keys -t s 2
wait_for "Дополнять с клавиатуры" || exit 1
check "after the long table a cleared screen is shown from its top" '[ "$(row 1)" = "Дополнять с клавиатуры.....1" ]'
t send-keys -t s Escape
wait_for "6. Упорядочение складов" || exit 1
t send-keys -t s 4
wait_for "Введите наименование товара для поиска:" || exit 1
t send-keys -t s "раска" Home "К" End " белаX" BSpace "я" Left Left Left DC "л" Right Right S-Up F5 Enter
wait_for "Введите требуемое кол-во" || exit 1
t send-keys -t s "40" Enter
wait_for "Введите требуемую цену" || exit 1
t send-keys -t s "450" Enter
wait_for "Поиск окончен." || exit 1
check "Home, End, Delete and the arrows edited the text field" 'pane | grep -qF "Поиск товара '"'"'Краска белая'"'"' с ценой 450"'
check "the goods were found" 'pane | grep -qF "║     7│   Краска белая │  3100 │"'
t send-keys -t s " "
wait_for "6. Упорядочение складов" || exit 1
t resize-window -t s -x 70 -y 24
wait_for "Окно терминала слишком мало" || exit 1
send_settled 1
t resize-window -t s -x 80 -y 24
wait_for "6. Упорядочение складов" || exit 1
settle
check "a key pressed while the window was too small was not taken" '! pane | grep -qF "Имеются склады"'
t send-keys -t s Escape
wait_for "EXITED=0" || exit 1
check "no group file left" '! ls "$work/d" | grep -q "\.typ$"'
check "the data file keeps every record" 'cmp -s <(sort "$work/big.before") <(sort "$work/d/big.dat")'
check "the search is in the result file as typed" \
  'iconv -f CP866 -t UTF-8 "$work/d/rezult.rez" | grep -qF "Поиск товара '"'"'Краска белая'"'"'"'

# ---- gradebk: the top rows after the title screen has scrolled ----
t send-keys -t s "clear; cd g && $gradebk; echo EXITED=\$?; cd .." Enter
wait_for "Введите имя файла данных" || exit 1
for _ in $(seq 14); do t send-keys -t s Enter; done
t send-keys -t s "stud.dat" Enter
wait_for "Нажмите Space для просмотра данных" || exit 1
check "the menu's first line is shown" 'row 1 | grep -qF "Учет успеваемости, 2026"'
t send-keys -t s b
wait_for "Введите номер зачетки:" || exit 1
check "the prompt of b stands in the top row" '[ "$(row 1)" = "Введите номер зачетки:" ]'
send_settled "99999" Enter
t send-keys -t s " "
wait_for "Нажмите Space для просмотра данных" || exit 1
t send-keys -t s Escape
wait_for "EXITED=0" || exit 1

# ---- a Russian locale: numbers keep their decimal point ----
if command -v localedef >/dev/null && localedef -i ru_RU -f UTF-8 "$work/loc/ru_RU.UTF-8" >/dev/null 2>&1; then
  t send-keys -t s "clear; cd g && LOCPATH=$work/loc LC_ALL=ru_RU.UTF-8 $gradebk; echo EXITED=\$?; cd .." Enter
  wait_for "Введите имя файла данных" || exit 1
  t send-keys -t s "stud.dat" Enter
  wait_for "Нажмите Space для просмотра данных" || exit 1
  t send-keys -t s a
  wait_for "Средний" || exit 1
  t send-keys -t s " "
  wait_for "Нажмите Space для просмотра данных" || exit 1
  t send-keys -t s Escape
  wait_for "EXITED=0" || exit 1
  check "ru_RU.UTF-8: averages written with a decimal point" \
    'iconv -f CP866 -t UTF-8 "$work/g/rezult.rez" | grep -qF "│    ФИЗ-22│     4.5 ║"'
else
  echo "note: no ru_RU.UTF-8 locale could be made; the decimal point in a Russian locale is not checked"
fi

# ---- NO_COLOR: no colours at all ----
t send-keys -t s "clear; cd d && NO_COLOR=1 $depotdb; echo EXITED=\$?; cd .." Enter
wait_for "Введите имя файла данных" || exit 1
check "NO_COLOR: no colour is set" '! t capture-pane -t s -p -e | grep -qE $'"'"'\e\[[0-9;]*(3[0-7]|4[0-7]|9[0-7]|38;5;[0-9]+|48;5;[0-9]+)m'"'"''
t send-keys -t s Enter
wait_for "EXITED=0" || exit 1

# ---- a terminal that cannot place the cursor ----
# (the quotes split the word, so the typed command itself never matches it)
# ("EXITED=0" of the step before may still be on the screen until the clear:
# wait for this run's own status)
t send-keys -t s "clear; cd empty && TERM=dumb $depotdb; echo EXIT''ED=\$?; cd .." Enter
wait_for "EXITED=1" || exit 1
check "TERM=dumb: said in one line, status 1" \
  'pane | grep -qF "TERM=dumb: терминал не умеет ставить курсор" && pane | grep -qF "EXITED=1"'
check "TERM=dumb: nothing created" '[ -z "$(ls -A "$work/empty")" ]'
t send-keys -t s "clear; cd empty && printf '\n' | TERM=dumb $depotdb > ../piped.txt; echo PIP''ED=\$?; cd .." Enter
wait_for "PIPED=" || exit 1
check "TERM=dumb: keys piped in still run the program" \
  'pane | grep -qF "PIPED=0" && grep -qF "Введите имя файла данных" "$work/piped.txt"'

t send-keys -t s "stty -a > after.txt; echo DONE" Enter
wait_for DONE || exit 1
check "terminal modes as before" 'cmp -s "$work/before.txt" "$work/after.txt"'
exit $fail

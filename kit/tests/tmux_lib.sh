# Helpers of the tests that drive a program in a real terminal (tmux), to be
# sourced: a scratch folder $work removed at the end, a tmux server of the
# test's own, checks that count failures in $fail.
command -v tmux >/dev/null || { echo "tmux is not installed"; exit 1; }
work=$(mktemp -d)
sock="suite-term-$$"
t() { tmux -L "$sock" "$@"; }
# At the end the server goes, and with it the shells and the programs in its
# panes; the scratch folder is removed once they have ended (up to 5 s).
cleanup() {
  local pids p g
  pids=$(t display -p '#{pid}' 2>/dev/null; t list-panes -a -F '#{pane_pid}' 2>/dev/null)
  for p in $pids; do
    g=$(tpgid "$p")
    [ "${g:-0}" -gt 0 ] && pids="$pids $g"
  done
  t kill-server 2>/dev/null
  for p in $pids; do
    for _ in $(seq 250); do ended "$p" && break; sleep 0.02; done
  done
  rm -rf "$work"
}
trap cleanup EXIT
fail=0
pane() { t capture-pane -t s -p; }
row() { pane | sed -n "$1p"; }
check() { if eval "$2"; then echo "ok: $1"; else echo "FAILED: $1"; fail=1; pane; fi; }
# Waits until a condition (a shell command) holds, looking every 20 ms
# (up to about 10 s): false, with the pane shown, when it never did.
wait_until() {
  for _ in $(seq 500); do
    eval "$1" && return 0
    sleep 0.02
  done
  echo "timed out waiting for: ${2:-$1}"; pane; return 1
}
# Waits until the pane shows a text, or no longer shows it.
wait_for() { local text=$1; wait_until 'pane | grep -qF -- "$text"' "$text"; }
wait_gone() { local text=$1; wait_until '! pane | grep -qF -- "$text"' "the end of: $text"; }
# Starts a program by the command line $1 in the pane and types the data
# file's name $2: false unless its menu ("1. Просмотр данных") comes.
open_data() {
  t send-keys -t s "$1" Enter
  wait_for "Введите имя файла данных" || return 1
  t send-keys -t s "$2" Enter
  wait_for "1. Просмотр данных"
}
# The process group in the foreground of the terminal of the process $1 (its
# leader's pid), and the state of a process (S while it waits for a key),
# from /proc.
proc_field() {
  local stat n=$2
  stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
  # shellcheck disable=SC2086  # the fields after the name (which may hold anything)
  set -- ${stat##*) }
  echo "${!n}"
}
tpgid() { proc_field "$1" 6; }
state() { proc_field "$1" 1; }
# Whether a process has ended (it may stay a zombie for a while).
ended() { local st; st=$(state "$1") && [ "$st" != Z ] && return 1; return 0; }
# The program in the foreground of the pane, and the bytes it has read so
# far (/proc/PID/io; empty where that cannot be read).
program() { tpgid "$(t display -p -t s '#{pane_pid}')"; }
bytes_read() { sed -n 's/^rchar: //p' "/proc/$1/io" 2>/dev/null; }
# Waits until the program in the pane waits for its next key: it sleeps and
# the pane has not changed over three looks 50 ms apart (up to about 10 s).
settle() {
  local before="" now quiet=0
  for _ in $(seq 200); do
    now=$(pane)
    if [ "$(state "$(program)")" = S ] && [ "$now" = "$before" ]; then
      quiet=$((quiet + 1))
      [ $quiet -ge 2 ] && return 0
    else
      quiet=0
    fi
    before=$now
    sleep 0.05
  done
  echo "timed out waiting for the program to settle"; pane; return 1
}
# Sends keys to the program in the pane and waits until it has read them
# and waits for its next key (settle): for what must not change after them.
send_settled() {
  local prog before
  prog=$(program)
  before=$(bytes_read "$prog")
  t send-keys -t s "$@"
  if [ -n "$before" ]; then
    wait_until '[ "$(bytes_read "$prog")" -gt "$before" ] 2>/dev/null' "the program to read: $*" || return 1
  fi
  settle
}
# Waits until the shell in the pane has shown its prompt (the cursor has left
# the first column), so that what is typed next is read by it.
wait_prompt() { wait_until '[ "$(t display -p -t s "#{cursor_x}")" != 0 ]' "the shell's prompt"; }
# A plain shell in a terminal of 80 columns and $1 rows (TERM=screen), in
# $work, its terminal modes kept in before.txt.
start_shell() {
  t -f /dev/null new-session -d -s s -x 80 -y "$1" -c "$work" "env -i PATH=/usr/bin:/bin HOME=$work TERM=screen LANG=C.UTF-8 bash --norc --noprofile"
  t set -g default-terminal screen >/dev/null
  wait_prompt || exit 1
  t send-keys -t s "stty -a > before.txt; echo READY" Enter
  wait_for READY || exit 1
}
# After the program has ended: the terminal is back as it was and no group
# file is left.
check_terminal_restored() {
  t send-keys -t s "stty -a > after.txt; echo DONE" Enter
  wait_for DONE || exit 1
  check "alternate screen left" '[ "$(t display -p -t s "#{alternate_on}")" = 0 ]'
  check "terminal modes as before" 'cmp -s "$work/before.txt" "$work/after.txt"'
  check "no group file left" '! ls "$work" | grep -q "\.typ$"'
}

# Helpers of the tests that drive a program in a real terminal (tmux), to be
# sourced: a scratch folder $work removed at the end, a tmux server of the
# test's own, checks that count failures in $fail.
command -v tmux >/dev/null || { echo "tmux is not installed"; exit 1; }
work=$(mktemp -d)
sock="suite-term-$$"
t() { tmux -L "$sock" "$@"; }
cleanup() { t kill-server 2>/dev/null; sleep 0.2; rm -rf "$work"; }
trap cleanup EXIT
fail=0
pane() { t capture-pane -t s -p; }
row() { pane | sed -n "$1p"; }
check() { if eval "$2"; then echo "ok: $1"; else echo "FAILED: $1"; fail=1; pane; fi; }
# Waits until the pane shows a text (up to 10 s).
wait_for() {
  for _ in $(seq 100); do
    pane | grep -qF -- "$1" && return 0
    sleep 0.1
  done
  echo "timed out waiting for: $1"; pane; return 1
}
# Waits until the pane no longer shows a text.
wait_gone() {
  for _ in $(seq 100); do
    pane | grep -qF -- "$1" || return 0
    sleep 0.1
  done
  echo "timed out waiting for the end of: $1"; pane; return 1
}
# Gives the program time to take what was sent (nothing may change).
settle() { sleep 0.5; }
# A plain shell in a terminal of 80 columns and $1 rows (TERM=screen), in
# $work, its terminal modes kept in before.txt.
start_shell() {
  t -f /dev/null new-session -d -s s -x 80 -y "$1" -c "$work" "env -i PATH=/usr/bin:/bin HOME=$work TERM=screen LANG=C.UTF-8 bash --norc --noprofile"
  t set -g default-terminal screen >/dev/null
  sleep 0.3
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

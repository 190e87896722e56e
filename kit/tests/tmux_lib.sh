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

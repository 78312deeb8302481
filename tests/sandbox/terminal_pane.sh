# Sourced by the tests that drive a program in a tmux pane, after they set `socket` (a tmux
# server of the test's own, so that no one else's sessions are touched) and `pane`: tmux_, screen
# (what the pane shows) and wait_for TEXT. The server is ended when the test exits.
tmux_() { tmux -L "$socket" "$@"; }
trap 'tmux_ kill-server 2>/dev/null || true' EXIT

screen() { tmux_ capture-pane -p -J -S - -t "$pane"; }

# Waits until the screen shows the fixed text; a generous limit only guards against a hang.
wait_for() {
  for _ in $(seq 600); do
    if screen | grep -qF -- "$1"; then
      return 0
    fi
    sleep 0.1
  done
  echo "FAILED: the terminal never showed: $1"
  echo "--- the terminal:"
  screen
  exit 1
}

#!/usr/bin/env bash
# The transcript's colours reach a terminal only: a red notice is red in a tmux pane, and plain
# when NO_COLOR is set or standard output is a pipe. Exits 77 (skipped) where tmux is missing,
# after the pipe's check.
# Usage: colours_in_terminal.sh SANDBOX SCRIPT
set -euo pipefail
sandbox=$1
script=$2
red_notice=$'\e[31mred "Invalid chat command!"'

if "$sandbox" "$script" | grep -qF $'\e'; then
  echo "FAILED: colour sequences went into a pipe"
  exit 1
fi

if ! command -v tmux >/dev/null; then
  echo "tmux is not installed; skipping the terminal's checks"
  exit 77
fi

socket=cradlebond-colour-test-$$
tmux_() { tmux -L "$socket" "$@"; }
trap 'tmux_ kill-server 2>/dev/null || true' EXIT

# The transcript as the pane shows it, escape sequences included, once the sandbox is done.
transcript() {
  tmux_ new-session -d -s "$1" -x 150 -y 40 "$2 '$sandbox' '$script'; echo '[done]'; read -r"
  for _ in $(seq 200); do
    if tmux_ capture-pane -p -t "$1" | grep -qF "[done]"; then
      tmux_ capture-pane -e -p -t "$1"
      return 0
    fi
    sleep 0.1
  done
  echo "FAILED: the sandbox did not finish in the pane" >&2
  exit 1
}

if ! transcript coloured "" | grep -qF "$red_notice"; then
  echo "FAILED: the red notice was not red on a terminal"
  exit 1
fi
if transcript plain "NO_COLOR=1" | grep -qF $'\e[31m'; then
  echo "FAILED: NO_COLOR was set, and the transcript had colours"
  exit 1
fi
echo "Colours on a terminal only, and not with NO_COLOR."

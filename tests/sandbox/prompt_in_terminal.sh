#!/usr/bin/env bash
# The sandbox's prompt as a person meets it: in a real terminal (a tmux pane), typing help, a
# mistyped command and a whole imprint, stopping a long wait with Ctrl-C and going on, then
# leaving with quit. With line editing (second argument ON) also Tab completion, recalling a
# line with the Up key, and Ctrl-C dropping a half-typed line. Last, a sandbox ended by SIGTERM
# during a long wait leaves no temporary server folder behind. Exits 77 (skipped) where tmux is
# missing.
# Usage: prompt_in_terminal.sh SANDBOX PROJECT_DIR LINE_EDITING
set -euo pipefail
sandbox=$1
project=$2
line_editing=${3:-OFF}

if ! command -v tmux >/dev/null; then
  echo "tmux is not installed; skipping"
  exit 77
fi

socket=cradlebond-prompt-test-$$
pane=prompt
# shellcheck source=terminal_pane.sh
source "$(dirname "$0")/terminal_pane.sh"

# Waits until exactly `count` lines of the screen are the text.
wait_for_lines() {
  for _ in $(seq 600); do
    if [ "$(screen | grep -cxF -- "$1")" -eq "$2" ]; then
      return 0
    fi
    sleep 0.1
  done
  echo "FAILED: the terminal did not show the line \"$1\" $2 times"
  echo "--- the terminal:"
  screen
  exit 1
}

type_line() {
  tmux_ send-keys -t "$pane" -l -- "$1"
  tmux_ send-keys -t "$pane" Enter
}

# Types a line once the prompt for it is on the screen, as a person would: keys typed ahead of
# the prompt may be dropped when the line editor takes the terminal over.
prompts=0
at_prompt() {
  prompts=$((prompts + 1))
  for _ in $(seq 600); do
    if [ "$(screen | grep -c '^sandbox> ')" -ge "$prompts" ]; then
      return 0
    fi
    sleep 0.1
  done
  echo "FAILED: prompt number $prompts never came"
  echo "--- the terminal:"
  screen
  exit 1
}
type_at_prompt() {
  at_prompt
  type_line "$1"
}

tmux_ new-session -d -s "$pane" -x 150 -y 50 -c "$project" \
  "'$sandbox'; echo \"[sandbox exited with \$?]\"; read -r"
wait_for "Type help for the commands"
folder=$(screen | sed -n "s/^The server's folder is //p")
wait_for "sandbox> "

type_at_prompt "help"
wait_for "  player       adds a connected player"
wait_for "A first imprint"

type_at_prompt "plaer alice"
wait_for 'error: unknown command "plaer"; did you mean player?'

for line in "player alice" "dino pup baby" "aim alice pup" \
  "group Breeders add 76561190000000001" "config file examples/config.json" "load" \
  "wait 60" "say alice /imprint" "expect quality pup 1"; do
  type_at_prompt "$line"
done
wait_for "player alice: id 76561190000000001, team 1, alive, aiming at nothing"
wait_for "creature pup: team 1, baby, imprinting quality 0"
wait_for "alice aims at creature pup: team 1, baby, imprinting quality 0"
wait_for 'host         loaded the plugin; chat command "/imprint"'
wait_for '"Breeders": 1 member'
wait_for 'alice        sees green "Dino Max Imprinted!"'
wait_for "expect       ok  <stdin>:"

# Ctrl-C while a command runs stops that command; the session, its world and the plugin go on.
# Each refresh asks for two groups at 0.2 s each, so the wait would take about an hour.
type_at_prompt "permissions delay 0.2"
type_at_prompt "wait 100000"
wait_for '[ 120.0s] permissions'
tmux_ send-keys -t "$pane" C-c
wait_for "wait stopped by Ctrl-C at "
type_at_prompt "permissions delay 0"
type_at_prompt "set pup adult"
wait_for "error: \"adult\" is not KEY=VALUE; set takes KEY=VALUE: did you mean baby=false?"
type_at_prompt "set pup baby=false"
type_at_prompt "say alice /imprint"
wait_for 'alice        sees red "Dino is not a baby!"'
[ -d "$folder" ] || { echo "FAILED: the server folder $folder is gone while the session runs"; exit 1; }

if [ "$line_editing" = ON ]; then
  at_prompt
  tmux_ send-keys -t "$pane" -l "ec"
  tmux_ send-keys -t "$pane" Tab
  type_line "tab-completed"
  wait_for_lines "tab-completed" 1
  at_prompt
  tmux_ send-keys -t "$pane" Up
  tmux_ send-keys -t "$pane" Enter
  wait_for_lines "tab-completed" 2

  # Ctrl-C only once the line editor holds the half-typed line; earlier it would end the
  # program, as it does while a command runs.
  at_prompt
  tmux_ send-keys -t "$pane" -l "player zed"
  wait_for "sandbox> player zed"
  tmux_ send-keys -t "$pane" C-c
  type_at_prompt "say zed hello"
  wait_for "error: no player is named zed"
fi

type_at_prompt "quit"
wait_for "The expect held."
wait_for "[sandbox exited with 0]"
[ ! -e "$folder" ] || { echo "FAILED: quit left the server folder $folder behind"; exit 1; }

# SIGTERM during a long wait: the process ends as the signal says, its server folder with it.
pidfile=$(mktemp)
trap 'tmux_ kill-server 2>/dev/null || true; rm -f "$pidfile"' EXIT
pane=ended
prompts=0
tmux_ new-session -d -s "$pane" -x 150 -y 50 -c "$project" \
  "echo \$\$ > '$pidfile'; '$sandbox'; echo \"[sandbox exited with \$?]\"; read -r"
wait_for "Type help for the commands"
folder=$(screen | sed -n "s/^The server's folder is //p")
for line in "config file examples/config.json" "load" "permissions delay 0.2" "wait 100000"; do
  type_at_prompt "$line"
done
wait_for '[  60.0s] permissions'
sandbox_pid=$(pgrep -P "$(cat "$pidfile")")
kill -TERM "$sandbox_pid"
wait_for "[sandbox exited with 143]"
[ ! -e "$folder" ] || { echo "FAILED: SIGTERM left the server folder $folder behind"; exit 1; }
echo "The prompt answered help, a mistyped command, a whole imprint and Ctrl-C during a wait;"
echo "SIGTERM removed the server folder."

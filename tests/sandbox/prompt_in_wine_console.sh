#!/usr/bin/env bash
# The Windows prompt as a person meets it, under wine in a real terminal (a tmux pane), where
# wine gives the program a console: a line with a letter outside ASCII, typed there, reaches the
# sandbox as UTF-8 whatever the console's code page (the configuration file it writes holds the
# word's UTF-8 bytes). Exits 77 (skipped) where tmux is missing.
# Usage: prompt_in_wine_console.sh SANDBOX_EXE WINEPREFIX WORK_DIR
set -euo pipefail
sandbox=$1
prefix=$2
work=$3

if ! command -v tmux >/dev/null; then
  echo "tmux is not installed; skipping"
  exit 77
fi
# Debian puts wine's 64-bit loader off PATH.
wine=$(command -v wine64 || dpkg -L wine64 2>/dev/null | grep -m1 '/wine64$')

rm -rf "$work"
mkdir -p "$work/server"
socket=cradlebond-wine-console-$$
pane=prompt
# shellcheck source=terminal_pane.sh
source "$(dirname "$0")/terminal_pane.sh"

server="Z:${work//\//\\}\\server"
tmux_ new-session -d -s prompt -x 150 -y 40 \
  "env WINEPREFIX='$prefix' WINEDEBUG=-all LC_ALL=C.UTF-8 WINEDLLOVERRIDES='mscoree,mshtml,winedbg.exe=d' '$wine' '$sandbox' --server-dir '$server'; echo 'sandbox ended'; sleep 60"
wait_for "Type help for the commands"
wait_for "sandbox>"
tmux_ send-keys -t prompt -l 'config text "jürgen"'
tmux_ send-keys -t prompt Enter
tmux_ send-keys -t prompt -l 'quit'
tmux_ send-keys -t prompt Enter
wait_for "sandbox ended"

written=$work/server/ArkApi/Plugins/Cradlebond/config.json
if [ "$(od -An -tx1 "$written" | tr -d ' \n')" != "6ac3bc7267656e" ]; then
  echo "FAILED: the line typed at the console reached the sandbox as"
  od -An -tx1 "$written"
  exit 1
fi
echo "the console's line came through as UTF-8"

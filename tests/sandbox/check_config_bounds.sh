#!/bin/sh
# check-config on huge files that the plugin refuses at once: it must judge them without
# holding them, so that a memory limit far below the file's size never ends it.
# Usage: check_config_bounds.sh FOLDER LIMIT_KB [EMULATOR...] SANDBOX; a LIMIT_KB of 0 sets no
# limit (sanitizers and wine reserve more address space than any limit would let through).
# The files are those of huge_configs.txt beside this script.
set -u
folder=$1 limit_kb=$2
shift 2
rm -rf "$folder" && mkdir -p "$folder" || exit 1
trap 'rm -rf "$folder"' EXIT
cases=$(dirname "$0")/huge_configs.txt
[ -r "$cases" ] || { echo "cannot read $cases"; exit 1; }
failed=0
while read -r name size start; do
  case $name in '' | '#'*) continue ;; esac
  file=$folder/$name.json
  printf '%s' "$start" > "$file" && truncate -s "$size" "$file" || exit 1
  out=$(
    [ "$limit_kb" -eq 0 ] || ulimit -v "$limit_kb"
    "$@" check-config "$file" 2>&1 </dev/null
  )
  status=$?
  case $status in
    0 | 1) ;;
    *) echo "$name ($size): exit $status"; echo "$out" | head -c 2000; failed=1; continue ;;
  esac
  case $out in
    *"would not start with this file"*) ;;
    *) echo "$name ($size): no refusal in:"; echo "$out" | head -c 2000; failed=1 ;;
  esac
done < "$cases"
exit $failed

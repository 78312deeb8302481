#!/bin/sh
# check-config on huge files that the plugin refuses at once: it must judge them without
# holding them, so that a memory limit far below the file's size never ends it.
# Usage: check_config_bounds.sh FOLDER LIMIT_KB SANDBOX [EMULATOR...]; a LIMIT_KB of 0 sets no
# limit (sanitizers and wine reserve more address space than any limit would let through).
set -u
folder=$1 limit_kb=$2
shift 2
rm -rf "$folder" && mkdir -p "$folder" || exit 1
trap 'rm -rf "$folder"' EXIT
failed=0
# name, size, first bytes: sparse files, so that a gibibyte costs no disk and no time to write.
while read -r name size start; do
  file=$folder/$name.json
  printf '%s' "$start" > "$file" && truncate -s "$size" "$file" || exit 1
  out=$(
    [ "$limit_kb" -eq 0 ] || ulimit -v "$limit_kb"
    "$@" check-config "$file" 2>&1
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
done <<'CASES'
zeros_64mib 64M
zeros_1gib 1G
settings_then_zeros_1gib 1G {"General":{"AllowedGroup":"
CASES
exit $failed

#!/bin/sh
# The plugin's start and check-config on files of millions of keys and of deep nesting, under a
# memory limit far below what parsing them would take: each must refuse the file, with its
# record, and end as it always does (no std::terminate, no std::bad_alloc let through).
# Usage: memory_bounds.sh FOLDER LIMIT [EMULATOR...] SANDBOX. LIMIT is "ulimit:KB" (an
# address-space limit), "asan:MB" (AddressSanitizer's own limit on what it allocates, since it
# reserves more address space than any ulimit lets through) or "none" (wine and ThreadSanitizer
# reserve more address space too and have no such limit: the verdicts are still checked).
set -u
folder=$1 limit=$2
shift 2
rm -rf "$folder" && mkdir -p "$folder" || exit 1
trap 'rm -rf "$folder"' EXIT

keys() {  # a "General" of $1 keys beside the four settings
  awk -v n="$1" 'BEGIN { printf "{\"General\": {"; for (i = 0; i < n; i++) printf "\"k%d\": 0, ", i;
    printf "\"RequireGroupToImprint\": false, \"AllowedGroup\": \"\", \"AllowAdultImprinting\": false, \"ImprintCommand\": \"/imprint\"}}" }'
}

limited() {
  case $limit in
    ulimit:*) (ulimit -v "${limit#ulimit:}" && exec "$@") ;;
    asan:*) ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}malloc_limit_mb=${limit#asan:}:allocator_may_return_null=1" "$@" ;;
    *) "$@" ;;
  esac
}

failed=0
run_case() {  # name, the record's words, then the command that runs the sandbox
  name=$1 words=$2
  shift 2
  server=$folder/$name
  mkdir -p "$server/ArkApi/Plugins/Cradlebond" || exit 1
  cp "$folder/$name.json" "$server/ArkApi/Plugins/Cradlebond/config.json" || exit 1
  printf 'load\nexpect log error "%s"\n' "$words" > "$folder/$name.sbx"
  out=$(limited "$@" --server-dir "$server" "$folder/$name.sbx" 2>&1 </dev/null)
  status=$?
  if [ $status -ne 0 ]; then
    echo "$name: the plugin's start ended with exit $status:"; echo "$out" | head -c 2000; failed=1
  fi
  out=$(limited "$@" check-config "$folder/$name.json" 2>&1 </dev/null)
  status=$?
  case $status:$out in
    1:*"$words"*) ;;
    *) echo "$name: check-config ended with exit $status:"; echo "$out" | head -c 2000; failed=1 ;;
  esac
}

large="the file is larger than 64 KiB"
deep="the file nests arrays or objects more than 64 deep"

keys 300000 > "$folder/keys_300k.json"
keys 5000000 > "$folder/keys_5m.json"
head -c 15728640 /dev/zero | tr '\0' '[' > "$folder/brackets_15mib.json"
{ printf '{"General": {"RequireGroupToImprint": '; head -c 30000 /dev/zero | tr '\0' '['; } > "$folder/deep_small.json"

for spec in "keys_300k:$large" "keys_5m:$large" "brackets_15mib:$large" "deep_small:$deep"; do
  run_case "${spec%%:*}" "${spec#*:}" "$@"
done
exit $failed

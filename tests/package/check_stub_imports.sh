#!/usr/bin/env bash
# No program or library of the build imports a function that wine only stubs: such a stub ends
# the process when it is called, far from the cause. Lists every import that lands on one.
# Usage: check_stub_imports.sh BIN_DIR STUB_LIST
#   STUB_LIST: lines "dll name" (scripts/setup-msvc-abi writes it from wine's DLLs)
set -euo pipefail
bin=$1
stubs=$2
[ -s "$stubs" ] || { echo "no stub list at $stubs (scripts/setup-msvc-abi)"; exit 1; }

found=0
checked=0
while IFS= read -r file; do
  checked=$((checked + 1))
  while IFS= read -r import; do
    echo "FAIL ${file#"$bin"/} imports $import, which wine only stubs"
    found=$((found + 1))
  done < <(llvm-readobj --coff-imports "$file" | awk '
      $1 == "Name:" { dll = tolower($2) }
      $1 == "Symbol:" { print dll " " $2 }' | grep -xFf "$stubs" || true)
done < <(find "$bin" -type f \( -iname '*.dll' -o -iname '*.exe' \) | sort)

if [ "$checked" -eq 0 ]; then
  echo "no programs or libraries below $bin"
  exit 1
fi
if [ "$found" -ne 0 ]; then
  exit 1
fi
echo "$checked programs and libraries: no import lands on a wine stub"

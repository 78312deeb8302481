#!/usr/bin/env bash
# No program or library of the build imports a function that wine only stubs: such a stub ends
# the process when it is called, far from the cause. Lists every import that lands on one.
# Usage: check_stub_imports.sh BIN_DIR WINE_DLL_DIR
#   WINE_DLL_DIR: wine's own 64-bit DLLs, whose stubs are read from their symbols
set -euo pipefail
bin=$1
wine_dlls=$2
here=$(cd "$(dirname "$0")" && pwd)

files=()
while IFS= read -r file; do
  files+=("$file")
done < <(find "$bin" -type f \( -iname '*.dll' -o -iname '*.exe' \) | sort)
if [ ${#files[@]} -eq 0 ]; then
  echo "no programs or libraries below $bin"
  exit 1
fi

imports=$(mktemp)
stubs=$(mktemp)
trap 'rm -f "$imports" "$stubs"' EXIT
for file in "${files[@]}"; do
  llvm-readobj --coff-imports "$file" | awk -v file="${file#"$bin"/}" '
      $1 == "Name:" { dll = tolower($2) }
      $1 == "Symbol:" { print file " " dll " " $2 }'
done >"$imports"

# Only the DLLs that something imports, and only those that wine itself provides.
wine_files=()
while IFS= read -r dll; do
  [ -f "$wine_dlls/$dll" ] && wine_files+=("$wine_dlls/$dll")
done < <(awk '{ print $2 }' "$imports" | sort -u)
if [ ${#wine_files[@]} -eq 0 ]; then
  echo "no import of the build names a DLL in $wine_dlls"
  exit 1
fi
"$here/wine_stubs.py" "${wine_files[@]}" >"$stubs"

found=$(awk 'NR == FNR { stub[$0] = 1; next } ($2 " " $3) in stub {
    print "FAIL " $1 " imports " $2 " " $3 ", which wine only stubs" }' "$stubs" "$imports")
if [ -n "$found" ]; then
  echo "$found"
  exit 1
fi
echo "${#files[@]} programs and libraries, ${#wine_files[@]} of wine's DLLs: no import lands on a wine stub"

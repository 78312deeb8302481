#!/usr/bin/env bash
# The Windows packages as an owner gets them, unpacked into empty folders:
# - every program and library in them finds each library it imports in its package (the
#   for-sandbox package's in the sandbox's, where it goes) or in the system, and carries no debug
#   information;
# - the for-sandbox package is the folder plugin-for-sandbox, with both libraries and a readme
#   that says it goes beside cradlebond-sandbox.exe and not into a server; nothing in it has a
#   server's layout, and no package holds a config.json; the host's PluginInfo.json is checked
#   as built (check_plugin_info.py);
# - every text file (readmes, licence, examples, configurations) ends its lines with CR LF;
# - the sandbox package runs the demo (cleanly: no note on standard error) and check-config under
#   wine from its own folder, with nothing else on the path, and runs the demo with the
#   for-sandbox package's plugin unpacked beside it.
# Usage: check_windows_packages.sh BUILD_DIR WINE PYTHON
#   WINE: the build's wine-run, its server up
# The packages are made first, from what BUILD_DIR has built.
set -euo pipefail
build=$(cd "$1" && pwd)
wine=$2
python=$3
here=$(cd "$(dirname "$0")" && pwd)
if ! cmake --build "$build" --target package >"$build/package.log" 2>&1; then
  tail -n 40 "$build/package.log"
  exit 1
fi
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
server_zip=$build/Cradlebond-for-sandbox-$version-windows-x64.zip
sandbox_zip=$build/Cradlebond-sandbox-$version-windows-x64.zip
objdump=x86_64-w64-mingw32-objdump

failures=0
fail() {
  echo "FAIL $*"
  failures=$((failures + 1))
}

work=$build/package-check
rm -rf "$work"
mkdir -p "$work"

# unpack ZIP FOLDER: FOLDER is made new and empty first.
unpack() {
  mkdir -p "$2"
  (cd "$2" && cmake -E tar xf "$1")
}

# check_imports FOLDER HOST_DLL...: each import of each PE file below FOLDER is a file of the
# package, one of HOST_DLL, or the system's.
check_imports() {
  local folder=$1
  shift
  local provided
  provided=$(find "$folder" -type f -printf '%f\n' | tr '[:upper:]' '[:lower:]')
  local extra=" $(echo "$*" | tr '[:upper:]' '[:lower:]') "
  local file dll lower
  while IFS= read -r file; do
    while IFS= read -r dll; do
      lower=$(echo "$dll" | tr '[:upper:]' '[:lower:]')
      if grep -qxF "$lower" <<<"$provided" || [[ $extra == *" $lower "* ]]; then
        continue
      fi
      case $lower in
        kernel32.dll | msvcrt.dll | ntdll.dll | user32.dll | advapi32.dll | shell32.dll | api-ms-win-*) ;;
        *) fail "${file#"$folder"/} imports $dll: not in the package, nor the host's or the system's" ;;
      esac
    done < <("$objdump" -p "$file" | sed -n 's/^[[:space:]]*DLL Name: //p')
    if "$objdump" -h "$file" | grep -q ' \.debug_'; then
      fail "${file#"$folder"/} carries debug information"
    fi
  done < <(find "$folder" -type f \( -iname '*.dll' -o -iname '*.exe' \) | sort)
}

for zip in "$server_zip" "$sandbox_zip"; do
  [ -f "$zip" ] || fail "$zip was not built"
done
[ "$failures" -eq 0 ] || exit 1

# check_crlf FOLDER: each text file below FOLDER ends every line with CR LF.
check_crlf() {
  local file
  while IFS= read -r file; do
    if LC_ALL=C grep -qv $'\r$' "$file"; then
      fail "${file#"$work"/} has lines that end with LF alone"
    fi
  done < <(find "$1" -type f \( -iname '*.txt' -o -iname '*.json' -o -iname '*.sbx' \) | sort)
}

for_sandbox=$work/for-sandbox
unpack "$server_zip" "$for_sandbox"
plugin_folder=$for_sandbox/plugin-for-sandbox
for file in Cradlebond.dll CradlebondResident.dll README.txt LICENSE.txt; do
  [ -f "$plugin_folder/$file" ] || fail "the for-sandbox package has no plugin-for-sandbox/$file"
done
if [ -n "$(find "$for_sandbox" -mindepth 1 -maxdepth 1 ! -name plugin-for-sandbox)" ] ||
  [ -n "$(find "$for_sandbox" -iname ArkApi -o -iname PluginInfo.json)" ]; then
  fail "the for-sandbox package holds more than plugin-for-sandbox, or a server's files"
fi
for said in "for the sandbox only" "beside cradlebond-sandbox.exe" \
  "do not unpack it in a server's folder"; do
  grep -qF "$said" "$plugin_folder/README.txt" 2>/dev/null ||
    fail "the for-sandbox package's README.txt does not say \"$said\""
done
"$python" "$here/check_plugin_info.py" "$build/owner-texts/server/PluginInfo.json" "$version" ||
  fail "the server package's PluginInfo.json, as built"
check_crlf "$for_sandbox"

sandbox=$work/sandbox
unpack "$sandbox_zip" "$sandbox"
sandbox=$sandbox/Cradlebond-sandbox-$version-windows-x64
[ -f "$sandbox/cradlebond-sandbox.exe" ] || fail "the sandbox package has no cradlebond-sandbox.exe"
[ -f "$sandbox/permissions/Permissions.dll" ] ||
  fail "the sandbox package has no permissions/Permissions.dll"
for file in README.txt LICENSE.txt examples/demo.sbx examples/config.json; do
  [ -f "$sandbox/$file" ] || fail "the sandbox package has no $file"
done
if [ -n "$(find "$work" -iname config.json ! -path '*/examples/*')" ]; then
  fail "a package holds a config.json, which an update would write over an owner's"
fi
check_crlf "$sandbox"
# Unpacked where its readme says, beside the sandbox.
unpack "$server_zip" "$sandbox"
check_imports "$sandbox"

# run EXPECTED_STATUS EXPECTED_TEXT ARGUMENT...: the unpacked sandbox, from its own folder.
run() {
  local expected=$1 text=$2
  shift 2
  local status=0 output=$work/output.txt
  # To a file: wine's services may hold on to a pipe long after the program has ended.
  (cd "$sandbox" && WINEPATH= timeout 120 "$wine" cradlebond-sandbox.exe "$@" >"$output" 2>&1 \
    </dev/null) || status=$?
  if [ "$status" -ne "$expected" ] || ! grep -qF -- "$text" "$output" ||
    grep -q '^note: ' "$output"; then
    fail "cradlebond-sandbox.exe $* in the unpacked sandbox package: exit $status (expected" \
      "$expected, with \"$text\" and no note); its output:"
    sed 's/^/    /' "$output"
  else
    echo "ok   cradlebond-sandbox.exe $*"
  fi
}
run 0 "Dino Max Imprinted!" 'examples\demo.sbx'
run 0 "ImprintCommand" check-config 'examples\config.json'
run 1 "" check-config 'examples\broken-config.json'

# The for-sandbox package's plugin, unpacked as its readme says, played in the sandbox.
run 0 "To play yourself" --plugin 'plugin-for-sandbox\Cradlebond.dll' 'examples\demo.sbx'

if [ "$failures" -ne 0 ]; then
  echo "windows packages: $failures failures"
  exit 1
fi
echo "windows packages: complete, and the sandbox package runs on its own"

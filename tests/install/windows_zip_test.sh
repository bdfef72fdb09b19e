#!/usr/bin/env bash
# The Windows zip that `make package` builds from the cross build: exactly the eight programs
# and the read-me in one folder, every program needing no DLL beyond the system's and carrying
# its version resource, Mottle.exe with its icon, manifest and 1 MB stack, and a console
# program from the zip running under Wine (WINEPREFIX is the caller's).
# Usage: tests/install/windows_zip_test.sh <cross-build-dir>
set -euo pipefail
win=$(cd "$1" && pwd)
root=$(cd "$(dirname "$0")/../.." && pwd)
fail() { echo "windows_zip_test: FAIL: $*" >&2; exit 1; }

cmake --build "$win" --target package >/dev/null
zips=("$win"/packages/Mottle-*-windows.zip)
[[ ${#zips[@]} -eq 1 && -f ${zips[0]} ]] || fail "no single Windows zip in $win/packages"
work=$(mktemp -d "${TMPDIR:-/tmp}/mottle-zip.XXXXXX")
trap 'rm -rf "$work"' EXIT
(cd "$work" && cmake -E tar xf "${zips[0]}")

folder=$(basename "${zips[0]}" .zip)
expected=$(printf '%s\n' Mottle.exe README.txt ring-or-xor.exe ring-or.exe ring-xor2.exe \
  ring-xor3.exe torus-xor5-dot.exe torus-xor5-star.exe torus-xor9-star.exe)
actual=$(cd "$work" && find . -type f | sed 's#^\./##' | sort)
# shellcheck disable=SC2001 # the folder goes before every line, which no expansion does
[[ "$actual" == "$(sed "s#^#$folder/#" <<<"$expected" | sort)" ]] ||
  fail "the zip holds other files than expected:"$'\n'"$actual"

# Only DLLs that every Windows has: no compiler run time beside the programs.
# Mottle.exe reaches the imaging component through COM (OLE32); WINDOWSCODECS is a system DLL
# too, should a later build import it by name.
system_dlls='^(KERNEL32|USER32|GDI32|COMCTL32|COMDLG32|comdlg32|msvcrt|ADVAPI32|SHELL32|OLE32|ole32|WINDOWSCODECS|windowscodecs)\.dll$'
for exe in "$work/$folder"/*.exe; do
  while read -r dll; do
    [[ $dll =~ $system_dlls ]] || fail "$(basename "$exe") needs $dll"
  done < <(x86_64-w64-mingw32-objdump -p "$exe" | awk '/DLL Name:/ {print $3}')
done

# The resources, as windres reads them back out of each program into a resource script.
version=$(sed -n 's/^project(Mottle VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
[[ -n $version ]] || fail "no project version in CMakeLists.txt"
copyright="Copyright $(sed -n 's/^Copyright: //p' "$root/packaging/copyright" | head -n 1)"
licence=$(sed -n 's/^License: //p' "$root/packaging/copyright" | head -n 1)
resources() { x86_64-w64-mingw32-windres -i "$1" -O rc; }
value() { sed -n "s/^ *VALUE \"$1\", \"\(.*\)\"\$/\1/p" <<<"$2"; }
for exe in "$work/$folder"/*.exe; do
  name=$(basename "$exe")
  rc=$(resources "$exe") || fail "windres cannot read the resources of $name"
  [[ $(value FileVersion "$rc") == "$version" && $(value ProductVersion "$rc") == "$version" ]] ||
    fail "$name: file or product version is not $version"
  [[ $(value OriginalFilename "$rc") == "$name" ]] || fail "$name: wrong OriginalFilename"
  [[ $(value ProductName "$rc") == Mottle && -n $(value FileDescription "$rc") ]] ||
    fail "$name: no product name or file description"
  legal=$(value LegalCopyright "$rc")
  [[ $legal == "$copyright"* && $legal == *"$licence licence"* ]] ||
    fail "$name: LegalCopyright does not give '$copyright' and the $licence licence"
done

mottle=$work/$folder/Mottle.exe
headers=$(x86_64-w64-mingw32-objdump -p "$mottle")
grep -q 'Resource Directory \[\.rsrc\]' <<<"$headers" || fail "Mottle.exe has no resource section"
grep -Eq '^SizeOfStackReserve[[:space:]]+0*100000$' <<<"$headers" ||
  fail "Mottle.exe does not reserve a 1 MB stack: $(grep SizeOfStackReserve <<<"$headers")"
rc=$(resources "$mottle")
# Icon group 1 and the side of each of its images, 256 written as 0.
sides=$(sed -n '/^1 14 /,/^END/s/^ *"\\\([0-7]*\)\\\([0-7]*\)\\000\\000", 1, 32,.*/\1 \2/p' <<<"$rc" |
  while read -r w h; do [[ $w == "$h" ]] && echo $((8#$w == 0 ? 256 : 8#$w)); done | sort -n |
  paste -sd ' ')
[[ $sides == "16 24 32 48 256" ]] ||
  fail "Mottle.exe's icon group 1 holds the sizes '$sides', not 16 24 32 48 256"
# The manifest, resource 1 of type 24, back as the XML text it was.
manifest=$(sed -n '/^1 24 /,/^END/s/^ *"\(.*\)\\n"$/\1/p' <<<"$rc" | sed 's/""/"/g')
for want in '<dpiAware[^>]*>true</dpiAware>' 'name="Microsoft.Windows.Common-Controls" version="6\.0\.0\.0"' \
  'requestedExecutionLevel level="asInvoker"' 'supportedOS Id="\{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a\}"'; do
  grep -Eq "$want" <<<"$manifest" || fail "Mottle.exe's manifest lacks $want"
done

# Generation 0 and one more for the "a": 61 cells each, nothing else.
out=$(printf 'aq' | "$root/scripts/wine-run" "$work/$folder/ring-xor3.exe" | tr -d '\r\n')
[[ ${#out} -eq 122 && $out =~ ^[01]+$ ]] || fail "ring-xor3.exe from the zip printed: $out"
echo "windows_zip_test: ok: ${zips[0]##*/} holds the eight programs and the read-me, system DLLs" \
  "only, each program its version $version, Mottle.exe its icon, manifest and 1 MB stack"

#!/usr/bin/env bash
# The Windows zip that `make package` builds from the cross build: exactly the eight programs
# and the read-me in one folder, every program needing no DLL beyond the system's, and a
# console program from the zip running under Wine (WINEPREFIX is the caller's).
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
system_dlls='^(KERNEL32|USER32|GDI32|COMCTL32|COMDLG32|comdlg32|msvcrt|ADVAPI32|SHELL32)\.dll$'
for exe in "$work/$folder"/*.exe; do
  while read -r dll; do
    [[ $dll =~ $system_dlls ]] || fail "$(basename "$exe") needs $dll"
  done < <(x86_64-w64-mingw32-objdump -p "$exe" | awk '/DLL Name:/ {print $3}')
done

# Generation 0 and one more for the "a": 61 cells each, nothing else.
out=$(printf 'aq' | "$root/scripts/wine-run" "$work/$folder/ring-xor3.exe" | tr -d '\r\n')
[[ ${#out} -eq 122 && $out =~ ^[01]+$ ]] || fail "ring-xor3.exe from the zip printed: $out"
echo "windows_zip_test: ok: ${zips[0]##*/} holds the eight programs and the read-me, system DLLs only"

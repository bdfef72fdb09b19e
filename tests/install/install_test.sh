#!/usr/bin/env bash
# What a user installs: `cmake --install` into a fresh prefix gives exactly the expected files,
# whose desktop entry and AppStream metadata validate and name the media types of the pictures
# Mottle reads; `make package` gives a Debian package with those files under /usr, the expected
# control fields and no lintian error; and Mottle, from the prefix and from the package's files,
# starts on a private X server and ends by Esc.
#   install_test.sh BUILD_DIR   (the build must be up to date)
set -euo pipefail
build=$(cd "${1:?usage: $0 BUILD_DIR}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
tmp=$(mktemp -d "${TMPDIR:-/tmp}/mottle-install.XXXXXX")
trap 'rm -rf "$tmp"' EXIT

readonly APP_ID=io.github.mottle.Mottle
fail() { printf '[install_test] FAIL: %s\n' "$*" >&2; exit 1; }
pass() { printf '[install_test] ok: %s\n' "$*" >&2; }

# The files below the prefix, one a line, sorted.
expected_files() {
  local program size
  for program in Mottle torus-xor5-dot torus-xor9-star torus-xor5-star ring-or ring-xor3 \
    ring-xor2 ring-or-xor; do
    echo "bin/$program"
    echo "share/man/man1/$program.1.gz"
  done
  echo "share/applications/$APP_ID.desktop"
  echo share/doc/mottle/changelog.gz
  echo share/doc/mottle/copyright
  for size in 16 32 48 64 128 256; do
    echo "share/icons/hicolor/${size}x$size/apps/$APP_ID.png"
  done
  echo "share/metainfo/$APP_ID.metainfo.xml"
}

same_list() {  # what, expected file, actual file
  diff -u "$2" "$3" >"$tmp/diff" || { cat "$tmp/diff" >&2; fail "$1 differ from the expected list"; }
}

expected_files | LC_ALL=C sort >"$tmp/expected"

# cmake --install.
prefix=$tmp/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
(cd "$prefix" && find . -mindepth 1 ! -type d | sed 's|^\./||' | LC_ALL=C sort) >"$tmp/installed"
same_list "installed files" "$tmp/expected" "$tmp/installed"
for f in "$prefix"/bin/*; do [[ -x "$f" ]] || fail "$f is not executable"; done
pass "cmake --install gives exactly the $(wc -l <"$tmp/expected") expected files"

entry=$prefix/share/applications/$APP_ID.desktop
desktop-file-validate "$entry" || fail "desktop-file-validate rejects the desktop entry"
# A file manager opens the pictures Mottle reads with it, and the taskbar matches the window to
# the entry.
readonly MIME_LINE='MimeType=image/png;image/jpeg;image/gif;image/bmp;image/x-bmp;image/x-ms-bmp;'
for line in 'Exec=Mottle %f' "$MIME_LINE" 'StartupWMClass=Mottle'; do
  grep -qxF "$line" "$entry" || fail "the desktop entry lacks $line"
done
metainfo=$prefix/share/metainfo/$APP_ID.metainfo.xml
appstreamcli validate --no-net "$metainfo" >"$tmp/appstream" 2>&1 ||
  { cat "$tmp/appstream" >&2; fail "appstreamcli rejects the metainfo"; }
# The system names each kind of picture by one of the entry's types: the first bytes of a PNG, a
# JPEG, a GIF and a BMP, as the desktop's own type detection reads them.
printf '\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x01\0\0\0\x01\x08\x02\0\0\0' >"$tmp/sample.png"
printf '\xff\xd8\xff\xe0\0\x10JFIF\0\x01\x01\0\0\x01\0\x01\0\0' >"$tmp/sample.jpg"
printf 'GIF89a\x01\0\x01\0\0\0\0' >"$tmp/sample.gif"
printf 'BM\x3a\0\0\0\0\0\0\0\x36\0\0\0\x28\0\0\0\x01\0\0\0\x01\0\0\0\x01\0\x18\0' >"$tmp/sample.bmp"
for sample in "$tmp"/sample.*; do
  type=$(file --brief --mime-type "$sample")
  [[ ";${MIME_LINE#MimeType=}" == *";$type;"* ]] ||
    fail "the system names $(basename "$sample") $type, which the desktop entry does not list"
done
# The metadata says Mottle opens exactly the types the entry lists.
provided=$(sed -n 's|^ *<mediatype>\(.*\)</mediatype>$|\1;|p' "$metainfo" | tr -d '\n')
[[ $provided == "${MIME_LINE#MimeType=}" ]] ||
  fail "the metainfo provides the media types '$provided', not the desktop entry's"
# The manual page reads without a warning of the formatter, and names each entry the program
# adds to the window menu, as its table lists them (without a mnemonic's "&").
page=$prefix/share/man/man1/Mottle.1.gz
LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>"$tmp/man.err" >/dev/null ||
  fail "man cannot format $page"
[[ ! -s "$tmp/man.err" ]] || { cat "$tmp/man.err" >&2; fail "the manual page has warnings"; }
sed -n '/MAIN_WINDOW_MENU\[\] = {/,/^};/s/^ *{[A-Z_]*, "\([^"]*\)".*/\1/p' \
  "$here/../../shell/main_window_tables.h" | tr -d '&' >"$tmp/entries"
[[ -s "$tmp/entries" ]] || fail "no window-menu entries found in shell/main_window_tables.h"
while IFS= read -r menu_entry; do
  zcat "$page" | grep -qF "$menu_entry" || fail "the manual page does not name \"$menu_entry\""
done <"$tmp/entries"
icon_bytes=0
for size in 16 32 48 64 128 256; do
  icon=$prefix/share/icons/hicolor/${size}x$size/apps/$APP_ID.png
  got=$(identify -format '%wx%h %m' "$icon")
  [[ $got == "${size}x$size PNG" ]] || fail "the ${size}x$size icon is $got"
  icon_bytes=$((icon_bytes + $(stat -c %s "$icon")))
done
# Compressed, the icons take a few kilobytes; stored as raw pixels they would take 350.
((icon_bytes <= 60 * 1024)) || fail "the icons take $icon_bytes bytes, more than 60 KB"
pass "desktop-file-validate and appstreamcli validate --no-net pass; the entry and the metainfo" \
  "list the pictures' types; the manual page names the $(wc -l <"$tmp/entries") window-menu" \
  "entries; icons are PNG at their sizes, $icon_bytes bytes together"

# The Debian package.
cmake --build "$build" --target package >"$tmp/cpack.log" 2>&1 ||
  { cat "$tmp/cpack.log" >&2; fail "make package failed"; }
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
arch=$(dpkg --print-architecture)
deb=$build/packages/mottle_${version}_$arch.deb
[[ -f "$deb" ]] || fail "no package $deb"

field() { dpkg-deb --field "$deb" "$1"; }
[[ $(field Package) == mottle ]] || fail "Package is '$(field Package)'"
[[ $(field Version) == "$version" ]] || fail "Version is '$(field Version)', not $version"
[[ $(field Architecture) == "$arch" ]] || fail "Architecture is '$(field Architecture)'"
[[ $(field Section) == science && $(field Priority) == optional ]] || fail "Section or Priority"
[[ -n $(field Maintainer) ]] || fail "no Maintainer"
[[ $(dpkg-deb --info "$deb" | sed -n '/^ Description:/,$p' | wc -l) -gt 3 ]] ||
  fail "no long description"
depends=$(field Depends)
# The package names alone, without their versions.
names=" $(sed -E 's/ \([^)]*\)//g; s/,//g' <<<"$depends") "
for needed in libc6 libqt6core6 libqt6gui6 libqt6widgets6 libstdc++6 qt6-qpa-plugins; do
  [[ $names == *" $needed "* ]] || fail "Depends lacks $needed: $depends"
done
[[ " $(field Recommends | tr -d ,) " == *" qt6-wayland "* ]] ||
  fail "Recommends lacks qt6-wayland: $(field Recommends)"
pass "control fields: mottle $version $arch, Depends: $depends, Recommends: $(field Recommends)"

# Every file owned by root, programs 0755 and the rest 0644, at the same places under /usr.
dpkg-deb --contents "$deb" >"$tmp/contents"
awk '$1 !~ /^d/ {sub(/^\.\/usr\//, "", $6); print $6}' "$tmp/contents" | LC_ALL=C sort >"$tmp/packaged"
same_list "the package's files" "$tmp/expected" "$tmp/packaged"
awk '$1 !~ /^d/ && $2 != "root/root" {print "owner " $2 ": " $6}
     $1 !~ /^d/ && $6 ~ /usr\/bin\// && $1 != "-rwxr-xr-x" {print "mode " $1 ": " $6}
     $1 !~ /^d/ && $6 !~ /usr\/bin\// && $1 != "-rw-r--r--" {print "mode " $1 ": " $6}
     $1 ~ /^d/ && $1 != "drwxr-xr-x" {print "mode " $1 ": " $6}' "$tmp/contents" >"$tmp/modes"
[[ ! -s "$tmp/modes" ]] || { cat "$tmp/modes" >&2; fail "files with unexpected owners or modes"; }
pass "the package holds the same files under /usr, owned by root, with the usual modes"

lintian --allow-root "$deb" >"$tmp/lintian" 2>&1 || true
if grep -q '^E: ' "$tmp/lintian"; then
  cat "$tmp/lintian" >&2
  fail "lintian reports errors"
fi
pass "lintian: no error, $(grep -c '^W: ' "$tmp/lintian" || true) warnings"
grep '^W: ' "$tmp/lintian" | sed 's/^/    /' >&2 || true

# The programs from their installed places.
for program in torus-xor5-dot ring-or; do
  printf 'q' | "$prefix/bin/$program" >"$tmp/console.out" || fail "installed $program failed"
  [[ -s "$tmp/console.out" ]] || fail "installed $program printed nothing"
done
dpkg-deb -x "$deb" "$tmp/deb"
bash "$here/installed_start_test.sh" "$prefix/bin/Mottle" "$tmp/deb/usr/bin/Mottle"

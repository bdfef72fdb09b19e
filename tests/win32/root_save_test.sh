#!/usr/bin/env bash
# The saves whose setting only root can make outside Wine, run in the Win32 tests' program:
# root_save_test.sh PROGRAM. A full disk is a file system of 256 KiB mounted in a folder of the
# harness's own and saved to in the test run's prefix (WINEPREFIX). A folder that the user
# nobody may not write, holding a file of nobody's and one of root's, is saved to by the program
# run as nobody, in a prefix of nobody's own: Wine refuses a prefix that its user does not own.
# Each case names its folder to the program in an environment variable, as a Windows path on
# Wine's drive for the whole Unix file system. Skips (77) with its reason unless run as root.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
program=$1
readonly NOBODY=65534

if ((EUID != 0)); then
  echo "skipped: only root mounts a file system and saves as another user"
  exit 77
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/mottle-root-save.XXXXXX")
# The program and the runner are copied here, so that the user nobody reaches them wherever the
# source and build trees are.
chmod 755 "$work"
as_nobody() {
  setpriv --reuid=$NOBODY --regid=$NOBODY --clear-groups \
    env HOME="$work/home" WINEPREFIX="$work/home/prefix" "$@"
}
finish() {
  if [[ -d $work/home/prefix ]]; then
    as_nobody /usr/lib/wine/wineserver -k 2>/dev/null || true
  fi
  if mountpoint -q "$work/disk"; then umount "$work/disk"; fi
  rm -rf "$work"
}
trap finish EXIT

# Runs one case of the program, with its variable set; it must pass, not skip.
run_case() {  # case name, then the command before the program: env VARIABLE=value, ...
  local name=$1 log="$work/$1.log" status=0
  shift
  "$@" "$work/wine-run" "$work/$(basename "$program")" \
    "--gtest_filter=Win32ReplacingWrite.$name" </dev/null >"$log" 2>&1 || status=$?
  cat "$log"
  grep -q "^\[       OK \] Win32ReplacingWrite.$name " "$log" || status=1
  return $status
}

cp "$program" "$root/scripts/wine-run" "$work/"
if ! as_nobody test -x "$work/wine-run"; then
  echo "FAIL: the user nobody cannot reach $work; set TMPDIR to a folder every user may enter"
  exit 1
fi
mkdir "$work/disk" "$work/closed" "$work/home"
mapfile -t windows < <("$root/scripts/wine-run" winepath -w "$work/disk" "$work/closed" | tr -d '\r')

# The folder stays root's; nobody may read both files and write only the first.
printf old >"$work/closed/users.bmp"
printf old >"$work/closed/others.bmp"
chmod 644 "$work/closed/users.bmp" "$work/closed/others.bmp"
chown $NOBODY:$NOBODY "$work/closed/users.bmp" "$work/home"
as_nobody "$work/wine-run" wineboot -i >/dev/null 2>&1 || true
run_case AUserWhoMayNotWriteTheFolder as_nobody MOTTLE_TEST_CLOSED_FOLDER="${windows[1]}"

if ! mount -t tmpfs -o size=256k tmpfs "$work/disk" 2>"$work/mount.log"; then
  echo "skipped: a tmpfs cannot be mounted here for the full disk: $(cat "$work/mount.log")"
  exit 77
fi
run_case AFullDiskKeepsTheOldFileAndSaysWhyInTheSystemsWords \
  env MOTTLE_TEST_FULL_DISK="${windows[0]}"

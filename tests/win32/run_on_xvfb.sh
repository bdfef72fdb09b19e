#!/usr/bin/env bash
# Runs a cross-built test program under Wine on a private X server: run_on_xvfb.sh PROGRAM
# [ARGUMENTS...], in the prefix the test run made (WINEPREFIX). Wine's server keeps the display
# of the first program it served, so the prefix's server is ended before the run and after it;
# ctest runs these tests one at a time. With MOTTLE_TEST_DPI set, the display has that many dots
# per inch for this run, and the prefix's setting is put back afterwards.
source "$(dirname "$0")/../e2e/lib.sh"
# With no window manager to answer, Wine waits two seconds for one each time a managed window
# is hidden; the test program's windows are unmanaged (for this program only), which the tests
# do not notice.
"$E2E_ROOT/scripts/wine-run" reg add "HKCU\\Software\\Wine\\AppDefaults\\$(basename "$1")\\X11 Driver" \
  /v Managed /d N /f >/dev/null 2>&1
DESKTOP_KEY='HKCU\Control Panel\Desktop'
if [[ -n "${MOTTLE_TEST_DPI:-}" ]]; then
  "$E2E_ROOT/scripts/wine-run" reg add "$DESKTOP_KEY" /v LogPixels /t REG_DWORD \
    /d "$MOTTLE_TEST_DPI" /f >/dev/null 2>&1
fi
restore_dpi() {
  if [[ -n "${MOTTLE_TEST_DPI:-}" ]]; then
    end_wineserver
    "$E2E_ROOT/scripts/wine-run" reg delete "$DESKTOP_KEY" /v LogPixels /f >/dev/null 2>&1
    end_wineserver
  fi
}
end_wineserver
start_xvfb
# The pointer rests off every window, so no move reaches one by chance.
xdotool mousemove 0 0
status=0
"$E2E_ROOT/scripts/wine-run" "$@" </dev/null || status=$?
restore_dpi
exit $status

#!/usr/bin/env bash
# Runs a cross-built test program under Wine on a private X server: run_on_xvfb.sh PROGRAM
# [ARGUMENTS...]. Wine's server keeps the display its first program met, so the prefix's
# server is ended before the run and after it; ctest runs these tests one at a time.
source "$(dirname "$0")/../e2e/lib.sh"
[[ -x /usr/lib/wine/wine64 ]] || { log "SKIP: Wine is not installed"; exit $E2E_SKIP; }
[[ -n "${WINEPREFIX:-}" ]] || { log "SKIP: no WINEPREFIX (the Windows stage of the test run makes one)"; exit $E2E_SKIP; }
wine_root=$(cd "$(dirname "$0")/../.." && pwd)
end_wineserver() {
  /usr/lib/wine/wineserver -k 2>/dev/null
  /usr/lib/wine/wineserver -w 2>/dev/null
}
# With no window manager to answer, Wine waits two seconds for one each time a managed window
# is hidden; the tests' windows are unmanaged (for this program only), which they do not notice.
"$wine_root/scripts/wine-run" reg add "HKCU\\Software\\Wine\\AppDefaults\\$(basename "$1")\\X11 Driver" \
  /v Managed /d N /f >/dev/null 2>&1
end_wineserver
start_xvfb
# The pointer rests off every window, so no move reaches one by chance.
xdotool mousemove 0 0
status=0
"$wine_root/scripts/wine-run" "$@" </dev/null || status=$?
end_wineserver
exit $status

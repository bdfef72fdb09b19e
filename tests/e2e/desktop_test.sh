#!/usr/bin/env bash
# Mottle as the desktop starts it: --help and --version answer without a display, a bad option
# ends with status 2, a display that is missing or does not answer ends with one line and
# status 1, whether the check or Qt finds it; Qt's own options reach Qt; a picture named on the
# command line (a Latin-1 file name included) is shown centred once the field is white, one that
# cannot be read (an empty name too) is told and the window stays; the window's X class is the
# desktop entry's StartupWMClass, and on Wayland its app id is the desktop id.
source "$(dirname "$0")/lib.sh"

readonly APP_ID=io.github.mottle.Mottle
export LC_ALL=C.UTF-8

# Runs Mottle with no display at all; prints its status, keeps its output in $E2E_TMP/out, err.
run_bare() {
  local status=0
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$@" "$MOTTLE" "${ARGS[@]}" \
    </dev/null >"$E2E_TMP/out" 2>"$E2E_TMP/err" || status=$?
  echo "$status"
}
lines() { wc -l <"$1" | tr -d ' '; }

ARGS=(--version)
status=$(run_bare)
version=$(sed -n 's/^project(Mottle VERSION \([0-9.]*\).*/\1/p' "$E2E_ROOT/CMakeLists.txt")
[[ $status == 0 && $(cat "$E2E_TMP/out") == "Mottle $version" && ! -s "$E2E_TMP/err" ]] ||
  fail "--version without a display: status $status, '$(cat "$E2E_TMP/out" "$E2E_TMP/err")'"
ARGS=(--help)
status=$(run_bare)
[[ $status == 0 && $(head -n1 "$E2E_TMP/out") == "Usage: Mottle [--help | --version] [PICTURE]" ]] ||
  fail "--help without a display: status $status, '$(cat "$E2E_TMP/out" "$E2E_TMP/err")'"
ARGS=(--no-such-option)
status=$(run_bare)
[[ $status == 2 && ! -s "$E2E_TMP/out" && $(head -n1 "$E2E_TMP/err") == \
  "Mottle: unknown option --no-such-option" && $(sed -n 2p "$E2E_TMP/err") == Usage:* ]] ||
  fail "a bad option: status $status, '$(cat "$E2E_TMP/out" "$E2E_TMP/err")'"
pass "--version and --help answer with status 0 and no display; a bad option gives the usage on stderr and 2"

ARGS=()
status=$(run_bare)
[[ $status == 1 && $(lines "$E2E_TMP/err") == 1 && ! -s "$E2E_TMP/out" ]] ||
  fail "no display: status $status, '$(cat "$E2E_TMP/err")'"
grep -q '^Mottle: no display to open a window on; .*xvfb-run -a ' "$E2E_TMP/err" ||
  fail "no display: '$(cat "$E2E_TMP/err")'"
# Nothing listens on display 987: its socket is not there (checked, not assumed).
[[ ! -e /tmp/.X11-unix/X987 ]] || { log "SKIP: display :987 exists here"; exit $E2E_SKIP; }
status=$(run_bare DISPLAY=:987)
[[ $status == 1 && $(lines "$E2E_TMP/err") == 1 ]] ||
  fail "unreachable display: status $status, '$(cat "$E2E_TMP/err")'"
grep -q '^Mottle: cannot open the display ":987"; run it in a desktop session, or under Xvfb: xvfb-run -a ' \
  "$E2E_TMP/err" || fail "unreachable display: '$(cat "$E2E_TMP/err")'"
pass "no display, and a display that does not answer, end with one line naming it and status 1"

# Qt's own -display names the display the check asks, with no DISPLAY at all.
ARGS=(-display :987)
status=$(run_bare)
if [[ $status != 1 || $(lines "$E2E_TMP/err") != 1 ]] ||
  ! grep -q '^Mottle: cannot open the display ":987"; ' "$E2E_TMP/err"; then
  fail "-display :987: status $status, '$(cat "$E2E_TMP/err")'"
fi
# A platform list whose first entry is not X passes the check, which leaves that platform to Qt;
# when Qt falls back to an X display that does not answer, its failure ends with the same one
# line and status 1, not with Qt's abort (status 134). There is no Wayland socket to find.
ARGS=()
mkdir -p "$E2E_TMP/no-wayland" && chmod 700 "$E2E_TMP/no-wayland"
status=$(run_bare DISPLAY=:987 QT_QPA_PLATFORM="wayland;xcb" XDG_RUNTIME_DIR="$E2E_TMP/no-wayland")
if [[ $status != 1 || $(lines "$E2E_TMP/err") != 1 ]] ||
  ! grep -q '^Mottle: cannot open the display ":987"; ' "$E2E_TMP/err"; then
  fail "QT_QPA_PLATFORM='wayland;xcb': status $status, '$(cat "$E2E_TMP/err")'"
fi
pass "-display is the display checked; Qt failing after the check ends with the one line and status 1"

start_xvfb

# A picture in a file whose name is Latin-1, not UTF-8: "café.bmp" with the single byte E9.
latin1=$E2E_TMP/caf$'\xe9'.bmp
write_bmp "$latin1" 100 51 00FF00 FF0000
MOTTLE_ARGS=("$latin1")
start_mottle
picture_shown() {
  [[ $(pixel_at $((PIC_L + 136)) $((PIC_T + 123))) == 00FF00 &&
    $(pixel_at $((PIC_L + 185)) $((PIC_T + 148))) == FF0000 ]]
}
wait_until 10 "the picture named on the command line" picture_shown
wait_until 10 "the commands to be unlocked" step_enabled
[[ $(pixel_at "$PIC_L" "$PIC_T") == FFFFFF && $(pixel_at $((PIC_L + 135)) $((PIC_T + 123))) == FFFFFF ]] ||
  fail "the field around the picture is not white"
pass "Mottle caf\\xe9.bmp shows the picture centred at (136, 123) on a white field, the commands unlocked"

# The taskbar matches the window to its entry by the X class.
wm_class=$(xprop -id "$MAIN_WID" WM_CLASS | sed -n 's/.*= "\(.*\)", "\(.*\)"/\2/p')
entry_class=$(sed -n 's/^StartupWMClass=//p' "$E2E_ROOT/packaging/mottle.desktop.in")
[[ -n $wm_class && $wm_class == "$entry_class" ]] ||
  fail "WM_CLASS '$(xprop -id "$MAIN_WID" WM_CLASS)' against StartupWMClass '$entry_class'"
pass "the window's X class '$wm_class' is the desktop entry's StartupWMClass"
expect_exit_after 5 key Escape

# A picture that cannot be read: its warning, then the window as it would be without it.
warning_open() {
  local id info
  for id in $(find_windows Mottle); do
    info=$(xwininfo -id "$id" 2>/dev/null) || continue
    (($(awk '/^ *Width:/ {print $2}' <<<"$info") > 200)) && { WARN_ID=$id; return 0; }
  done
  return 1
}
warning_closed() { ! warning_open; }
MOTTLE_ARGS=("$E2E_TMP/missing.bmp")
start_mottle
wait_until 10 "the warning about the missing picture" warning_open
step_enabled && fail "the commands were unlocked while the warning was up"
focus_window "$WARN_ID"
xdotool key Return
wait_until 5 "the warning to close" warning_closed
wait_started
pid_gone "$MOTTLE_PID" && fail "Mottle ended after the warning"
pass "a picture that cannot be read is told in a warning; the window stays, white and unlocked"
expect_exit_after 5 key Escape

# An empty name is refused as a missing file is; Qt's own -stylesheet reaches Qt and paints the
# window's background.
printf 'QDialog { background-color: #00ff00; }\n' >"$E2E_TMP/green.qss"
MOTTLE_ARGS=(-stylesheet "$E2E_TMP/green.qss" "")
start_mottle
wait_until 10 "the warning about the empty name" warning_open
focus_window "$WARN_ID"
xdotool key Return
wait_until 5 "the warning to close" warning_closed
wait_started
green=$(count_colour "$(snap styled)" 0 0 "$WIN_W" "$WIN_H" 00FF00)
((green > 10000)) || fail "-stylesheet: only $green pixels of the window are green"
pass "Mottle \"\" warns as for a missing file; -stylesheet FILE styles the window ($green green pixels)"
expect_exit_after 5 key Escape

# Wayland: the window's app id is the desktop id, under a headless Weston of our own.
if ! command -v weston >/dev/null; then
  log "SKIP (Wayland part): weston is not installed"
  exit 0
fi
wl_dir=$E2E_TMP/wayland
mkdir -p "$wl_dir" && chmod 700 "$wl_dir"
XDG_RUNTIME_DIR=$wl_dir weston --backend=headless-backend.so --socket=mottle-test --idle-time=0 \
  --no-config </dev/null >"$E2E_TMP/weston.log" 2>&1 &
WESTON_PID=$!
trap 'stop_pid "$WESTON_PID"; e2e_cleanup' EXIT
wait_until 10 "Weston's socket" test -S "$wl_dir/mottle-test"
env -u DISPLAY XDG_RUNTIME_DIR="$wl_dir" WAYLAND_DISPLAY=mottle-test QT_QPA_PLATFORM=wayland \
  WAYLAND_DEBUG=1 "$MOTTLE" </dev/null >"$E2E_TMP/wayland.log" 2>&1 &
MOTTLE_PID=$!
app_id_set() { grep -q "xdg_toplevel@[0-9]*\.set_app_id(\"$APP_ID\")" "$E2E_TMP/wayland.log"; }
wait_until 20 "the window's set_app_id request" app_id_set
stop_pid "$MOTTLE_PID"
MOTTLE_PID=""
pass "on Wayland the window asks for the app id $APP_ID"

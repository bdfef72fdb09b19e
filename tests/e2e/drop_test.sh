#!/usr/bin/env bash
# Files dropped on Mottle from another program, through the X server's drag-and-drop protocol:
# a window of the tests' own (the drag source) drags picture files (a PNG, a GIF and a BMP),
# pressed and moved with xdotool over Mottle's window and let go there. A picture dropped on a pen field loads centred and
# leaves the field's text as it was; of two dropped on the picture the first loads and a
# message tells of the other; while Auto runs the drop is refused and nothing changes. Mottle.exe
# under Wine takes the same drop as the system's WM_DROPFILES, from the same Linux drag source.
# Usage: drop_test.sh MOTTLE [DRAG_SOURCE], the drag source otherwise in MOTTLE_DRAG_SOURCE.
source "$(dirname "$0")/lib.sh"

DRAG_SOURCE=${2:-${MOTTLE_DRAG_SOURCE:-}}
[[ -n "$DRAG_SOURCE" && -x "$DRAG_SOURCE" ]] ||
  { log "SKIP: no drag source (give its path, or set MOTTLE_DRAG_SOURCE)"; exit $E2E_SKIP; }

# Client positions of the controls, and the pen field R's rectangle inside its frame.
if ((E2E_WINE)); then
  readonly FILL_BTN="504 191" AUTO_BTN="504 53"
  readonly PEN_R_FIELD="513 239" PEN_R_RECT="480 227 67 14"
else
  readonly FILL_BTN="432 191" AUTO_BTN="432 53"
  readonly PEN_R_FIELD="440 239" PEN_R_RECT="411 231 57 15"
fi
readonly SOURCE_TITLE="Drag source"
# A 100 x 51 picture lands centred in the live area: its top-left pixel and its middle.
readonly CORNER_X=$((PIC_L + (PIC_W - 100) / 2)) CORNER_Y=$((PIC_T + (PIC_H - 51) / 2))
readonly MIDDLE_X=$((CORNER_X + 50)) MIDDLE_Y=$((CORNER_Y + 25))

shows_at() { [[ $(pixel_at "$1" "$2") == "$3" ]]; }
source_shown() { window_exists "$SOURCE_TITLE"; }
drag_ended() { [[ -s "$E2E_TMP/source.out" ]]; }
end_source() {
  stop_pid "${SOURCE_PID:-}"
  SOURCE_PID=""
}

# drag_files X Y FILE...: the drag source drags the files to client point (X,Y) of Mottle's
# window and lets go; DRAG_RESULT is what it says the target took. The source stays until the
# next drag, or the end, to hand over what was dropped.
drag_files() {
  local x=$1 y=$2 step
  shift 2
  end_source
  : >"$E2E_TMP/source.out"
  # On our X server, whatever platform the test run's environment asks Qt for.
  mkdir -p "$E2E_TMP/source-xdg"
  chmod 700 "$E2E_TMP/source-xdg"
  env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$E2E_TMP/source-xdg" \
    "$DRAG_SOURCE" "$@" >"$E2E_TMP/source.out" 2>"$E2E_TMP/source.log" </dev/null &
  SOURCE_PID=$!
  wait_until 10 "the drag source's window" source_shown
  # With no window manager the source's window keeps where it asked to be: the screen's corner.
  xdotool mousemove 80 40 mousedown 1
  # The drag crosses the screen in steps, as a hand would, each one reported.
  for step in 1 2 3 4 5 6; do
    sleep 0.1
    xdotool mousemove $((80 + (WIN_X + x - 80) * step / 6)) $((40 + (WIN_Y + y - 40) * step / 6))
  done
  sleep 0.3
  xdotool mouseup 1
  wait_until 10 "the drag to end" drag_ended
  DRAG_RESULT=$(cat "$E2E_TMP/source.out")
  park_pointer
}

# The program's message box: a window titled after the program, larger than a menu.
box_open() {
  local id info w h
  for id in $(find_windows Mottle); do
    info=$(xwininfo -id "$id" 2>/dev/null) || continue
    w=$(awk '/^ *Width:/ {print $2}' <<<"$info")
    h=$(awk '/^ *Height:/ {print $2}' <<<"$info")
    ((w > 200 && h > 60)) && { BOX_ID=$id; return 0; }
  done
  return 1
}
box_closed() { ! box_open; }

trap 'end_source; e2e_cleanup' EXIT

start_xvfb
start_mottle
wait_started

write_bmp "$E2E_TMP/blue.bmp" 100 51 0000FF 00FF00
write_bmp "$E2E_TMP/red.bmp" 100 51 FF0000 FFFF00
write_bmp "$E2E_TMP/second.bmp" 100 51 000000 000000
# The pictures dropped first are a PNG and a GIF, made losslessly from the first two.
convert "$E2E_TMP/blue.bmp" "$E2E_TMP/blue.png"
convert "$E2E_TMP/red.bmp" "$E2E_TMP/red.gif"

# Onto a pen field: the picture loads and the field keeps its text.
# shellcheck disable=SC2086
field_before=$(region_sig "$(snap field-before)" $PEN_R_RECT)
# shellcheck disable=SC2086
drag_files $PEN_R_FIELD "$E2E_TMP/blue.png"
[[ "$DRAG_RESULT" == copy ]] || fail "the drop on a pen field was taken as '$DRAG_RESULT', not a copy"
wait_until 5 "the dropped picture's corner to show" shows_at $CORNER_X $CORNER_Y 0000FF
wait_until 5 "the dropped picture's middle to show" shows_at $MIDDLE_X $MIDDLE_Y 00FF00
shot=$(snap dropped-on-field)
# shellcheck disable=SC2086
[[ $(region_sig "$shot" $PEN_R_RECT) == "$field_before" ]] ||
  fail "the pen field changed when a file was dropped on it (see $shot)"
box_closed || fail "a message came up for a picture that loaded"
pass "a PNG dropped on a pen field loads centred and leaves the field's text alone"

# Two files onto the picture: the first loads, and a message tells that the other did not.
drag_files $((PIC_L + 50)) $((PIC_T + 50)) "$E2E_TMP/red.gif" "$E2E_TMP/second.bmp"
[[ "$DRAG_RESULT" == copy ]] || fail "the drop on the picture was taken as '$DRAG_RESULT'"
wait_until 10 "the message about the file left" box_open
focus_window "$BOX_ID"
xdotool key Return
wait_until 5 "the message to close" box_closed
wait_until 5 "the first dropped picture to show" shows_at $CORNER_X $CORNER_Y FF0000
shows_at $MIDDLE_X $MIDDLE_Y FFFF00 || fail "the first picture is not whole"
pass "of two files dropped on the picture the first loads and the other is told as left"

# While Auto runs the window takes no drop. A uniform field stays uniform under the rule, so a
# picture placed during the run would stay in sight.
# shellcheck disable=SC2086
click_at $FILL_BTN
park_pointer
wait_until 5 "Fill to make the field uniform" picture_all 000000
# shellcheck disable=SC2086
click_at $AUTO_BTN
park_pointer
wait_until 5 "Auto to lock the commands" eval '! step_enabled'
drag_files $((PIC_L + 50)) $((PIC_T + 50)) "$E2E_TMP/blue.bmp"
sleep 0.5
box_closed || fail "a message came up for a drop during Auto"
# shellcheck disable=SC2086
click_at $AUTO_BTN
park_pointer
wait_until 10 "Auto to stop" step_enabled
[[ "$DRAG_RESULT" == ignore ]] || fail "during Auto the drop was taken as '$DRAG_RESULT'"
corner=$(pixel_at $PIC_L $PIC_T)
shot=$(snap after-auto)
(($(count_other "$shot" $PIC_L $PIC_T $PIC_W $PIC_H "$corner") == 0)) ||
  fail "the field is not uniform after a drop during Auto (see $shot)"
pass "during Auto the drop is refused and changes nothing"

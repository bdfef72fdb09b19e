#!/usr/bin/env bash
# Mottle.exe under Wine as a user meets it, on a private X server: the window and its first
# picture, Step and Auto by mouse and by Alt+S / Alt+A, painting by click and drag, zoom 6 with
# the magenta grid, a right-drag pan, a BMP typed into the system's file dialog, Alt+Space and
# the About entry, strokes and right drags whose release the window never hears, and Esc
# ending the program with status 0 and nothing of it left; then the command line: --version and
# a bad option answered on redirected output, and a picture whose path is not ASCII named as
# Explorer would name it, shown centred once the field is white.
source "$(dirname "$0")/lib.sh"

# Client positions of the controls at Wine's dialog base units.
readonly STEP_BTN="504 22" AUTO_BTN="504 53" FILL_BTN="504 191" LOAD_BTN="504 216"
readonly ZOOM_IN_BTN="522 149" ZOOM_OUT_BTN="539 149"
readonly PEN_FIELDS=("513 239" "513 260" "513 281")
readonly FILL=0080FF PEN=FFFF00 MAGENTA=FF00FF

cell_x() { echo $((PIC_L + $1 * $2 + $2 / 2)); }
cell_y() { echo $((PIC_T + $1 * $2 + $2 / 2)); }
cell_is() { [[ $(px "$1" "$(cell_x "$2" "$4")" "$(cell_y "$3" "$4")") == "$5" ]]; }
cell_now() { cell_is "$(snap cell)" "$@"; }

set_pen() {
  local i values=("$@")
  for i in 0 1 2; do
    # shellcheck disable=SC2086
    click_at ${PEN_FIELDS[$i]}
    # A Windows edit field selects with Shift+End; Ctrl+A is not one of its keys.
    key Home shift+End
    xdotool type --delay 30 "${values[$i]}"
  done
}

gen_sig() { label_sig "$GEN_LABEL"; }
gen_differs() { [[ $(gen_sig) != "$1" ]]; }
# The generation label changes, and changes again: Auto is running.
counting() {
  local a
  a=$(gen_sig)
  wait_until 5 "the generation label to count on" gen_differs "$a"
  a=$(gen_sig)
  wait_until 5 "the generation label to count on again" gen_differs "$a"
}
auto_locked_others() { ! step_enabled; }
settled() {
  local a
  a=$(gen_sig)
  sleep 0.3
  [[ $(gen_sig) == "$a" ]]
}

start_xvfb
start_mottle
((WIN_W == 560 && WIN_H == 345)) || fail "client area is ${WIN_W}x${WIN_H}, not 560x345"
if ((WIN_X + WIN_W / 2 - SCREEN_W / 2 > 1 || SCREEN_W / 2 - WIN_X - WIN_W / 2 > 1)); then
  fail "window at ($WIN_X,$WIN_Y) is not centred across the screen"
fi
wait_started
pass "\"$MAIN_TITLE\" with a 560x345 client area, centred, white after the first Reset"

# Step by mouse and by Alt+S: one generation each, the commands unlocked after it.
g0=$(gen_sig)
# shellcheck disable=SC2086
click_at $STEP_BTN
park_pointer
wait_until 5 "a click on Step to count a generation" gen_differs "$g0"
wait_until 5 "Step to be unlocked after the step" step_enabled
g1=$(gen_sig)
key alt+s
wait_until 5 "Alt+S to count a generation" gen_differs "$g1"
wait_until 5 "Step to be unlocked after Alt+S" step_enabled
pass "Step by a click and by Alt+S"

# Auto by mouse, then by Alt+A: it counts on with the other commands locked, and stops.
# shellcheck disable=SC2086
click_at $AUTO_BTN
park_pointer
counting
auto_locked_others || fail "Step is usable while Auto runs"
# shellcheck disable=SC2086
click_at $AUTO_BTN
park_pointer
wait_until 5 "the commands to be unlocked after Auto" step_enabled
wait_until 5 "the count to stop" settled
key alt+a
counting
key alt+a
wait_until 5 "the commands to be unlocked after Alt+A" step_enabled
wait_until 5 "the count to stop after Alt+A" settled
pass "Auto on and off by a click and by Alt+A"

# Fill, then painting: a click paints the cell under the pointer, a drag the cells it passes.
set_pen 0 128 255
# shellcheck disable=SC2086
click_at $FILL_BTN
park_pointer
wait_until 5 "Fill to colour the picture #$FILL" picture_all $FILL
set_pen 255 255 0
click_at "$(cell_x 30 1)" "$(cell_y 20 1)"
park_pointer
wait_until 5 "the clicked cell to take the pen colour" cell_now 30 20 1 $PEN
shot=$(snap painted)
{ cell_is "$shot" 31 20 1 $FILL && cell_is "$shot" 30 21 1 $FILL; } || fail "painting spilled over"
xdotool mousemove "$((WIN_X + $(cell_x 100 1)))" "$((WIN_Y + $(cell_y 200 1)))" mousedown 1
for x in 103 106 109; do
  sleep 0.15
  xdotool mousemove "$((WIN_X + $(cell_x $x 1)))" "$((WIN_Y + $(cell_y 200 1)))"
done
sleep 0.15
xdotool mouseup 1
park_pointer
drag_painted() {
  local f x
  f=$(snap drag-painted)
  for x in 100 103 106 109; do cell_is "$f" $x 200 1 $PEN || return 1; done
  cell_is "$f" 101 200 1 $FILL
}
wait_until 5 "the cells under a left drag to be painted" drag_painted
pass "Fill, a click and a drag paint with the pen"

# Zoom 6: five presses of "+", the cell 6 x 6 pixels, magenta lines at every sixth pixel.
for _ in 1 2 3 4 5; do
  # shellcheck disable=SC2086
  click_at $ZOOM_IN_BTN
done
park_pointer
wait_until 5 "zoom 6 to draw the painted cell 6 pixels wide" cell_now 30 20 6 $PEN
shot=$(snap zoom6)
rows=$(count_colour "$shot" $PIC_L $((PIC_T + 3)) $PIC_W 1 $MAGENTA)
cols=$(count_colour "$shot" $((PIC_L + 3)) $PIC_T 1 $PIC_H $MAGENTA)
# 380 / 6 rounded up = 64 vertical lines, 297 / 6 rounded up = 50 horizontal ones.
((rows == 64 && cols == 50)) || fail "at zoom 6 a row crosses $rows grid lines (not 64), a column $cols (not 50)"
pass "zoom 6 draws the magenta grid at every multiple of 6"

# A right drag of (60,30) pixels at zoom 6 moves the view by (10,5) cells on release.
move_to 200 150
xdotool mousedown 3
sleep 0.15
move_to 170 135
sleep 0.15
move_to 140 120
sleep 0.15
xdotool mouseup 3
park_pointer
wait_until 5 "the view to move by the drag" cell_now 20 15 6 $PEN
cell_is "$(snap panned)" 30 20 6 $FILL || fail "the painted cell is still at its old place"
pass "a right drag pans the view"

for _ in 1 2 3 4 5; do
  # shellcheck disable=SC2086
  click_at $ZOOM_OUT_BTN
done
park_pointer
wait_until 5 "zoom 1 to show the painted cell at its place" cell_now 30 20 1 $PEN

# A 100 x 51 picture typed into the file dialog lands at ((380-100)/2, (297-51)/2), upright.
bmp="$E2E_TMP/picture.bmp"
write_bmp "$bmp" 100 51 0000FF 00FF00
# shellcheck disable=SC2086
click_at $LOAD_BTN
park_pointer
wait_until 10 "the file dialog" window_exists Open
focus_window "$(find_windows Open | head -n1)"
xdotool type --delay 10 "Z:${bmp//\//\\}"
snap_screen file-dialog >/dev/null
xdotool key Return
file_dialog_closed() { ! window_exists Open; }
wait_until 10 "the file dialog to close" file_dialog_closed
bmp_shown() { [[ $(pixel_at $((PIC_L + 140)) $((PIC_T + 123))) == 0000FF ]]; }
wait_until 5 "the picture's top-left pixel at (140,123)" bmp_shown
[[ $(pixel_at $((PIC_L + 141)) $((PIC_T + 123))) == 00FF00 ]] || fail "the picture is not upright"
[[ $(pixel_at $((PIC_L + 139)) $((PIC_T + 123))) == "$FILL" ]] || fail "the picture is shifted"
pass "a BMP typed into the file dialog lands centred and upright"

# Alt+Space opens the real system menu; its About entry opens the About box; Enter closes it.
about_open() { window_exists "About Mottle"; }
about_closed() { ! window_exists "About Mottle"; }
key alt+space
sleep 0.5
snap_screen system-menu >/dev/null
# Wine puts an "About Wine" entry of its own above ours, with the same mnemonic; ours is last.
xdotool key Up Return
wait_until 5 "the About box from the system menu" about_open
snap_screen about-box >/dev/null
focus_window "$(find_windows "About Mottle" | head -n1)"
xdotool key Return
wait_until 5 "Enter to close the About box" about_closed
window_exists "$MAIN_TITLE" || fail "the main window went with the About box"
pass "Alt+Space, then the About entry, opens the About box; Enter closes it"

# A stroke or a right drag whose release goes to what came up over the window, or outside it.
check_interrupted_strokes "1 ctrl+s" "1 ctrl+g" "1 alt+space" "1 pen-field" "1 exit" \
  "3 ctrl+s" "3 ctrl+g" "3 alt+space" "3 exit"

expect_exit_after 8 key Escape
pass "Esc ends the program with status 0, no window and no process of it left"

# A windowed program has no console: --version and a bad option write to the handles it is
# started with, here files, in the system's CR LF.
version=$(sed -n 's/^project(Mottle VERSION \([0-9.]*\).*/\1/p' "$E2E_ROOT/CMakeLists.txt")
status=0
"$E2E_ROOT/scripts/wine-run" "$MOTTLE" --version </dev/null >"$E2E_TMP/version" 2>&1 || status=$?
[[ $status == 0 && $(cat "$E2E_TMP/version") == "Mottle $version"$'\r' ]] ||
  fail "Mottle.exe --version: status $status, '$(od -c "$E2E_TMP/version" | head -3)'"
status=0
"$E2E_ROOT/scripts/wine-run" "$MOTTLE" --frobnicate </dev/null >"$E2E_TMP/bad.out" \
  2>"$E2E_TMP/bad.err" || status=$?
[[ $status == 2 && $(head -n1 "$E2E_TMP/bad.err") == "Mottle: unknown option --frobnicate"$'\r' ]] ||
  fail "Mottle.exe --frobnicate: status $status, '$(cat "$E2E_TMP/bad.err")'"
pass "Mottle.exe --version prints 'Mottle $version' to a redirected output; a bad option ends with 2"

# The picture's folder and name hold letters beyond ASCII and beyond the code page (Greek).
folder="$E2E_TMP/été-ωμέγα"
mkdir -p "$folder"
write_bmp "$folder/départ.bmp" 100 51 00FF00 FF0000
MOTTLE_ARGS=("$("$E2E_ROOT/scripts/wine-run" winepath -w "$folder/départ.bmp" 2>/dev/null)")
[[ ${MOTTLE_ARGS[0]} == *'départ.bmp' ]] || fail "winepath gave '${MOTTLE_ARGS[0]}'"
start_mottle
start_picture_shown() {
  [[ $(pixel_at $((PIC_L + 140)) $((PIC_T + 123))) == 00FF00 &&
    $(pixel_at $((PIC_L + 189)) $((PIC_T + 148))) == FF0000 ]]
}
wait_until 10 "the picture named on the command line" start_picture_shown
wait_until 10 "the commands to be unlocked" step_enabled
[[ $(pixel_at $((PIC_L + 139)) $((PIC_T + 123))) == FFFFFF ]] || fail "the field around is not white"
pass "Mottle.exe ${MOTTLE_ARGS[0]} shows the picture centred at (140, 123) on a white field"
expect_exit_after 8 key Escape

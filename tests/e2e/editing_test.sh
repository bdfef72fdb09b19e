#!/usr/bin/env bash
# Editing the field as a user does: a pen colour typed into R, G, B and "&Fill", painting with
# the left button, a step, the zoom buttons with the grid from zoom 6, panning with a right
# drag (also one begun on "&Fill"), the cell read-out under the pointer, and BMPs (24-bit,
# 16-bit 5-5-5, 32-bit 10-10-10) loaded through the file dialog, plus the warning for a file
# that is not a picture; and strokes and right drags whose release the window never hears.
source "$(dirname "$0")/lib.sh"

readonly FILL_BTN="432 191" LOAD_BTN="432 216" STEP_BTN="432 22"
readonly ZOOM_IN_BTN="447 149" ZOOM_OUT_BTN="462 149"
readonly PEN_FIELDS=("440 239" "440 260" "440 281")
readonly FILL=0080FF PEN=FFFF00 MAGENTA=FF00FF

# Client position of the centre of screen cell (i,j) at zoom z (for z = 1, the pixel itself).
cell_x() { echo $((PIC_L + $1 * $2 + $2 / 2)); }
cell_y() { echo $((PIC_T + $1 * $2 + $2 / 2)); }

set_pen() {
  local i values=("$@")
  for i in 0 1 2; do
    # shellcheck disable=SC2086
    click_at ${PEN_FIELDS[$i]}
    key ctrl+a
    xdotool type --delay 30 "${values[$i]}"
  done
}

# cell_is FILE I J Z COLOUR: screen cell (i,j) at zoom z shows COLOUR.
cell_is() { [[ $(px "$1" "$(cell_x "$2" "$4")" "$(cell_y "$3" "$4")") == "$5" ]]; }

# The plus that one step makes of a single cell of colour PEN on a uniform FILL field, around
# screen cell (i,j) at zoom z.
plus_at() {
  local f=$1 i=$2 j=$3 z=$4 o dx dy
  for o in "0 0" "1 0" "-1 0" "0 1" "0 -1"; do
    read -r dx dy <<<"$o"
    cell_is "$f" $((i + dx)) $((j + dy)) "$z" $PEN || return 1
  done
  for o in "1 1" "-1 -1" "2 0" "0 2" "-2 0"; do
    read -r dx dy <<<"$o"
    cell_is "$f" $((i + dx)) $((j + dy)) "$z" $FILL || return 1
  done
}
cell_is_now() { cell_is "$(snap painted)" "$1" "$2" 1 $PEN; }
plus_now() { plus_at "$(snap "$1")" "$2" "$3" "$4"; }

coord_sig() { label_sig "$COORD_LABEL"; }
coord_differs() { [[ $(coord_sig) != "$1" ]]; }
coord_is() { [[ $(coord_sig) == "$1" ]]; }
zoom_sig() { label_sig "$ZOOM_LABEL"; }

# Magenta pixels along one pixel row or column through the picture, at an offset that lies
# inside the first row or column of cells.
grid_row_count() { count_colour "$1" $PIC_L $((PIC_T + 3)) $PIC_W 1 $MAGENTA; }
grid_col_count() { count_colour "$1" $((PIC_L + 3)) $PIC_T 1 $PIC_H $MAGENTA; }

# The four cells a slow left drag along row 200 passed over are painted, the ones between not.
drag_painted() {
  local f x
  f=$(snap drag-painted)
  for x in 100 103 106 109; do cell_is "$f" $x 200 1 $PEN || return 1; done
  cell_is "$f" 101 200 1 $FILL
}

# During a right drag the read-out carries a mark that it has not at the same cell without one.
drag_shown() { coord_differs "$plain_140"; }
zoom_back_to_1() { [[ $(zoom_sig) == "$zoom1" ]]; }

# "&Load image..." with the path typed into the file dialog's name field; NAME labels the
# screenshot of the filled-in dialog.
file_dialog_closed() { ! window_exists Open; }
open_file_dialog() {
  # shellcheck disable=SC2086
  click_at $LOAD_BTN
  park_pointer
  wait_until 10 "the file dialog" window_exists Open
  focus_window "$(find_windows Open | head -n1)"
  xdotool type --delay 10 "$1"
  snap_screen "file-dialog-$2" >/dev/null
  xdotool key Return
  wait_until 10 "the file dialog to close" file_dialog_closed
}
bmp_shown() { [[ $(pixel_at $((PIC_L + 136)) $((PIC_T + 123))) == 0000FF ]]; }

# The warning is a message box titled after the program, larger than its system menu popup.
warning_open() {
  local id
  for id in $(find_windows Mottle); do
    read_box_size "$id" && ((BOX_W > 200 && BOX_H > 60)) && { WARN_ID=$id; return 0; }
  done
  return 1
}
warning_closed() { ! warning_open; }
read_box_size() {
  local info
  info=$(xwininfo -id "$1" 2>/dev/null) || return 1
  BOX_W=$(awk '/^ *Width:/ {print $2}' <<<"$info")
  BOX_H=$(awk '/^ *Height:/ {print $2}' <<<"$info")
}

start_xvfb
start_mottle
wait_started
coord_unknown=$(coord_sig)
zoom1=$(zoom_sig)

# Fill: exactly the picture area takes the pen colour, nothing around it.
set_pen 0 128 255
# shellcheck disable=SC2086
click_at $FILL_BTN
park_pointer
wait_until 5 "Fill to colour the picture #$FILL" picture_all $FILL
shot=$(snap filled)
for p in "$((PIC_L - 1)) 100" "$((PIC_R + 1)) 100" "100 $((PIC_T - 1))" "100 $((PIC_B + 1))"; do
  # shellcheck disable=SC2086
  [[ $(px "$shot" $p) != "$FILL" ]] || fail "Fill coloured ($p), outside the picture area"
done
pass "R 0, G 128, B 255 and Fill colour the whole picture area #$FILL and nothing else"

# Painting: the fields are read at the press, so the new pen applies at once.
set_pen 255 255 0
click_at "$(cell_x 30 1)" "$(cell_y 20 1)"
park_pointer
wait_until 5 "the clicked cell to take the pen colour" cell_is_now 30 20
shot=$(snap painted)
if ! cell_is "$shot" 31 20 1 $FILL || ! cell_is "$shot" 30 21 1 $FILL; then
  fail "painting spilled over to the neighbours"
fi
pass "a left click paints the cell under the pointer #$PEN"

# A left drag paints the cells it passes; moves are spaced so that each one is reported.
xdotool mousemove "$((WIN_X + $(cell_x 100 1)))" "$((WIN_Y + $(cell_y 200 1)))" mousedown 1
for x in 103 106 109; do
  sleep 0.15
  xdotool mousemove "$((WIN_X + $(cell_x $x 1)))" "$((WIN_Y + $(cell_y 200 1)))"
done
sleep 0.15
xdotool mouseup 1
park_pointer
wait_until 5 "the cells under a left drag to be painted" drag_painted
pass "a left drag paints the cells under the pointer"

# shellcheck disable=SC2086
click_at $STEP_BTN
park_pointer
wait_until 5 "a step to turn the painted cell into a plus" plus_now stepped 30 20 1
wait_until 5 "the commands to be unlocked after the step" step_enabled
pass "a step turns the painted cell into a plus"

# The read-out names the cell under the pointer and says "(?;?)" off the picture.
move_to "$(cell_x 100 1)" "$(cell_y 100 1)"
wait_until 5 "the read-out to name a cell" coord_differs "$coord_unknown"
at_100=$(coord_sig)
snap readout-100-100 >/dev/null
move_to "$(cell_x 150 1)" "$(cell_y 120 1)"
wait_until 5 "the read-out to follow the pointer" coord_differs "$at_100"
at_150=$(coord_sig)
[[ "$at_150" != "$coord_unknown" ]] || fail "the read-out shows (?;?) over the picture"
move_to 5 5
wait_until 5 "the read-out to say (?;?) off the picture" coord_is "$coord_unknown"
move_to "$(cell_x 100 1)" "$(cell_y 100 1)"
wait_until 5 "the read-out to name the first cell again" coord_is "$at_100"
park_pointer
pass "the read-out changes with the cell under the pointer and is (?;?) off the picture"

# Zoom: three presses of "+" give zoom 4, then 5 with no grid yet, then 6 with magenta lines
# at every sixth pixel.
for _ in 1 2 3; do
  # shellcheck disable=SC2086
  click_at $ZOOM_IN_BTN
done
park_pointer
wait_until 5 "zoom 4 to draw the plus in 4x4 cells" plus_now zoom4 30 20 4
# shellcheck disable=SC2086
click_at $ZOOM_IN_BTN
park_pointer
wait_until 5 "zoom 5 to draw the plus in 5x5 cells" plus_now zoom5 30 20 5
shot=$(snap zoom5)
(($(grid_row_count "$shot") == 0)) || fail "grid lines at zoom 5"
[[ $(zoom_sig) != "$zoom1" ]] || fail "the zoom read-out still shows x1"
# shellcheck disable=SC2086
click_at $ZOOM_IN_BTN
park_pointer
wait_until 5 "zoom 6 to draw the plus in 6x6 cells" plus_now zoom6 30 20 6
shot=$(snap zoom6)
rows=$(grid_row_count "$shot")
cols=$(grid_col_count "$shot")
# 372 / 6 = 62 vertical lines (x = 0, 6, ..., 366), 297 / 6 rounded up = 50 horizontal ones.
((rows == 62 && cols == 50)) || fail "at zoom 6 a row crosses $rows grid lines (not 62), a column $cols (not 50)"
for x in 0 6 36 366; do
  [[ $(px "$shot" $((PIC_L + x)) $((PIC_T + 3))) == "$MAGENTA" ]] || fail "no grid line at x=$x"
done
[[ $(px "$shot" $((PIC_L + 3)) $((PIC_T + 294))) == "$MAGENTA" ]] || fail "no grid line at y=294"
pass "zoom 6 draws the magenta grid at every multiple of 6, zoom 5 none"

# Pan: a right drag of (60,30) pixels at zoom 6 moves the origin by (10,5) cells on release.
move_to 140 120
sleep 0.3
plain_140=$(coord_sig)
move_to 200 150
xdotool mousedown 3
sleep 0.15
move_to 170 135
sleep 0.15
move_to 140 120
wait_until 5 "the read-out to mark the drag" drag_shown
plus_at "$(snap dragging)" 30 20 6 || fail "the view moved before the right button was released"
xdotool mouseup 3
park_pointer
wait_until 5 "the view to move by the drag" plus_now panned 20 15 6
cell_is "$(snap panned)" 30 20 6 $FILL || fail "the plus is still at its old place after the pan"
pass "a right drag pans the view by drag/zoom cells when the button is released"

# A right press on "&Fill" goes to the button, which keeps the pointer until the release; the
# release over the picture still pans, from the last right press the window saw, (200,150):
# by (60,30) pixels again, to the origin (20,10). Fill itself does nothing on a right click.
# shellcheck disable=SC2086
move_to $FILL_BTN
xdotool mousedown 3
sleep 0.15
move_to 170 135
sleep 0.15
move_to 140 120
sleep 0.15
xdotool mouseup 3
park_pointer
wait_until 5 "a release in the picture to pan after a press on Fill" plus_now fill-panned 10 10 6
cell_is "$(snap fill-panned)" 20 15 6 $FILL || fail "the plus is still at (20,15) after the pan"
pass "a right press on Fill released in the picture pans from the last right press"

# Back to zoom 1, where the origin is held at (0,0).
for _ in 1 2 3 4 5; do
  # shellcheck disable=SC2086
  click_at $ZOOM_OUT_BTN
done
park_pointer
wait_until 5 "zoom 1 to show the plus at its cell again" plus_now zoom1 30 20 1
wait_until 5 "the zoom read-out to show x1 again" zoom_back_to_1

# Load image: a 100x51 picture lands at ((372-100)/2, (297-51)/2) = (136,123), upright.
write_bmp "$E2E_TMP/picture.bmp" 100 51 0000FF FF0000
open_file_dialog "$E2E_TMP/picture.bmp" bmp
wait_until 10 "the loaded picture to appear" bmp_shown
shot=$(snap loaded)
red=$(count_colour "$shot" $((PIC_L + 136)) $((PIC_T + 123)) 100 51 FF0000)
((red == 100 * 51 - 1)) || fail "the picture's block holds $red red pixels, not $((100 * 51 - 1))"
for p in "135 123" "236 123" "136 122" "136 174" "235 174" "236 173"; do
  read -r cx cy <<<"$p"
  [[ $(px "$shot" $((PIC_L + cx)) $((PIC_T + cy))) == "$FILL" ]] || fail "the picture spills to cell ($p)"
done
plus_at "$shot" 30 20 1 || fail "loading the picture changed cells outside it"
pass "a 100x51 BMP loads through the file dialog upright at (136,123), the rest unchanged"

# Pictures with channels narrower and wider than 8 bits, each over the last at the same place:
# white lands as FFFFFF and the top-left pixel, red at its top level, as FF0000.
# Both the red corner and the white beside it: the dialog just closed may still stand on the
# screen where the window has not yet repainted what it uncovered, and its list is white too.
masked_shown() {
  local shot
  shot=$(snap poll)
  [[ $(px "$shot" $((PIC_L + 136)) $((PIC_T + 123))) == FF0000 &&
    $(px "$shot" $((PIC_L + 137)) $((PIC_T + 123))) == FFFFFF ]]
}
write_masked_bmp "$E2E_TMP/rgb555.bmp" 100 51 16
write_masked_bmp "$E2E_TMP/rgb101010.bmp" 100 51 32 3FF00000 000FFC00 000003FF
for name in rgb555 rgb101010; do
  open_file_dialog "$E2E_TMP/$name.bmp" "$name"
  wait_until 10 "the $name picture to appear" masked_shown
  shot=$(snap "loaded-$name")
  white=$(count_colour "$shot" $((PIC_L + 136)) $((PIC_T + 123)) 100 51 FFFFFF)
  ((white == 100 * 51 - 1)) || fail "the $name picture shows $white white pixels, not $((100 * 51 - 1))"
  [[ $(px "$shot" $((PIC_L + 136)) $((PIC_T + 123))) == FF0000 ]] || fail "the $name picture's corner is not FF0000"
  # Back to the red picture, so the next one shows that it was loaded.
  open_file_dialog "$E2E_TMP/picture.bmp" "back-from-$name"
  wait_until 10 "the red picture to come back" bmp_shown
done
shot=$(snap back-to-red)
pass "16-bit 5-5-5 and 32-bit 10-10-10 BMPs load with white as FFFFFF and their red as FF0000"

# A file that is not a picture: a warning box, and the field stays as it was.
before=$(region_sig "$shot" $PIC_L $PIC_T $PIC_W $PIC_H)
printf 'not a picture\n' >"$E2E_TMP/broken.bmp"
open_file_dialog "$E2E_TMP/broken.bmp" broken
wait_until 10 "a warning about the unreadable file" warning_open
snap_screen warning >/dev/null
focus_window "$WARN_ID"
xdotool key Return
wait_until 5 "the warning to close" warning_closed
[[ $(region_sig "$(snap after-warning)" $PIC_L $PIC_T $PIC_W $PIC_H) == "$before" ]] ||
  fail "an unreadable file changed the picture"
pass "a file that is not a BMP gives a warning box and changes nothing"

# A stroke or a right drag whose release goes to what came up over the window, or outside it.
check_interrupted_strokes "1 ctrl+s" "1 ctrl+g" "1 alt+space" "1 pen-field" "1 exit" \
  "3 ctrl+s" "3 ctrl+g" "3 alt+space" "3 exit"

expect_exit_after 5 key Escape

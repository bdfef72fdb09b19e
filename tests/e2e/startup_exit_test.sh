#!/usr/bin/env bash
# Start-up and ending as a user meets them: the window's size, place and first picture, its
# standing as a top-level window, the system menu with its About box and Close entry, and Esc,
# each ending with status 0 and no window left.
source "$(dirname "$0")/lib.sh"

# The system menu is a popup of Mottle's own that opens at the window's top-left corner.
system_menu_open() {
  local id
  for id in $(find_windows Mottle); do
    read_geometry_of "$id" || continue
    ((GX == WIN_X && GY == WIN_Y)) && return 0
  done
  return 1
}

# Like read_geometry, but into GX, GY, GW, GH so the main window's figures stay as they are.
read_geometry_of() {
  local sx=$WIN_X sy=$WIN_Y sw=$WIN_W sh=$WIN_H
  read_geometry "$1" || return 1
  GX=$WIN_X GY=$WIN_Y GW=$WIN_W GH=$WIN_H
  WIN_X=$sx WIN_Y=$sy WIN_W=$sw WIN_H=$sh
}

about_open() { window_exists "About Mottle"; }
about_closed() { ! window_exists "About Mottle"; }

open_about() {
  key alt+space
  wait_until 5 "the system menu after Alt+Space" system_menu_open
  snap_screen system-menu >/dev/null
  xdotool key a
  wait_until 5 "the About box" about_open
}

near() { (($1 - $2 <= $3 && $2 - $1 <= $3)); }

start_xvfb
start_mottle

((WIN_W == 480 && WIN_H == 345)) || fail "client area is ${WIN_W}x${WIN_H}, not 480x345"
# Centred on the 1024x768 screen; a pixel either way is the rounding of an odd margin.
if ! near "$WIN_X" $(((SCREEN_W - WIN_W) / 2)) 1 || ! near "$WIN_Y" $(((SCREEN_H - WIN_H) / 2)) 1; then
  fail "window at ($WIN_X,$WIN_Y) is not centred on the screen"
fi
pass "window \"$MAIN_TITLE\" with a 480x345 client area, centred"

# A desktop program's main window, with a taskbar entry of its own: transient for no other
# window and not modal (taskbars leave out transient and modal windows).
[[ -z "$(transient_for "$MAIN_WID")" ]] ||
  fail "the main window is transient for window $(transient_for "$MAIN_WID")"
marked_modal "$MAIN_WID" && fail "the main window is marked modal"
pass "the main window is a top-level window, transient for none and not modal"

# The first Reset runs on a worker after the window is up, so the white may come a moment later.
wait_started
shot=$(snap started)
[[ $(px "$shot" $((PIC_L - 2)) 100) != FFFFFF && $(px "$shot" 100 $((PIC_B + 2))) != FFFFFF ]] ||
  fail "the frame around the picture area is white too"
pass "picture area white from ($PIC_L,$PIC_T) to ($PIC_R,$PIC_B) after start"

open_about
about_id=$(find_windows "About Mottle" | head -n1)
read_geometry_of "$about_id"
snap_screen about-box >/dev/null
if ! near $((GX + GW / 2)) $((WIN_X + WIN_W / 2)) 2 || ! near $((GY + GH / 2)) $((WIN_Y + WIN_H / 2)) 2
then
  fail "the About box (${GW}x${GH}+$GX+$GY) is not centred over the main window"
fi
owner=$(transient_for "$about_id")
if [[ -z "$owner" ]] || ((owner != MAIN_WID)); then
  fail "the About box is transient for '${owner:-nothing}', not the main window $MAIN_WID"
fi
marked_modal "$about_id" || fail "the About box is not marked modal"
focus_window "$about_id"
xdotool key Return
wait_until 5 "Enter to close the About box" about_closed
window_exists "$MAIN_TITLE" || fail "the main window went with the About box"
pass "Alt+Space, About Mottle... opens the About box, modal and centred over the window;"\
  "Enter closes it"

# It opens afresh every time, and Esc in it ends only the About box, not the program.
open_about
focus_window "$(find_windows "About Mottle" | head -n1)"
xdotool key Escape
wait_until 5 "Esc to close the About box" about_closed
sleep 0.5
pid_gone "$MOTTLE_PID" && fail "Esc in the About box ended the program"
window_exists "$MAIN_TITLE" || fail "the main window went with the About box"
pass "the About box opens again, and Esc closes just the About box"

close_from_system_menu() {
  key alt+space
  wait_until 5 "the system menu" system_menu_open
  xdotool key c
}
expect_exit_after 5 close_from_system_menu
pass "the system menu's Close ends the program with status 0 and no window left"

start_mottle
wait_started
expect_exit_after 5 key Escape
pass "Esc ends the program with status 0 and no window left"

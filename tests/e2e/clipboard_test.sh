#!/usr/bin/env bash
# The clipboard between Mottle and another program on the X server, xclip: a picture xclip
# offers as image/bmp and one it offers as image/png paste with Ctrl+V into the middle of the
# field pixel for pixel, and a copied file (text/uri-list) pastes as that file; text on the
# clipboard is refused with a warning and changes nothing; Ctrl+C after a step puts the whole
# field on the clipboard, which xclip reads back as image/png pixel for pixel.
source "$(dirname "$0")/lib.sh"

command -v xclip >/dev/null || { log "SKIP: xclip is not installed"; exit "$E2E_SKIP"; }

XCLIP_PID=""
trap 'stop_pid "$XCLIP_PID"; e2e_cleanup' EXIT

# Writes a 24-bit BMP of W x H pixels of ImageMagick's plasma from SEED: every pixel its own.
write_plasma_bmp() { convert -size "$2x$3" -seed "$4" plasma:fractal -type TrueColor "BMP3:$1"; }

# The fingerprint of a picture file's pixels, as region_sig gives a screenshot's.
file_sig() { convert "$1" -depth 8 rgb:- 2>/dev/null | md5sum | cut -c1-32; }

# xclip owns the clipboard, offering FILE as TYPE, until it is ended or another program takes
# the clipboard; it stays in the foreground, so it is ours to end.
clipboard_offers() { xclip -selection clipboard -t TARGETS -o 2>/dev/null | grep -qx "$1"; }
offer() {
  stop_pid "$XCLIP_PID"
  xclip -quiet -selection clipboard -t "$1" -i "$2" </dev/null >/dev/null 2>&1 &
  XCLIP_PID=$!
  wait_until 5 "xclip to offer $1" clipboard_offers "$1"
}

# A W x H picture pasted centred shows in the field's middle; its region there.
readonly SMALL_W=60 SMALL_H=40
readonly SMALL_X=$((PIC_L + (PIC_W - SMALL_W) / 2)) SMALL_Y=$((PIC_T + (PIC_H - SMALL_H) / 2))
middle_is() { [[ $(region_sig "$(snap poll)" $SMALL_X $SMALL_Y $SMALL_W $SMALL_H) == "$1" ]]; }
field_sig() { region_sig "$(snap "$1")" $PIC_L $PIC_T $PIC_W $PIC_H; }
field_is() { [[ $(field_sig poll) == "$1" ]]; }
field_is_not() { [[ $(field_sig poll) != "$1" ]]; }
no_warning() { ! window_exists Mottle; }

start_xvfb
start_mottle
wait_started

write_plasma_bmp "$E2E_TMP/first.bmp" $SMALL_W $SMALL_H 1
write_plasma_bmp "$E2E_TMP/second.bmp" $SMALL_W $SMALL_H 2
convert "$E2E_TMP/second.bmp" "$E2E_TMP/second.png" || fail "convert wrote no PNG"
write_plasma_bmp "$E2E_TMP/whole.bmp" $PIC_W $PIC_H 3
first=$(file_sig "$E2E_TMP/first.bmp")
second=$(file_sig "$E2E_TMP/second.png")
[[ $first != "$second" ]] || fail "the two pictures are alike"

offer image/bmp "$E2E_TMP/first.bmp"
key ctrl+v
wait_until 10 "the BMP from xclip to be pasted" middle_is "$first"
pass "a BMP that xclip offers as image/bmp pastes with Ctrl+V into the middle, pixel for pixel"

offer image/png "$E2E_TMP/second.png"
key ctrl+v
wait_until 10 "the PNG from xclip to be pasted" middle_is "$second"
pass "a PNG that xclip offers as image/png pastes with Ctrl+V into the middle, pixel for pixel"

printf 'file://%s\r\n' "$E2E_TMP/first.bmp" >"$E2E_TMP/uris"
offer text/uri-list "$E2E_TMP/uris"
key ctrl+v
wait_until 10 "the copied file to be pasted" middle_is "$first"
pass "a file that xclip offers as text/uri-list pastes as the file"

before=$(field_sig before-text)
offer UTF8_STRING "$E2E_TMP/uris"
key ctrl+v
wait_until 10 "the warning that text is no picture" window_exists Mottle
focus_window "$(find_windows Mottle | head -n1)"
xdotool key Return
wait_until 10 "the warning to close" no_warning
[[ $(field_sig after-text) == "$before" ]] || fail "the refused text changed the field"
pass "text on the clipboard is refused with a warning and changes nothing"

# The whole field, every cell its own colour, stepped once with "&Step": the copy is the field
# as shown.
whole=$(file_sig "$E2E_TMP/whole.bmp")
offer image/bmp "$E2E_TMP/whole.bmp"
key ctrl+v
wait_until 10 "the whole-field picture to be pasted" field_is "$whole"
stop_pid "$XCLIP_PID"
XCLIP_PID=""
click_at 432 22
park_pointer
wait_until 10 "the step" field_is_not "$whole"
wait_until 10 "the commands to be unlocked after the step" step_enabled
shown=$(field_sig shown)
key ctrl+c
wait_until 5 "Mottle to offer the field as image/png" clipboard_offers image/png
xclip -selection clipboard -t image/png -o >"$E2E_TMP/copied.png" 2>/dev/null ||
  fail "xclip could not read the copy as image/png"
[[ $(identify -format '%wx%h' "$E2E_TMP/copied.png" 2>/dev/null) == "${PIC_W}x${PIC_H}" ]] ||
  fail "the copy is $(identify -format '%wx%h' "$E2E_TMP/copied.png" 2>&1), not ${PIC_W}x${PIC_H}"
[[ $(file_sig "$E2E_TMP/copied.png") == "$shown" ]] || fail "the copy read back is not the field"
pass "Ctrl+C puts the whole field on the clipboard; xclip reads it as image/png pixel for pixel"

expect_exit_after 5 key Escape

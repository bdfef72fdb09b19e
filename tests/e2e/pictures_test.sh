#!/usr/bin/env bash
# Pictures of the common formats as a user brings them in, on either layer: a PNG (8-bit with
# opaque, half and fully transparent rows, interlaced), a 16-bit PNG, a GIF with a transparent
# index and a JPEG chosen in the real file dialog over a filled field, a picture twice the
# field's size clipped around its middle and then fitted to the field once "Fit pictures to the
# field" is checked in the window menu, where a smaller one still keeps its size. Under Wine another program (picture_peer, the second
# argument) also drops a picture on the window, puts a PNG, a DIB and a copied file on the
# clipboard for Ctrl+V, and reads Ctrl+C's DIB and PNG back. Each picture is made from a known
# table of pixels, and the field is compared cell by cell with that table through screenshots
# at zoom 1: exactly, but for the JPEG, which may differ by its own compression error. Last, the
# field is saved as PNG through the real save dialog and read back by ImageMagick.
source "$(dirname "$0")/lib.sh"

if ((E2E_WINE)); then
  readonly FILL_BTN="504 191" LOAD_BTN="504 216"
  readonly PEN_FIELDS=("513 239" "513 260" "513 281")
  PEER=${2:-}
  [[ -n "$PEER" && -f "$PEER" ]] || { log "usage: $0 path/to/Mottle.exe path/to/picture_peer.exe"; exit 2; }
else
  readonly FILL_BTN="432 191" LOAD_BTN="432 216"
  readonly PEN_FIELDS=("440 239" "440 260" "440 281")
fi
readonly FILL=0080FF
# How far a JPEG's cells may lie from its table: its compression error at quality 95 with every
# channel at full resolution.
readonly JPEG_LEVELS=6

set_pen() {
  local i values=("$@")
  for i in 0 1 2; do
    # shellcheck disable=SC2086
    click_at ${PEN_FIELDS[$i]}
    # A Windows edit field selects with Shift+End; Ctrl+A is not one of its keys.
    if ((E2E_WINE)); then key Home shift+End; else key ctrl+a; fi
    xdotool type --delay 30 "${values[$i]}"
  done
}

# The name the program is given for a file of ours: under Wine, the drive Z: that holds the root.
program_path() {
  if ((E2E_WINE)); then echo "Z:${1//\//\\}"; else echo "$1"; fi
}

# write_table_picture FILE KIND W H [SCALE]: a picture made by ImageMagick from a known table of
# W x H pixels, each drawn as SCALE x SCALE pixels, and beside it FILE.cells, the cells the
# picture gives at one pixel a cell (transparency mixed with white), and FILE.fitted, the table
# itself: the cells of the picture fitted into W x H. Both are binary PPM files. KIND is png
# (8-bit RGBA, interlaced, its rows opaque, half and fully transparent), png48 (16 bits a
# channel), gif (15 colours and a transparent index), jpeg (smooth colours at quality 95, 4:4:4)
# or bmp (24-bit). A lossless file is read back and must hold the table, so that the test never
# blames the program for what ImageMagick changed.
write_table_picture() {
  python3 - "$@" <<'EOF'
import subprocess, sys
path, kind, w, h = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
scale = int(sys.argv[5]) if len(sys.argv) > 5 else 1
GIF_COLOURS = [(0, 0, 0), (255, 0, 0), (0, 160, 0), (0, 0, 255), (255, 255, 0), (0, 255, 255),
               (255, 0, 255), (128, 64, 0), (64, 0, 128), (0, 96, 96), (200, 200, 200),
               (40, 40, 40), (255, 128, 128), (128, 255, 128), (128, 128, 255), (250, 180, 20)]
ALPHAS = [255, 255, 192, 128, 1, 0]
def pixel(x, y):
    if kind == "jpeg":
        return (40 + 170 * x // (w - 1), 40 + 170 * y // (h - 1),
                210 - 170 * (x + y) // (w + h - 2), 255)
    if kind == "gif":
        index = (x // 6 + 3 * (y // 5)) % 16
        return GIF_COLOURS[index] + ((0,) if index == 0 else (255,))
    colour = ((x * 29 + y * 7) % 256, (x * 3 + y * 41) % 256, (x * x + 5 * y) % 256)
    return colour + ((ALPHAS[y * len(ALPHAS) // h],) if kind == "png" else (255,))
def over_white(p):
    return bytes((c * p[3] + 255 * (255 - p[3]) + 127) // 255 for c in p[:3])
table = [[pixel(x, y) for x in range(w)] for y in range(h)]
rows = [b"".join(bytes(p) * scale for p in row) * scale for row in table]
subprocess.run(["convert", "-size", f"{w * scale}x{h * scale}", "-depth", "8", "rgba:-"] +
               {"png": ["-interlace", "PNG", "PNG32:" + path],
                "png48": ["-alpha", "off", "-depth", "16", "PNG48:" + path],
                "gif": ["GIF:" + path],
                "jpeg": ["-alpha", "off", "-quality", "95", "-sampling-factor", "1x1",
                         "JPEG:" + path],
                "bmp": ["-alpha", "off", "BMP3:" + path]}[kind],
               input=b"".join(rows), check=True)
def ppm(name, width, height, pixels):
    open(name, "wb").write(b"P6\n%d %d\n255\n" % (width, height) + pixels)
ppm(path + ".fitted", w, h, b"".join(over_white(p) for row in table for p in row))
cells = b"".join(over_white(p) * scale for row in table for p in row)
ppm(path + ".cells", w * scale, h * scale,
    b"".join(cells[y * w * 3 * scale:(y + 1) * w * 3 * scale] for y in range(h) for _ in range(scale)))
if kind != "jpeg":
    back = subprocess.run(["convert", path, "-depth", "8", "rgba:-"], capture_output=True,
                          check=True).stdout
    want = b"".join(rows)
    for i in range(0, len(want), 4):
        if want[i + 3] != back[i + 3] or (want[i + 3] != 0 and want[i:i + 3] != back[i:i + 3]):
            sys.exit(f"{path}: ImageMagick wrote pixel {i // 4} as {back[i:i + 4].hex()}, "
                     f"not {want[i:i + 4].hex()}")
EOF
}

# field_shows SHOT BEFORE CELLS LEVELS: the picture area of screenshot SHOT is that of
# screenshot BEFORE with the picture CELLS (a PPM) placed in its middle as the program places
# one, clipped around the picture's middle where it is larger: inside the picture every channel
# within LEVELS of the PPM, outside it every pixel as before. Prints what it found.
field_shows() {
  python3 - "$PIC_L" "$PIC_T" "$PIC_W" "$PIC_H" "$@" <<'EOF'
import subprocess, sys
left, top, fw, fh = (int(v) for v in sys.argv[1:5])
shot, before, cells, levels = sys.argv[5], sys.argv[6], sys.argv[7], int(sys.argv[8])
def area(name):
    return subprocess.run(["convert", name, "-crop", f"{fw}x{fh}+{left}+{top}", "+repage",
                           "-depth", "8", "rgb:-"], capture_output=True, check=True).stdout
data = open(cells, "rb").read()
header = data.split(b"\n", 3)
pw, ph = (int(v) for v in header[1].split())
pixels = header[3]
now, was = area(shot), area(before)
# As C++ divides: towards zero, so a picture larger than the field starts left of it.
x0, y0 = int((fw - pw) / 2), int((fh - ph) / 2)
worst, where, outside = 0, None, 0
for y in range(fh):
    for x in range(fw):
        i = 3 * (y * fw + x)
        px, py = x - x0, y - y0
        if 0 <= px < pw and 0 <= py < ph:
            j = 3 * (py * pw + px)
            d = max(abs(now[i + k] - pixels[j + k]) for k in range(3))
            if d > worst:
                worst, where = d, (x, y, now[i:i + 3].hex(), pixels[j:j + 3].hex())
        elif now[i:i + 3] != was[i:i + 3]:
            outside += 1
print(f"{pw}x{ph} at ({x0},{y0}): channels differ by at most {worst}" +
      (f" (cell {where[0]},{where[1]} is {where[2]}, not {where[3]})" if where else "") +
      f"; {outside} cells outside it changed")
sys.exit(0 if worst <= levels and outside == 0 else 1)
EOF
}

# The field once it has stopped changing (two shots 0.3 s apart agree), as a screenshot.
settled_shot() {
  local deadline=$((SECONDS + 10)) last now shot
  shot=$(snap "$1")
  last=$(region_sig "$shot" $PIC_L $PIC_T $PIC_W $PIC_H)
  while ((SECONDS < deadline)); do
    sleep 0.3
    shot=$(snap "$1")
    now=$(region_sig "$shot" $PIC_L $PIC_T $PIC_W $PIC_H)
    [[ $now == "$last" ]] && { echo "$shot"; return 0; }
    last=$now
  done
  fail "the field kept changing before $1"
}

# A message box of the program's: a window titled after it, larger than its system menu popup.
warning_shown() {
  local id info
  for id in $(find_windows Mottle); do
    info=$(xwininfo -id "$id" 2>/dev/null) || continue
    (($(awk '/^ *Width:/ {print $2}' <<<"$info") > 200)) && return 0
  done
  return 1
}

# expect_field HOW BEFORE CELLS LEVELS: after HOW, the field comes to show CELLS over BEFORE;
# a message box instead fails at once.
FIELD_REPORT=""
field_shows_now() { FIELD_REPORT=$(field_shows "$(snap "$1")" "$2" "$3" "$4"); }
expect_field() {
  local how=$1 deadline=$((SECONDS + 10)) name=${1//[^a-zA-Z0-9]/-}
  while ! field_shows_now "$name" "$2" "$3" "$4"; do
    warning_shown && fail "after $how a message box came up (screenshot $(snap_screen "$name-box"))"
    ((SECONDS < deadline)) || fail "after $how the field is not the picture: $FIELD_REPORT"
    sleep 0.2
  done
  log "$how: $FIELD_REPORT"
}

file_dialog_closed() { ! window_exists Open; }
choose_in_file_dialog() {
  # shellcheck disable=SC2086
  click_at $LOAD_BTN
  park_pointer
  wait_until 10 "the file dialog" window_exists Open
  focus_window "$(find_windows Open | head -n1)"
  xdotool type --delay 10 "$(program_path "$1")"
  snap_screen "file-dialog-$(basename "$1")" >/dev/null
  xdotool key Return
  wait_until 10 "the file dialog to close" file_dialog_closed
}

# pick FILE LEVELS: FILE chosen in the file dialog shows its table in the middle of the field.
pick() {
  local before
  before=$(settled_shot "before-$(basename "$1")")
  choose_in_file_dialog "$1"
  expect_field "choosing $(basename "$1") in the file dialog" "$before" "$1.cells" "$2"
}

start_xvfb
start_mottle
wait_started

# A filled field, so that a transparent pixel, which shows white, is told from the field.
set_pen 0 128 255
# shellcheck disable=SC2086
click_at $FILL_BTN
park_pointer
wait_until 5 "Fill to colour the picture #$FILL" picture_all $FILL

write_table_picture "$E2E_TMP/rows.png" png 90 61
write_table_picture "$E2E_TMP/deep.png" png48 50 40
write_table_picture "$E2E_TMP/palette.gif" gif 64 47
write_table_picture "$E2E_TMP/photo.jpg" jpeg 120 80
for name in rows.png deep.png palette.gif; do
  pick "$E2E_TMP/$name" 0
done
pass "an 8-bit interlaced PNG with transparency, a 16-bit PNG and a GIF with a transparent index show their tables exactly"
pick "$E2E_TMP/photo.jpg" "$JPEG_LEVELS"
pass "a JPEG shows its table within $JPEG_LEVELS levels a channel"

# Twice the field's size in 2 x 2 blocks: clipped, the middle at one pixel a cell; fitted, each
# block one cell, the field filled.
write_table_picture "$E2E_TMP/large.png" png48 "$PIC_W" "$PIC_H" 2
pick "$E2E_TMP/large.png" 0
pass "a picture twice the field's size is clipped around its middle"

# The entry is the last but one of the window menu, just above "&About Mottle..." on both
# layers (Wine puts its own "About Wine" above the program's entries).
key alt+space
sleep 0.5
snap_screen window-menu >/dev/null
xdotool key Up Up
snap_screen window-menu-fit >/dev/null
xdotool key Return
sleep 0.3
before=$(settled_shot before-fitted)
choose_in_file_dialog "$E2E_TMP/large.png"
expect_field "choosing large.png to be fitted" "$before" "$E2E_TMP/large.png.fitted" 0
pass "with \"Fit pictures to the field\" checked the same picture fills the field, one block a cell"
# A picture smaller than the field is never enlarged.
pick "$E2E_TMP/deep.png" 0
pass "with the entry checked a smaller picture still shows at one pixel a cell"

if ((E2E_WINE)); then
  peer() { "$E2E_ROOT/scripts/wine-run" "$PEER" "$@" </dev/null 2>>"$E2E_TMP/peer.log"; }

  # A drop from another program: a real WM_DROPFILES on the window.
  write_table_picture "$E2E_TMP/dropped.gif" gif 70 41
  before=$(settled_shot before-drop)
  peer drop "$MAIN_TITLE" "$(program_path "$E2E_TMP/dropped.gif")" || fail "the drop could not be made"
  expect_field "dropping dropped.gif" "$before" "$E2E_TMP/dropped.gif.cells" 0
  pass "a GIF dropped on the window by another program shows its table"

  # paste FILE FORMAT...: the file on the clipboard in those formats, then Ctrl+V.
  paste() {
    local file=$1 before
    shift
    before=$(settled_shot "before-paste-$(basename "$file")")
    peer put "$(program_path "$file")" "$@" || fail "picture_peer could not put $file on the clipboard"
    key ctrl+v
    expect_field "pasting $(basename "$file") as $*" "$before" "$file.cells" 0
  }
  write_table_picture "$E2E_TMP/pasted.png" png 80 51
  write_table_picture "$E2E_TMP/pasted.bmp" bmp 66 45
  paste "$E2E_TMP/pasted.png" PNG
  paste "$E2E_TMP/pasted.bmp" DIB
  pass "a PNG and a DIB put on the clipboard by another program paste with Ctrl+V"

  # A file copied in a file manager is a file list on the clipboard; it pastes as a drop.
  before=$(settled_shot before-paste-file)
  peer put-files "$(program_path "$E2E_TMP/photo.jpg")" || fail "picture_peer could not copy the file"
  key ctrl+v
  expect_field "pasting photo.jpg as a copied file" "$before" "$E2E_TMP/photo.jpg.cells" "$JPEG_LEVELS"
  pass "a copied JPEG file pastes with Ctrl+V"

  # Ctrl+C puts the whole field on the clipboard, one pixel a cell, as a DIB and as a PNG.
  field=$(settled_shot before-copy)
  want=$(region_sig "$field" $PIC_L $PIC_T $PIC_W $PIC_H)
  key ctrl+c
  for format in DIB PNG; do
    out="$E2E_TMP/copied-$format"
    wait_until 5 "a $format on the clipboard after Ctrl+C" peer get "$format" "$(program_path "$out")"
    size=$(identify -format %wx%h "$out" 2>/dev/null)
    [[ $size == "${PIC_W}x${PIC_H}" && $(region_sig "$out" 0 0 $PIC_W $PIC_H) == "$want" ]] ||
      fail "the copied $format (${size:-no picture}) is not the field"
  done
  pass "Ctrl+C puts the field on the clipboard as a DIB and a PNG that another program reads back"
fi

# Save image through the real save dialog, as PNG, the first type: another program's reading of
# the file (ImageMagick's) gives the field's pixels, one a cell, as 8-bit RGB without alpha.
save_dialog_closed() { ! window_exists "Save As"; }
saved="$E2E_TMP/saved.png"
field=$(settled_shot before-save)
want=$(region_sig "$field" $PIC_L $PIC_T $PIC_W $PIC_H)
key ctrl+s
wait_until 10 "the save dialog" window_exists "Save As"
focus_window "$(find_windows "Save As" | head -n1)"
if ((E2E_WINE)); then xdotool key Home shift+End; else xdotool key ctrl+a; fi
xdotool type --delay 10 "$(program_path "$saved")"
xdotool key Return
wait_until 10 "the save dialog to close" save_dialog_closed
wait_until 5 "the saved file" test -s "$saved"
format=$(identify -format '%m %wx%h %z %[channels]' "$saved" 2>/dev/null)
[[ $format == "PNG ${PIC_W}x${PIC_H} 8 srgb" ]] || fail "the saved file is '$format', not an 8-bit RGB PNG of the field"
[[ $(region_sig "$saved" 0 0 $PIC_W $PIC_H) == "$want" ]] || fail "the saved PNG is not the field"
pass "Save image writes the field as an 8-bit RGB PNG that another program reads back cell for cell"

expect_exit_after 8 key Escape

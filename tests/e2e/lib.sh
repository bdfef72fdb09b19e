# Shared helpers for the end-to-end tests: a private Xvfb, Mottle started on it, pointer and
# keyboard input through xdotool in the window's client coordinates, and pixels read back from
# screenshots. Sourcing it installs a trap that ends every process the test started.
# shellcheck shell=bash
# shellcheck disable=SC2034  # constants and figures here are for the tests that source it

set -uo pipefail

E2E_NAME=$(basename "${0%.sh}")
E2E_TMP=$(mktemp -d "${TMPDIR:-/tmp}/mottle-e2e-$E2E_NAME.XXXXXX")
E2E_FAILED=0
XVFB_PID=""
WATCHDOG_PID=""
MOTTLE_PID=""
MOTTLE_LOG=""
MAIN_WID=""
WIN_X=0
WIN_Y=0
WIN_W=0
WIN_H=0

# A Windows program (Mottle.exe) runs under Wine, in the prefix the test run made: its dialog
# takes the system's base units (7 x 13 under Wine 8), so its pixels lie elsewhere.
E2E_WINE=0
[[ "${1:-}" == *.exe ]] && E2E_WINE=1
E2E_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)

if ((E2E_WINE)); then
  readonly MAIN_TITLE="Cellular Automate - 380x297 cells"
  readonly PIC_L=14 PIC_T=13 PIC_R=393 PIC_B=309
  readonly PIC_W=380 PIC_H=297
else
  readonly MAIN_TITLE="Cellular Automate - 372x297 cells"
  # The picture area in client coordinates, inclusive; the back buffer's pixel (0,0) is at its
  # top-left corner.
  readonly PIC_L=13 PIC_T=13 PIC_R=384 PIC_B=309
  readonly PIC_W=372 PIC_H=297
fi

log() { printf '[%s] %s\n' "$E2E_NAME" "$*" >&2; }

# Ends a process we started: a polite TERM first, KILL when it does not go within a few seconds.
stop_pid() {
  local pid=$1 i
  [[ -n "$pid" ]] || return 0
  kill -0 "$pid" 2>/dev/null || { wait "$pid" 2>/dev/null; return 0; }
  kill -TERM "$pid" 2>/dev/null
  for ((i = 0; i < 50; i++)); do
    pid_gone "$pid" && break
    sleep 0.1
  done
  pid_gone "$pid" || kill -KILL "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  return 0
}

e2e_cleanup() {
  stop_pid "$WATCHDOG_PID"
  stop_pid "$MOTTLE_PID"
  ((E2E_WINE)) && end_wineserver
  stop_pid "$XVFB_PID"
  if [[ $E2E_FAILED -eq 0 && -z "${MOTTLE_E2E_KEEP:-}" ]]; then
    rm -rf "$E2E_TMP"
  else
    log "screenshots and logs kept in $E2E_TMP"
  fi
}
trap e2e_cleanup EXIT
trap 'exit 130' INT TERM HUP

fail() {
  E2E_FAILED=1
  log "FAIL: $*"
  if [[ -n "$MOTTLE_LOG" && -s "$MOTTLE_LOG" ]]; then
    log "Mottle's output:"
    sed 's/^/    /' "$MOTTLE_LOG" >&2
  fi
  [[ -n "${DISPLAY:-}" ]] && import -window root "$E2E_TMP/failure-screen.png" 2>/dev/null
  exit 1
}

pass() { log "ok: $*"; }

# True when our child has exited, whether or not it has been reaped yet: a zombie still
# answers kill -0, so the process state is read instead.
pid_gone() {
  local state
  state=$(awk '{print $3}' "/proc/$1/stat" 2>/dev/null) || return 0
  [[ -z "$state" || "$state" == Z || "$state" == X ]]
}

# wait_until SECONDS DESCRIPTION COMMAND...: polls COMMAND every 0.1 s until it succeeds;
# fails the test with DESCRIPTION when the deadline passes.
wait_until() {
  local seconds=$1 what=$2
  shift 2
  local deadline=$((SECONDS + seconds))
  while ! "$@"; do
    ((SECONDS < deadline)) || fail "timed out after ${seconds}s waiting for: $what"
    sleep 0.1
  done
}

# A machine without the X tools cannot run these tests at all: ctest reports them skipped.
readonly E2E_SKIP=77
need_tools() {
  local t
  for t in Xvfb xdotool xwininfo xprop import convert python3 md5sum od; do
    command -v "$t" >/dev/null || { log "SKIP: $t is not installed"; exit $E2E_SKIP; }
  done
}

# Starts a private X server on the first free display number; -displayfd lets the server pick
# one that no other test or session holds, and tells us which.
start_xvfb() {
  need_tools
  local fdfile="$E2E_TMP/display"
  : >"$fdfile"
  Xvfb -displayfd 3 -nolisten tcp -noreset -screen 0 1024x768x24 \
    3>"$fdfile" </dev/null >"$E2E_TMP/xvfb.log" 2>&1 &
  XVFB_PID=$!
  local deadline=$((SECONDS + 20))
  while [[ ! -s "$fdfile" ]] || ! grep -q '^[0-9]' "$fdfile"; do
    pid_gone "$XVFB_PID" && { cat "$E2E_TMP/xvfb.log" >&2; fail "Xvfb did not start"; }
    ((SECONDS < deadline)) || fail "Xvfb gave no display number"
    sleep 0.1
  done
  DISPLAY=":$(head -n1 "$fdfile" | tr -dc 0-9)"
  export DISPLAY
  start_watchdog
  wait_until 10 "X server $DISPLAY to answer" x_answers
  SCREEN_W=1024
  SCREEN_H=768
}

# Should this shell be killed outright (a runner's timeout sends SIGKILL, which no trap sees),
# the watchdog ends the X server, and Mottle goes with its display. It waits on a pipe that
# never delivers, so it has no sleep of its own to leave behind.
start_watchdog() {
  local fifo="$E2E_TMP/watchdog" parent=$$ xvfb=$XVFB_PID
  mkfifo "$fifo"
  (
    exec 9<>"$fifo"
    while kill -0 "$parent" 2>/dev/null && ! pid_gone "$parent"; do
      read -r -t 0.5 -u 9 _ || true
    done
    kill -TERM "$xvfb" 2>/dev/null
  ) </dev/null >/dev/null 2>&1 &
  WATCHDOG_PID=$!
}

x_answers() { xdotool getmouselocation >/dev/null 2>&1; }

# Wine's server keeps the display of the first program it served, so a test on an X server of
# its own starts and ends the prefix's server.
end_wineserver() {
  /usr/lib/wine/wineserver -k 2>/dev/null
  /usr/lib/wine/wineserver -w 2>/dev/null
}

need_wine() {
  [[ -x /usr/lib/wine/wine64 ]] || { log "SKIP: Wine is not installed"; exit $E2E_SKIP; }
  [[ -n "${WINEPREFIX:-}" && -d "$WINEPREFIX" ]] ||
    { log "SKIP: no WINEPREFIX (the Windows stage of the test run makes one)"; exit $E2E_SKIP; }
}

start_mottle_under_wine() {
  if [[ -z "${E2E_WINE_STARTED:-}" ]]; then
    E2E_WINE_STARTED=1
    end_wineserver
  fi
  "$E2E_ROOT/scripts/wine-run" "$MOTTLE" "${MOTTLE_ARGS[@]}" </dev/null >"$MOTTLE_LOG" 2>&1 &
  MOTTLE_PID=$!
  wait_for_main_window
}

# Starts Mottle on our X server with the xcb platform (ctest's environment asks for offscreen),
# with MOTTLE_ARGS as its arguments.
MOTTLE_ARGS=()
start_mottle() {
  MOTTLE_RUNS=$((${MOTTLE_RUNS:-0} + 1))
  MOTTLE_LOG="$E2E_TMP/mottle-$MOTTLE_RUNS.log"
  if ((E2E_WINE)); then
    start_mottle_under_wine
    return
  fi
  mkdir -p "$E2E_TMP/xdg"
  chmod 700 "$E2E_TMP/xdg"
  env -u QT_QPA_PLATFORM -u QT_SCALE_FACTOR -u QT_SCREEN_SCALE_FACTORS -u QT_FONT_DPI \
    -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$E2E_TMP/xdg" \
    "$MOTTLE" "${MOTTLE_ARGS[@]}" </dev/null >"$MOTTLE_LOG" 2>&1 &
  MOTTLE_PID=$!
  wait_for_main_window
}

# Ids of the mapped top-level windows whose title is exactly $1 (one a line). With no window
# manager they are the root's children; xwininfo is asked rather than xdotool search, which
# misses Qt's popup menus and message boxes.
find_windows() {
  local line id
  local re='^ +(0x[0-9a-f]+) "(.*)": '
  while IFS= read -r line; do
    [[ $line =~ $re ]] || continue
    [[ "${BASH_REMATCH[2]}" == "$1" ]] || continue
    id=${BASH_REMATCH[1]}
    xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable' && echo "$id"
  done < <(xwininfo -root -children 2>/dev/null)
}

window_exists() { [[ -n "$(find_windows "$1")" ]]; }

# The window that window $1 is transient for, as a hex id, or nothing when it is transient for
# none.
transient_for() {
  xprop -id "$1" WM_TRANSIENT_FOR 2>/dev/null | awk '/^WM_TRANSIENT_FOR\(WINDOW\)/ {print $NF}'
}

# True when window $1 asked the window manager to treat it as modal.
marked_modal() { xprop -id "$1" _NET_WM_STATE 2>/dev/null | grep -q '_NET_WM_STATE_MODAL'; }

# Reads the root position and size of window $1 into WIN_X, WIN_Y, WIN_W, WIN_H. With no
# window manager there is no frame: the X window is the client area.
read_geometry() {
  local info
  info=$(xwininfo -id "$1" 2>/dev/null) || return 1
  WIN_X=$(awk '/Absolute upper-left X:/ {print $4}' <<<"$info")
  WIN_Y=$(awk '/Absolute upper-left Y:/ {print $4}' <<<"$info")
  WIN_W=$(awk '/^ *Width:/ {print $2}' <<<"$info")
  WIN_H=$(awk '/^ *Height:/ {print $2}' <<<"$info")
}

wait_for_main_window() {
  local deadline=$((SECONDS + 30))
  MAIN_WID=""
  while [[ -z "$MAIN_WID" ]]; do
    pid_gone "$MOTTLE_PID" && fail "Mottle exited before showing its window"
    ((SECONDS < deadline)) || fail "the main window did not appear"
    MAIN_WID=$(find_windows "$MAIN_TITLE" | head -n1)
    [[ -n "$MAIN_WID" ]] || sleep 0.1
  done
  read_geometry "$MAIN_WID" || fail "cannot read the main window's geometry"
  focus_window "$MAIN_WID"
}

# xdotool prints decimal ids, xwininfo hex ones; arithmetic compares both.
has_focus() {
  local f
  f=$(xdotool getwindowfocus 2>/dev/null) || return 1
  [[ $f =~ ^[0-9]+$ ]] && ((f == $1))
}

# Without a window manager nobody hands the keyboard focus back after a dialog closes, so
# the tests give it to the window they type into.
focus_window() {
  has_focus "$1" && return 0
  xdotool windowfocus "$1" 2>/dev/null
  wait_until 5 "keyboard focus on window $1" has_focus "$1"
}

key() {
  focus_window "$MAIN_WID"
  xdotool key "$@"
}

# Pointer input at client coordinates of the main window.
move_to() { xdotool mousemove $((WIN_X + $1)) $((WIN_Y + $2)); }
click_at() { xdotool mousemove $((WIN_X + $1)) $((WIN_Y + $2)) click 1; }
# Moves the pointer off the window, so that nothing under it changes while we look.
park_pointer() { xdotool mousemove $((SCREEN_W - 2)) $((SCREEN_H - 2)); }

# Screenshot of the main window's client area; prints the file name. Taken from the root
# window so that anything lying over the window is in the picture, as a user would see it.
snap() {
  local f="$E2E_TMP/$1.png"
  import -window root -crop "${WIN_W}x${WIN_H}+${WIN_X}+${WIN_Y}" +repage "$f" 2>/dev/null ||
    fail "screenshot $1 failed"
  echo "$f"
}

snap_screen() {
  local f="$E2E_TMP/$1.png"
  import -window root "$f" 2>/dev/null || fail "screenshot $1 failed"
  echo "$f"
}

# Colour of pixel (x,y) of a screenshot as RRGGBB.
px() { convert "$1" -format "%[hex:p{$2,$3}]" info: 2>/dev/null | cut -c1-6; }

# Colour at client coordinates, straight from the screen.
pixel_at() {
  import -window root -crop "1x1+$((WIN_X + $1))+$((WIN_Y + $2))" +repage -depth 8 rgb:- 2>/dev/null |
    od -An -tx1 | tr -d ' \n' | tr a-f A-F
}

# Fingerprint of a rectangle of a screenshot: FILE X Y W H.
region_sig() {
  convert "$1" -crop "${4}x${5}+${2}+${3}" +repage -depth 8 rgb:- 2>/dev/null | md5sum | cut -c1-32
}

# Number of pixels of colour RRGGBB in a rectangle of a screenshot: FILE X Y W H RRGGBB.
count_colour() {
  convert "$1" -crop "${4}x${5}+${2}+${3}" +repage -depth 8 txt:- 2>/dev/null |
    grep -ci " #$6 " || true
}

# Number of pixels in a rectangle that are NOT of colour RRGGBB.
count_other() {
  local total=$(($4 * $5)) same
  same=$(count_colour "$@")
  echo $((total - same))
}

# The visible label texts are compared through pixels. Client rectangles: x y w h.
if ((E2E_WINE)); then
  readonly GEN_LABEL="44 320 408 13"
  readonly COORD_LABEL="460 164 88 13"
  readonly ZOOM_LABEL="460 140 40 13"
else
  readonly GEN_LABEL="38 320 350 13"
  readonly COORD_LABEL="395 164 75 13"
  readonly ZOOM_LABEL="395 140 35 13"
fi

label_sig() {
  local f
  f=$(snap "label-$RANDOM")
  # shellcheck disable=SC2086
  region_sig "$f" $1
  rm -f "$f"
}

# Buttons, client rectangles x y w h.
if ((E2E_WINE)); then
  readonly STEP_RECT="460 11 88 23" AUTO_RECT="460 41 88 24"
else
  readonly STEP_RECT="395 11 75 23" AUTO_RECT="395 41 75 24"
fi

# A button is enabled when its caption is drawn dark; a disabled caption is light grey. Only
# the inside is looked at, where the caption is and the frame is not.
button_enabled() {
  local f=${1:-} x y w h dark
  read -r x y w h <<<"$2"
  [[ -n "$f" ]] || f=$(snap button)
  dark=$(convert "$f" -crop "$((w - 8))x$((h - 8))+$((x + 4))+$((y + 4))" +repage -colorspace gray \
    -format '%[fx:minima*255 < 96]' info: 2>/dev/null)
  [[ "$dark" == 1 ]]
}
step_enabled() { button_enabled "" "$STEP_RECT"; }
auto_enabled() { button_enabled "" "$AUTO_RECT"; }

# The start-up Reset is done: the picture is white and the commands are unlocked again.
wait_started() {
  wait_until 10 "the picture area to turn white" picture_all FFFFFF
  wait_until 10 "the commands to be unlocked after the first Reset" step_enabled
  wait_until 5 "Auto to be unlocked after the first Reset" auto_enabled
}

picture_all() { [[ $(count_other "$(snap poll)" $PIC_L $PIC_T $PIC_W $PIC_H "$1") -eq 0 ]]; }

ms_since() { awk -v a="$1" -v b="$EPOCHREALTIME" 'BEGIN {printf "%d", (b - a) * 1000}'; }

# Runs COMMAND... (the user's way of ending Mottle) and checks that the program is gone
# within SECONDS of it, with exit status 0, no complaint on its output and no window left.
expect_exit_after() {
  local seconds=$1
  shift
  expect_exit_within_ms $((seconds * 1000)) "$@"
}

# The same with the bound in milliseconds.
expect_exit_within_ms() {
  local deadline_ms=$1
  shift
  local start=$EPOCHREALTIME
  "$@"
  while ! pid_gone "$MOTTLE_PID"; do
    ((EXIT_MS = $(ms_since "$start"), EXIT_MS <= deadline_ms)) ||
      fail "Mottle still running ${deadline_ms} ms after: $*"
    sleep 0.01
  done
  EXIT_MS=$(ms_since "$start")
  local status=0
  wait "$MOTTLE_PID" || status=$?
  MOTTLE_PID=""
  ((status == 0)) || fail "Mottle ended with status $status after: $*"
  # Qt's words for a thread or object misused at shutdown, and the C++ run time's for a crash.
  if grep -Eq 'QThread|another thread|QObject::|QPainter::|terminate called|Segmentation|Abort|ASSERT' \
    "$MOTTLE_LOG"; then
    fail "Mottle complained while running or ending"
  fi
  wait_until 5 "every window of Mottle to be gone" no_windows_left
  [[ -z "$(mottle_children)" ]] || fail "a Mottle process is still running: $(mottle_children)"
}

# With no window manager and no other client, the root has no children once Mottle is gone.
# Under Wine the prefix's own helpers keep windows of theirs; none of Mottle's may be left.
no_windows_left() {
  if ((E2E_WINE)); then
    ! xwininfo -root -children 2>/dev/null | grep -qi '"mottle.exe"'
  else
    ! xwininfo -root -children 2>/dev/null | grep -qE '^ +0x[0-9a-f]+ '
  fi
}

# Mottle processes this test started that are still there, reaped or not; under Wine, those
# of this test's prefix.
mottle_children() {
  if ((E2E_WINE)); then
    local stat pid
    for stat in /proc/[0-9]*/stat; do
      grep -q '^[0-9]* (Mottle.exe) ' "$stat" 2>/dev/null || continue
      pid=${stat#/proc/}
      pid=${pid%/stat}
      tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX" &&
        echo "$pid"
    done
    return 0
  fi
  awk -v parent=$$ '$4 == parent && $2 == "(Mottle)" {print $1}' /proc/[0-9]*/stat 2>/dev/null
}

# A 24-bit bottom-up BMP: FILE W H, then a colour for the top-left pixel and one for the rest
# (RRGGBB each). Written by hand so the test controls every byte of the format.
write_bmp() {
  python3 - "$@" <<'EOF'
import struct, sys
path, w, h, corner, rest = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4], sys.argv[5]
def bgr(c): return bytes([int(c[4:6], 16), int(c[2:4], 16), int(c[0:2], 16)])
stride = (w * 3 + 3) & ~3
rows = []
for y in range(h - 1, -1, -1):
    row = b"".join(bgr(corner) if (x, y) == (0, 0) else bgr(rest) for x in range(w))
    rows.append(row + b"\0" * (stride - w * 3))
pixels = b"".join(rows)
header = struct.pack("<2sIHHI", b"BM", 54 + len(pixels), 0, 0, 54)
info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
open(path, "wb").write(header + info + pixels)
EOF
}

# A bottom-up BMP whose pixels are packed through colour masks: FILE W H BITS (16 or 32), then
# the red, green and blue masks in hex, written as bit fields after the header; with no masks,
# a 16-bit picture in the uncompressed 5-5-5 layout. The top-left pixel is red at its top
# level, the rest white: every channel at its top level.
write_masked_bmp() {
  python3 - "$@" <<'EOF'
import struct, sys
path, w, h, bits = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])
masks = [int(m, 16) for m in sys.argv[5:8]] or [0x7C00, 0x03E0, 0x001F]
white = masks[0] | masks[1] | masks[2]
stride = (w * bits // 8 + 3) & ~3
fmt = "<H" if bits == 16 else "<I"
rows = []
for y in range(h - 1, -1, -1):
    row = b"".join(struct.pack(fmt, masks[0] if (x, y) == (0, 0) else white) for x in range(w))
    rows.append(row + b"\0" * (stride - len(row)))
pixels = b"".join(rows)
tables = struct.pack("<III", *masks) if len(sys.argv) > 5 else b""
offset = 54 + len(tables)
header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, bits, 3 if tables else 0, len(pixels), 2835,
                   2835, 0, 0)
open(path, "wb").write(header + info + tables + pixels)
EOF
}

MOTTLE=${1:-}
[[ -n "$MOTTLE" && -x "$MOTTLE" ]] || { log "usage: $0 path/to/Mottle"; exit 2; }
((E2E_WINE)) && need_wine

# The ids of the mapped top-level windows, one a line.
shown_windows() {
  local id
  for id in $(xwininfo -root -children 2>/dev/null | awk '$1 ~ /^0x/ {print $1}'); do
    xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable' && echo "$id"
  done
}
more_windows_than() { (($(shown_windows | wc -l) > $1)); }
no_more_windows_than() { (($(shown_windows | wc -l) <= $1)); }

# interrupt_stroke BUTTON HOW: a press of BUTTON (1 left, 3 right) over the picture whose
# release the window never hears. HOW is a key that brings something up over the window while
# the button is held (ctrl+s the save dialog, ctrl+g the Go-to dialog, alt+space the window
# menu), "pen-field" for the message about a bad R field that the press itself brings up, each
# released while it is up and then closed (a dialog with Esc, the menu with a click outside the
# window, since Wine stays in the menu's mode after Esc); or "exit", a quick move out of the
# window and the release outside it. The calling script's set_pen types into the pen fields.
interrupt_stroke() {
  local button=$1 how=$2 x=$((PIC_L + 60)) y=$((PIC_T + 60)) before id
  [[ $how == pen-field ]] && set_pen abc 255 0
  focus_window "$MAIN_WID"
  before=$(shown_windows | wc -l)
  move_to "$x" "$y"
  xdotool mousedown "$button"
  if [[ $how == exit ]]; then
    xdotool mousemove $((WIN_X + WIN_W + 40)) $((WIN_Y + y)) mouseup "$button"
    return
  fi
  if [[ $how != pen-field ]]; then
    sleep 0.15
    move_to $((x + 6)) "$y"
    sleep 0.15
    xdotool key "$how"
  fi
  wait_until 10 "something over the window after $how" more_windows_than "$before"
  xdotool mouseup "$button"
  sleep 0.3
  snap_screen "interrupted-$button-$how" >/dev/null
  if [[ $how == alt+space ]]; then
    xdotool mousemove $((WIN_X + WIN_W + 40)) $((WIN_Y + y)) click 1
  else
    for id in $(shown_windows); do
      [[ $((id)) == $((MAIN_WID)) ]] || xdotool windowfocus "$id" 2>/dev/null || true
    done
    sleep 0.2
    xdotool key Escape
  fi
  wait_until 10 "what $how brought up to close" no_more_windows_than "$before"
  [[ $how == pen-field ]] && set_pen 255 255 0
}

# The picture's signature once it has stopped changing: what closed over it (Wine's window menu
# covers a part of it) may be painted again a while later on a loaded machine, and that repaint
# is no stroke. Two shots 0.3 s apart must agree, within 10 s.
settled_picture_sig() {
  local deadline=$((SECONDS + 10)) last now
  last=$(region_sig "$(snap "$1")" $PIC_L $PIC_T $PIC_W $PIC_H)
  while ((SECONDS < deadline)); do
    sleep 0.3
    now=$(region_sig "$(snap "$1")" $PIC_L $PIC_T $PIC_W $PIC_H)
    [[ $now == "$last" ]] && { echo "$now"; return 0; }
    last=$now
  done
  fail "the picture kept changing after $1"
}

# check_interrupted_strokes "BUTTON HOW"...: after each interruption (interrupt_stroke) the
# pointer moves over cells of the picture that no earlier case passed, with no button held, and
# the picture and the cell read-out stay as they are without a button: the pen is up and the
# drag's mark is gone. The read-out at each case's last cell is taken first, before any stroke.
check_interrupted_strokes() {
  local k button how before x y plain=()
  for ((k = 1; k <= $#; k++)); do
    move_to $((PIC_L + 112 + 20 * k)) $((PIC_T + 150 + 5 * k))
    sleep 0.3
    plain[k]=$(label_sig "$COORD_LABEL")
  done
  park_pointer
  for ((k = 1; k <= $#; k++)); do
    read -r button how <<<"${!k}"
    interrupt_stroke "$button" "$how"
    park_pointer
    before=$(settled_picture_sig "before-moves-$k")
    for x in 100 106 112; do
      move_to $((PIC_L + x + 20 * k)) $((PIC_T + 150 + 5 * k))
      sleep 0.15
    done
    sleep 0.3
    y=$(region_sig "$(snap "after-moves-$k")" $PIC_L $PIC_T $PIC_W $PIC_H)
    [[ $y == "$before" ]] ||
      fail "after button $button was let go during $how, moves with no button held painted"
    [[ $(label_sig "$COORD_LABEL") == "${plain[k]}" ]] ||
      fail "after button $button was let go during $how, the read-out still marks a drag"
    park_pointer
    pass "button $button let go during $how: the moves after it paint nothing and mark no drag"
  done
}

#!/usr/bin/env bash
# "&Step" and "&Auto" driven by the mouse and by their Alt mnemonics: one step turns a painted
# dot into a plus, a second into the dot with four cells two away; Auto keeps the generation
# counting and the field changing until it is switched off, and then Step works again.
source "$(dirname "$0")/lib.sh"

readonly STEP_BTN="432 22" AUTO_BTN="432 53"
# The dot, in client coordinates; at zoom 1 one cell is one pixel.
readonly DOT_X=$((PIC_L + 60)) DOT_Y=$((PIC_T + 45))

gen_sig() { label_sig "$GEN_LABEL"; }
gen_differs() { [[ $(gen_sig) != "$1" ]]; }
pic_sig() { region_sig "$(snap picture)" $PIC_L $PIC_T $PIC_W $PIC_H; }

# shows NAME ON OFF: the cells at the offsets ON (x,y pairs around the dot) are black and those
# at OFF white. Offsets cover the dot's neighbourhood out to two cells.
shows() {
  local f o
  f=$(snap "$1")
  for o in $2; do [[ $(px "$f" $((DOT_X + ${o%,*})) $((DOT_Y + ${o#*,}))) == 000000 ]] || return 1; done
  for o in $3; do [[ $(px "$f" $((DOT_X + ${o%,*})) $((DOT_Y + ${o#*,}))) == FFFFFF ]] || return 1; done
}
readonly DOT_ON="0,0" DOT_OFF="1,0 -1,0 0,1 0,-1 1,1 2,0"
readonly PLUS_ON="0,0 1,0 -1,0 0,1 0,-1" PLUS_OFF="1,1 -1,-1 1,-1 -1,1 2,0 0,2 -2,0 0,-2"
readonly RING_ON="0,0 2,0 -2,0 0,2 0,-2" RING_OFF="1,0 -1,0 0,1 0,-1 1,1 -1,-1 2,2 3,0"

# Waits until the generation label has stood still for a second, and prints its fingerprint.
wait_gen_settled() {
  local deadline=$((SECONDS + 15)) last now
  last=$(gen_sig)
  while ((SECONDS < deadline)); do
    sleep 0.5
    now=$(gen_sig)
    if [[ "$now" == "$last" ]]; then
      sleep 0.5
      [[ $(gen_sig) == "$now" ]] && { echo "$now"; return 0; }
    fi
    last=$now
  done
  fail "the generation label kept changing: Auto did not stop"
}

# Auto is on: the counter moves on twice in a row, the picture is not the same as before, and
# the commands are locked.
expect_auto_running() {
  local how=$1 g0 g1 p0
  g0=$(gen_sig)
  p0=$(pic_sig)
  wait_until 10 "Auto ($how) to count generations" gen_differs "$g0"
  g1=$(gen_sig)
  wait_until 10 "Auto ($how) to keep counting" gen_differs "$g1"
  [[ $(pic_sig) != "$p0" ]] || fail "Auto ($how) counts but the field does not change"
  local shot
  shot=$(snap "auto-running-$how")
  # While Auto runs the other commands are locked and Auto alone stays live, to stop it.
  ! button_enabled "$shot" "$STEP_RECT" || fail "Step is enabled while Auto ($how) runs"
  button_enabled "$shot" "$AUTO_RECT" || fail "Auto is disabled while it runs ($how)"
}

start_xvfb
start_mottle
wait_started

# The pen starts black: a click paints the one cell under the pointer.
# shellcheck disable=SC2086
click_at $DOT_X $DOT_Y
park_pointer
wait_until 5 "the painted dot" shows dot "$DOT_ON" "$DOT_OFF"
g0=$(gen_sig)

# shellcheck disable=SC2086
click_at $STEP_BTN
park_pointer
wait_until 5 "one step to turn the dot into a plus" shows step-mouse "$PLUS_ON" "$PLUS_OFF"
g1=$(wait_gen_settled)
[[ "$g1" != "$g0" ]] || fail "the generation label did not change after Step"
pass "Step by mouse: the dot became a plus and the generation label changed"
wait_until 5 "Step to be unlocked after the step" step_enabled

key alt+s
wait_until 5 "Alt+S to make the second generation" shows step-alt-s "$RING_ON" "$RING_OFF"
g2=$(wait_gen_settled)
[[ "$g2" != "$g1" && "$g2" != "$g0" ]] || fail "the generation label did not move on after Alt+S"
pass "Alt+S steps: the plus became the dot with four cells two away"

# shellcheck disable=SC2086
click_at $AUTO_BTN
park_pointer
expect_auto_running mouse
# shellcheck disable=SC2086
click_at $AUTO_BTN
park_pointer
g3=$(wait_gen_settled)
p3=$(pic_sig)
sleep 1
[[ $(gen_sig) == "$g3" && $(pic_sig) == "$p3" ]] || fail "the field still changes after Auto was turned off"
snap auto-off-mouse >/dev/null
pass "Auto by mouse: generations run on until it is clicked off, then everything stands still"

# Once Auto has ended the commands are unlocked again, and Step makes one more generation.
wait_until 5 "Step to be unlocked after Auto" step_enabled
# shellcheck disable=SC2086
click_at $STEP_BTN
park_pointer
wait_until 5 "Step after Auto" gen_differs "$g3"
g4=$(wait_gen_settled)
[[ $(pic_sig) != "$p3" ]] || fail "Step after Auto changed the label but not the field"
pass "Step works again after Auto"
wait_until 5 "Step to be unlocked after the step" step_enabled

key alt+a
expect_auto_running alt-a
key alt+a
g5=$(wait_gen_settled)
[[ "$g5" != "$g4" ]] || fail "Alt+A ran no generation"
p5=$(pic_sig)
sleep 1
[[ $(gen_sig) == "$g5" && $(pic_sig) == "$p5" ]] || fail "the field still changes after Alt+A turned Auto off"
snap auto-off-alt-a >/dev/null
pass "Alt+A turns Auto on and off"

# An idle window sleeps: its user-interface thread (the process's first) wakes only for what the
# X server sends, which with the pointer parked is nothing. A timer of its own would wake it
# tens of times a second.
wait_until 5 "Step to be unlocked after Auto" step_enabled
sleep 0.5
ui_switches() { awk '/^voluntary_ctxt_switches/ {print $2}' "/proc/$MOTTLE_PID/task/$MOTTLE_PID/status"; }
w0=$(ui_switches)
sleep 2
w1=$(ui_switches)
log "idle: the user-interface thread woke $((w1 - w0)) times in 2 s"
((w1 - w0 <= 4)) || fail "the idle window woke $((w1 - w0)) times in 2 s"
pass "the idle window does not wake by itself ($((w1 - w0)) wake-ups in 2 s)"

expect_exit_after 5 key Escape

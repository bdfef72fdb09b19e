#!/usr/bin/env bash
# Ending while a job runs: twenty times in a row Mottle is started, Auto is switched on with
# Alt+A, the picture is often painted across meanwhile, and Esc ends it. Every run must be
# over within 250 ms of the Esc (a normal run takes a few tens: Auto stops at its next
# generation, and the field lock serves the closing window in turn), with status 0, no
# complaint and nothing left running.
source "$(dirname "$0")/lib.sh"

readonly RUNS=20

gen_sig() { label_sig "$GEN_LABEL"; }
gen_differs() { [[ $(gen_sig) != "$1" ]]; }
coord_differs() { [[ $(label_sig "$COORD_LABEL") != "$1" ]]; }

# A left drag across the picture, one row per run so that each run paints a fresh line.
paint_across() {
  local y=$((PIC_T + 20 + $1 * 12)) x
  move_to $((PIC_L + 2)) "$y"
  xdotool mousedown 1
  for ((x = PIC_L + 2; x < PIC_R; x += 23)); do
    move_to "$x" $((y + x % 7))
  done
}

start_xvfb
for ((run = 1; run <= RUNS; run++)); do
  start_mottle
  wait_started
  g0=$(gen_sig)
  c0=$(label_sig "$COORD_LABEL")
  key alt+a
  wait_until 10 "run $run: Auto to count generations" gen_differs "$g0"
  held=""
  case $((run % 4)) in
    1) ;;                                            # Auto alone
    2 | 3) paint_across "$run"; xdotool mouseup 1 ;; # paint, then let go
    0) paint_across "$run"; held=1 ;;                # Esc while the button is still down
  esac
  # The read-out naming a cell shows that the strokes reached the window while Auto ran.
  ((run % 4 != 1)) && wait_until 5 "run $run: the drag across the picture" coord_differs "$c0"
  ((run == 2)) && snap "run-$run-before-esc" >/dev/null
  expect_exit_within_ms 250 key Escape
  [[ -n "$held" ]] && xdotool mouseup 1
  park_pointer
  log "run $run: ended ${EXIT_MS} ms after the Esc"
done
pass "$RUNS runs of Auto (with painting in most) ended by Esc within 250 ms, status 0, nothing left"

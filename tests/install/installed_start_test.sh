#!/usr/bin/env bash
# Installed copies of Mottle start on a private X server, show their window with the first
# Reset done, and end by Esc with status 0 and no window left.
#   installed_start_test.sh MOTTLE [MOTTLE...]
source "$(dirname "$0")/../e2e/lib.sh"

start_xvfb
for MOTTLE in "$@"; do
  [[ -x "$MOTTLE" ]] || fail "$MOTTLE is not an executable"
  start_mottle
  wait_started
  expect_exit_after 5 key Escape
  pass "$MOTTLE starts and ends by Esc"
done

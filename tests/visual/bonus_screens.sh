#!/usr/bin/env bash
# The bonus buttons and the rewarded break in a real window under Xvfb at 1280 x 720, with only
# the first desktop provider (its readiness follows the recorded real clock, so a replay sees it
# on the same frames):
#   strip    level 2 afresh: the gift on the call-train and double-speed buttons under the
#            pause button (level 2 keeps the speed-up button for later);
#   break    level 3 afresh, empty bonuses: after the 30-second readiness check the call-train
#            button is pressed and the break covers everything, counting down;
#   skipped  the same break closed early: the skipped panel, nothing ready to watch again;
#   reward   the same break watched to its end: the call-train button glows with its new count.
set -euo pipefail
build=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../support/xvfb.sh"
source "$here/image_checks.bash"

begin_screenshot_test "$build" 1280 720
reference_width_for 1280

header() { echo "railwright-recording 1"; echo "seed 5"; echo "screen 1280 720"; }
# Recorded positions count from the bottom left.
tap() { echo "f 0.05"; echo "i 0 $1 $2 0"; echo "f 0.05"; echo "i 1 $1 $2 0"; echo "f 0.05"; echo "i 2 $1 $2 0"; echo "f 0.05"; }
fade_in() { for _ in $(seq 1 8); do echo "f 0.4"; done; }
# Past the fade-in, 30 s of game time for the readiness check, then a tap on the call-train
# button (slot 1 of the left strip: 60 from the left, 210 from the top).
to_break() { header; fade_in; for _ in $(seq 1 300); do echo "f 0.1"; done; tap 60 510; }

shoot() {  # shoot <name> <level>   (the recording is $work/<name>.rec)
  local name=$1 level=$2 n
  n=$(grep -c '^f' "$work/$name.rec")
  tutorials_seen "$work/data-$name"
  if ! "$exe" --level "$level" --adverts a --window 1280x720 --frames "$n" --capture-only \
      --screenshot "$work/$name.png" --data-dir "$work/data-$name" --replay "$work/$name.rec" \
      2>"$work/$name.err"; then
    echo "FAIL: railwright failed"; cat "$work/$name.err"; exit 1
  fi
  image_use "$work/$name.png"
  keep_on_failure "$build/visual-failures/bonus-$name.png"
  expect_size 1280 720
  cp "$work/$name.png" "${RW_KEEP_SHOTS:-$work}/" 2>/dev/null || true
}

echo "== strip"
{ header; fade_in; } >"$work/strip.rec"
shoot strip 2
for slot in 1 2; do
  top=$((80 + 90 * slot))
  expect_colour "bonus button $slot's paper" 24 $((top + 6)) 6 6 "#FFF8E6" 16
  expect_text "its count" 30 $((top + 56)) 60 22 "#3A2A1A" 0.04
  expect_text "its picture" 40 $((top + 12)) 40 40 "#3A2A1A" 0.15
done
expect_not_colour "no speed-up button on level 2" 24 356 6 6 "#FFF8E6" 60
checks_done "bonus buttons with the level-2 gift"

echo "== break"
{ to_break; for _ in $(seq 1 5); do echo "f 0.2"; done; } >"$work/break.rec"
shoot break 3
expect_colour "the break's backdrop over the strip" 20 300 40 40 "#16202C" 6
expect_colour "over the goal box" 400 4 60 10 "#16202C" 6
expect_colour "its landscape's sky" 600 150 60 40 "#A9CBE6" 8
expect_text "the countdown" 440 615 400 44 "#FFFFFF" 0.06
expect_colour "the close button" 1214 30 8 8 "#FFF8E6" 12
checks_done "rewarded break"

echo "== skipped"
{ to_break; for _ in $(seq 1 5); do echo "f 0.2"; done; tap 1216 664; echo "f 0.1"; } >"$work/skipped.rec"
shoot skipped 3
expect_colour "the panel's cream box" 320 170 20 20 "#FFF8E6" 10
expect_colour "the cancel button in the middle" 520 290 20 20 "#E9DAB8" 12
expect_text "its label" 540 300 200 36 "#3A2A1A" 0.05
expect_not_colour "no watch-again button on the left" 360 290 20 20 "#1B9E77" 60
checks_done "advert-skipped panel"

echo "== reward"
{ to_break; for _ in $(seq 1 27); do echo "f 0.2"; done; for _ in $(seq 1 20); do echo "f 0.1"; done; } \
  >"$work/reward.rec"
shoot reward 3
expect_text "the new count" 30 226 60 22 "#3A2A1A" 0.04
expect_not_colour "the glow around the button" 102 200 14 14 "#212B38" 40
checks_done "reward glow"

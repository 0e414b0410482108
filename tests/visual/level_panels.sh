#!/usr/bin/env bash
# The pause menu of level 3 in a real window under Xvfb, at 1280 x 720 and 1920 x 1080: after
# the fade-in from black the player presses Escape; the menu's cream box with its title and
# buttons is drawn over the field, and everything behind it is dimmed.
set -euo pipefail
build=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../support/xvfb.sh"
source "$here/image_checks.bash"

begin_screenshot_test "$build" 1920 1080

# Six long frames cover the fade-in from black, which runs on real time (2.4 s; game time only
# moves 0.1 s a frame); then Escape is held for two frames, and one frame more: 10 frames.
write_recording() {
  local file=$1 w=$2 h=$3
  {
    echo "railwright-recording 1"; echo "seed 5"; echo "screen $w $h"
    for _ in $(seq 1 6); do echo "f 0.4"; done
    echo "f 0.1"; echo "i 3 0 0 27"
    echo "f 0.1"
    echo "f 0.1"; echo "i 4 0 0 27"
    echo "f 0.1"
  } >"$file"
}

for size in "1280 720" "1920 1080"; do
  read -r W H <<<"$size"
  reference_width_for "$W"
  echo "== $W x $H"
  write_recording "$work/pause-$W.rec" "$W" "$H"
  shot="$work/pause-$W.png"
  if ! "$exe" --level 3 --window "${W}x${H}" --frames 10 --capture-only --screenshot "$shot" \
      --data-dir "$work/data-$W" --replay "$work/pause-$W.rec" 2>"$work/$W.err"; then
    echo "FAIL: railwright failed"; cat "$work/$W.err"; exit 1
  fi

  image_use "$shot"
  keep_on_failure "$build/visual-failures/level-pause-$W.png"
  expect_size "$W" "$H"
  # The box, 560 wide, stands 30 above the middle: x 360..920, y 48..612 at 1280 x 720; its
  # buttons start 112, 222, 332 and 442 below its top.
  expect_colour "the menu's cream box" "$(at 372)" "$(at 61)" "$(at 16)" "$(at 16)" "#FFF8E6" 10
  expect_colour "the box's lower edge" "$(at 640)" "$(at 595)" "$(at 40)" "$(at 10)" "#FFF8E6" 10
  expect_text "the title drawn" "$(at 540)" "$(at 77)" "$(at 200)" "$(at 60)" "#3A2A1A" 0.08
  expect_colour "the resume button" "$(at 416)" "$(at 171)" "$(at 16)" "$(at 16)" "#1B9E77" 12
  expect_text "its label" "$(at 540)" "$(at 185)" "$(at 200)" "$(at 44)" "#FFFFFF" 0.05
  expect_colour "the restart button" "$(at 416)" "$(at 281)" "$(at 16)" "$(at 16)" "#E9DAB8" 12
  expect_text "its label" "$(at 500)" "$(at 295)" "$(at 280)" "$(at 44)" "#3A2A1A" 0.05
  expect_colour "the settings button" "$(at 416)" "$(at 391)" "$(at 16)" "$(at 16)" "#E9DAB8" 12
  expect_text "its label" "$(at 540)" "$(at 405)" "$(at 200)" "$(at 44)" "#3A2A1A" 0.05
  expect_colour "the exit button" "$(at 416)" "$(at 501)" "$(at 16)" "$(at 16)" "#E9DAB8" 12
  # Behind the menu: the goal box (#FFF8E6 at 92%) and a rail button (#F4ECD6), 60% under a
  # near-black layer.
  expect_colour "goal box dimmed" "$(at 306)" "$(at 2)" "$(at 8)" "$(at 8)" "#6E6C6A" 14
  expect_colour "rail button dimmed" "$(at 1184)" "$(at 84)" "$(at 8)" "$(at 8)" "#696864" 14
  expect_not_colour "the pause button dimmed" "$(at 26)" "$(at 86)" "$(at 8)" "$(at 8)" "#FFF8E6" 200
  checks_done "pause menu, $W x $H"
  cp "$shot" "${RW_KEEP_SHOTS:-$work}/" 2>/dev/null || true
done

#!/usr/bin/env bash
# The fresh start of campaign levels 2, 4, 9, 14, 22 and 27 in a real window under Xvfb at
# 1280 x 720, nine seconds in: each with its goal text, its cities and its fixed track; level 4's
# two tunnels, level 9's old stone bridges, level 22's and 27's empty rail buttons, and level 2's
# hint overlay (dimmed screen, the character and the hint's box) over its field; the other levels
# with their intro dialog read through.
set -euo pipefail
build=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../support/xvfb.sh"
source "$here/image_checks.bash"

W=1280 H=720
begin_screenshot_test "$build" "$W" "$H"
reference_width_for "$W"

{
  echo "railwright-recording 1"; echo "seed 5"; echo "screen $W $H"
  for _ in $(seq 1 90); do echo "f 0.1"; done
} >"$work/idle.rec"
# The same nine seconds, with the level's intro read through.
intro_read_recording "$W" "$H" "$work/intro_read.rec"

shoot() {  # shoot <level> [recording]
  tutorials_seen "$work/data-$1"
  if ! "$exe" --level "$1" --window "${W}x${H}" --frames 90 --capture-only \
      --screenshot "$work/level$1.png" --data-dir "$work/data-$1" --replay "$work/${2:-intro_read}.rec" \
      2>"$work/level$1.err"; then
    echo "FAIL: railwright (level $1) failed"; cat "$work/level$1.err"; exit 1
  fi
  if grep -q "missing\|cannot\|damaged\|no object template" "$work/level$1.err"; then
    echo "FAIL: level $1 reported problems:"; cat "$work/level$1.err"; exit 1
  fi
  image_use "$work/level$1.png"
  keep_on_failure "$build/visual-failures/campaign-level$1.png"
  expect_size "$W" "$H"
  expect_min_colours 500
  expect_no_text "no stand-in magenta" 0 0 "$W" "$H" "#FF00FF"
}

# A box of w x h pixels (top-left origin) centred on the screen point of a world point.
box_at() {  # box_at x y z w h
  local sx sy
  read -r sx sy <<<"$(screen_of "$W" "$H" "$1" "$2" "$3")"
  echo "$((${sx%.*} - $4 / 2)) $((H - ${sy%.*} - $5 / 2)) $4 $5"
}
# World X and Z of a cell.
cell() { awk -v x="$1" -v z="$2" 'BEGIN { printf "%.2f 0.5 %.2f", 14.14 * x - 1.91, 14.14 * z - 6.56 }'; }

goal_text() {
  expect_text "goal text in its box" "$(at 150)" "$(at 4)" "$(at 660)" "$(at 34)" "#3A2A1A" 0.03
}
track_at() {  # track_at name x z: rails near the piece's reference point
  # shellcheck disable=SC2046
  expect_text "$1" $(box_at $(cell "$2" "$3") 140 140) "#4C535C" 0.004
}

shoot 4
goal_text
# shellcheck disable=SC2046
expect_text "Red's city" $(box_at $(cell 7 8) 160 160) "#D7263D" 0.01
# The two tunnels: a grassy hill with a stone portal over each straight (8,3) and (3,4).
for t in "103.21 27.86" "30.68 40.35"; do
  read -r tx tz <<<"$t"
  # shellcheck disable=SC2046
  expect_not_colour "hill of the tunnel at $t, not meadow" $(box_at "$tx" 6 "$tz" 20 20) \
    "#8BCA5A" 60
  # shellcheck disable=SC2046
  expect_text "stone portal of the tunnel at $t" $(box_at "$tx" 4 "$tz" 120 90) "#A39A8A" 0.01
done
checks_done "level 4 at the start"

shoot 9
goal_text
for c in "2 3" "9 6"; do
  # shellcheck disable=SC2046
  expect_text "old stone bridge at ($c)" $(box_at $(cell $c) 80 60) "#A39A8A" 0.04
  track_at "track over the bridge at ($c)" $c
done
checks_done "level 9 at the start"

shoot 14
goal_text
# Four cities: Red, Yellow, Green and Blue.
for ink in "#D7263D" "#F2C14E"; do
  expect_text "a city in $ink" 0 0 "$W" "$H" "$ink" 0.001
done
checks_done "level 14 at the start"

shoot 22
goal_text
track_at "the fixed network at (9,2)" 9 2
track_at "the fixed network at (11,4)" 11 4
# No piece in any button: every button is covered.
expect_colour "covered rail button" "$(at 1174)" "$(at 44)" "$(at 8)" "$(at 8)" "#4A4C4D" 40
checks_done "level 22 at the start"

shoot 27
goal_text
track_at "the fixed curve at (8,5)" 8 5
track_at "the fixed curve at (6,3)" 6 3
checks_done "level 27 at the start"

shoot 2 idle
# The hint overlay: the field dimmed, the hint's light box at the bottom left with its text, and
# Henry (his tan waistcoat) beside it on the right.
expect_colour "dimmed field" "$(at 600)" "$(at 300)" "$(at 20)" "$(at 20)" "#1C2212" 40
expect_colour "hint box" "$(at 160)" "$(at 690)" "$(at 8)" "$(at 6)" "#FFF8E6" 30
expect_text "hint text" "$(at 166)" "$(at 545)" "$(at 520)" "$(at 140)" "#3A2A1A" 0.02
expect_text "Henry's waistcoat" "$(at 760)" "$(at 560)" "$(at 140)" "$(at 160)" "#C08A3E" 0.05
checks_done "level 2 with its first hint"

cp "$work"/level*.png "${RW_KEEP_SHOTS:-$work}/" 2>/dev/null || true

#!/usr/bin/env bash
# The levels' ground in a real window under Xvfb, nine seconds in, their intros read through: at 1280 x 720, water under
# every fixed bridge of levels 5, 7 and 9, level 8's lake open water without trees, level 6 on
# dry ground with its woods; at 1024 x 768 the same levels with their water, and white caps on
# the mountains along the far edge.
set -euo pipefail
build=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../support/xvfb.sh"
source "$here/image_checks.bash"

WATER="#3EACBE"  # the water as the level's light shows it
SNOW="#E8EBEF"

run_size() {  # run_size W H: nine seconds, the level's intro read through
  W=$1 H=$2
  intro_read_recording "$W" "$H" "$work/idle-$W.rec"
}

shoot() {  # shoot <level> <W> <H>
  local png="$work/level$1-$2.png"
  if ! "$exe" --level "$1" --window "$2x$3" --frames 90 --capture-only --screenshot "$png" \
      --data-dir "$work/data-$1-$2" --replay "$work/idle-$2.rec" 2>"$work/level$1.err"; then
    echo "FAIL: railwright (level $1) failed"; cat "$work/level$1.err"; exit 1
  fi
  if grep -q "missing\|cannot open\|damaged\|short terrain" "$work/level$1.err"; then
    echo "FAIL: level $1 reported problems:"; cat "$work/level$1.err"; exit 1
  fi
  image_use "$png"
  keep_on_failure "$build/visual-failures/terrain-level$1-$2.png"
  expect_size "$2" "$3"
}

# A box of w x h pixels (top-left origin) centred on the screen point of a cell's point.
box_at_cell() {  # box_at_cell x z w h  (x, z in cells, may be fractional)
  local sx sy
  read -r sx sy <<<"$(screen_of "$W" "$H" \
    "$(awk -v c="$1" 'BEGIN { print 14.14 * c - 1.91 }')" 0 \
    "$(awk -v c="$2" 'BEGIN { print 14.14 * c - 6.56 }')")"
  echo "$((${sx%.*} - $3 / 2)) $((H - ${sy%.*} - $4 / 2)) $3 $4"
}
water_at() {  # water_at name x z: water shows round a point of a fixed bridge
  # shellcheck disable=SC2046
  expect_text "$1" $(box_at_cell "$2" "$3" 90 90) "$WATER" 0.03
}

begin_screenshot_test "$build" 1280 720
run_size 1280 720
reference_width_for 1280

shoot 5 1280 720
# Level 5's bridges: straight 45 at (11, 4) and straight 315 at (6, 5), their middles.
water_at "level 5: water under the bridge at (11,4)" 10.5 3.5
water_at "level 5: water under the bridge at (6,5)" 6.5 4.5
checks_done "level 5"

shoot 7 1280 720
# Level 7's curved bridges at (7, 6) and (7, 2) reach over the wide river along column 7.
water_at "level 7: water under the bridge at (7,6)" 7 7
water_at "level 7: water under the bridge at (7,2)" 7 3
checks_done "level 7"

shoot 9 1280 720
water_at "level 9: water under the old bridge at (2,3)" 2.5 2.5
water_at "level 9: water under the old bridge at (9,6)" 9.5 5.5
checks_done "level 9"

shoot 8 1280 720
# The open lake between the island and the western shore: water, and no tree on it.
# shellcheck disable=SC2046
expect_text "level 8: the lake is open water" $(box_at_cell 5.2 3.6 120 60) "$WATER" 0.6
checks_done "level 8"

shoot 6 1280 720
expect_no_text "level 6: no water" 150 60 980 640 "$WATER"
checks_done "level 6"

kill "$XVFB_PID" 2>/dev/null || true
start_xvfb 1024 768
run_size 1024 768
for l in 5 7 8 9; do
  shoot "$l" 1024 768
  expect_text "level $l at 4:3: its water shows" 100 40 820 720 "$WATER" 0.01
  expect_text "level $l at 4:3: white caps along the far edge" 100 40 820 120 "$SNOW" 0.01
  checks_done "level $l at 1024 x 768"
done

#!/usr/bin/env bash
# Level 3 in a real window under Xvfb, at 1280 x 720 and at 1920 x 1080: the field at the start
# (HUD, rail buttons, the two cities and their track), during a drag of a straight piece (the
# ghost with its price, the red strips where a release drops nothing), with the first train
# running, and with the arrow of a switch that turned a train back pulsing. Input comes from
# hand-written recordings, replayed in the window.
set -euo pipefail
build=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../support/xvfb.sh"
source "$here/image_checks.bash"

begin_screenshot_test "$build" 2400 1080

# A recording: `frames` frames of dt seconds; then, when given, a press at (px, py) and a drag to
# (tx, ty) over 20 frames, held for the last 12.
write_recording() {
  local file=$1 w=$2 h=$3 frames=$4 dt=$5 px=${6:-} py=${7:-} tx=${8:-} ty=${9:-}
  {
    echo "railwright-recording 1"; echo "seed 5"; echo "screen $w $h"
    for _ in $(seq 1 "$frames"); do echo "f $dt"; done
    if [ -n "$px" ]; then
      echo "f $dt"; echo "i 1 $px $py 0"
      for i in $(seq 1 20); do
        echo "f $dt"
        awk -v i="$i" -v px="$px" -v py="$py" -v tx="$tx" -v ty="$ty" \
          'BEGIN { printf "i 0 %.1f %.1f 0\n", px + (tx - px) * i / 20, py + (ty - py) * i / 20 }'
      done
      for _ in $(seq 1 12); do echo "f $dt"; done
    fi
  } >"$file"
}

# A recording: `before` frames of 0.1 s, a tap at (px, py), then `after` frames of 0.1 s.
write_tap_recording() {
  local file=$1 w=$2 h=$3 before=$4 px=$5 py=$6 after=$7
  {
    echo "railwright-recording 1"; echo "seed 5"; echo "screen $w $h"
    for _ in $(seq 1 "$before"); do echo "f 0.1"; done
    echo "f 0.05"; echo "i 0 $px $py 0"; echo "f 0.05"; echo "i 1 $px $py 0"
    echo "f 0.05"; echo "i 2 $px $py 0"
    for _ in $(seq 1 "$after"); do echo "f 0.1"; done
  } >"$file"
}

run() {  # run <name> <w> <h> <frames> [railwright args...]
  local name=$1 w=$2 h=$3 frames=$4
  shift 4
  tutorials_seen "$work/data-$name"
  if ! "$exe" --level 3 --window "${w}x${h}" --frames "$frames" --capture-only --screenshot "$work/$name.png" \
      --data-dir "$work/data-$name" "$@" 2>"$work/$name.err"; then
    echo "FAIL: railwright ($name) failed"; cat "$work/$name.err"; exit 1
  fi
  if grep -q "missing\|cannot\|damaged\|no object template" "$work/$name.err"; then
    echo "FAIL: $name reported problems:"; cat "$work/$name.err"; exit 1
  fi
}

for size in "1280 720" "1920 1080"; do
  read -r W H <<<"$size"
  reference_width_for "$W"
  echo "== $W x $H"

  # The first train leaves Red about 6 s into the level.
  # The scene fades in from black during its first second of real time.
  write_recording "$work/start.rec" "$W" "$H" 15 0.1
  write_recording "$work/idle.rec" "$W" "$H" 90 0.1
  run "start-$W" "$W" "$H" 15 --replay "$work/start.rec"
  run "train-$W" "$W" "$H" 90 --replay "$work/idle.rec"
  # The straight 315 button (the sixth, its centre 150 reference units above the bottom) dragged
  # onto cell (3, 4): the ghost sits where (X + 7, Z - 24) is under the pointer.
  read -r tx ty <<<"$(screen_of "$W" "$H" 49.42 1.0889 32.56)"
  write_recording "$work/drag.rec" "$W" "$H" 20 0.05 "$(at 1220)" "$(at 150)" "$tx" "$ty"
  run "drag-$W" "$W" "$H" 53 --replay "$work/drag.rec"

  image_use "$work/start-$W.png"
  keep_on_failure "$build/visual-failures/level3-start-$W.png"
  expect_size "$W" "$H"
  expect_min_colours 500
  expect_no_text "no stand-in magenta" 0 0 "$W" "$H" "#FF00FF"
  # The goal box centred at the top, 20 units a letter; the counters at the top of the strips.
  expect_text "goal text in its box" "$(at 310)" "$(at 4)" "$(at 660)" "$(at 34)" "#3A2A1A" 0.03
  expect_colour "goal box" "$(at 306)" "$(at 2)" "$(at 8)" "$(at 8)" "#FFF8E6" 12
  expect_text "level and year" "$(at 8)" "$(at 8)" "$(at 104)" "$(at 60)" "#FFFFFF" 0.02
  expect_text "trains" "$(at 1168)" "$(at 38)" "$(at 104)" "$(at 30)" "#FFFFFF" 0.004
  expect_text "money in gold" "$(at 1168)" "$(at 8)" "$(at 104)" "$(at 30)" "#FFD54F" 0.008
  expect_colour "a rail button" "$(at 1184)" "$(at 84)" "$(at 8)" "$(at 8)" "#F4ECD6" 12
  expect_colour "the pause button" "$(at 26)" "$(at 86)" "$(at 8)" "$(at 8)" "#FFF8E6" 12
  expect_text "track drawn on the buttons" "$(at 1181)" "$(at 81)" "$(at 78)" "$(at 528)" "#3E454E" 0.01
  # Red's station at the lower left, Yellow's at the upper right.
  expect_text "Red's city" "$(at 140)" "$(at 560)" "$(at 140)" "$(at 110)" "#D7263D" 0.02
  expect_text "Yellow's city" "$(at 1010)" "$(at 170)" "$(at 140)" "$(at 120)" "#F2C14E" 0.02
  expect_colour "meadow" "$(at 700)" "$(at 120)" "$(at 20)" "$(at 20)" "#A2D76B" 40
  checks_done "level 3 at the start, $W x $H"

  image_use "$work/drag-$W.png"
  keep_on_failure "$build/visual-failures/level3-drag-$W.png"
  expect_size "$W" "$H"
  # The red hints over both strips while the pointer is over the field.
  expect_colour "left strip marked" "$(at 10)" "$(at 200)" "$(at 20)" "$(at 60)" "#772E3B" 30
  expect_colour "right strip marked" "$(at 1164)" "$(at 20)" "$(at 6)" "$(at 10)" "#772E3B" 30
  # The ghost on (3, 4), white over the grass, with its price "-$1.000" in red just above.
  gx=${tx%.*}; gy=$((H - ${ty%.*}))
  expect_text "ghost's price" $((gx - $(at 150))) $((gy - $(at 120))) "$(at 300)" "$(at 170)" "#B3152B" 0.004
  expect_text "the ghost's rails" $((gx - $(at 90))) $((gy - $(at 80))) "$(at 180)" "$(at 160)" "#4C535C" 0.01
  checks_done "level 3 during a drag, $W x $H"

  image_use "$work/train-$W.png"
  keep_on_failure "$build/visual-failures/level3-train-$W.png"
  expect_size "$W" "$H"
  # The first train has left Red and runs on the straight beyond Red's curves (the replay is
  # deterministic: 9 s into the level it is there).
  n=$(changed_pixels "$work/start-$W.png" "$work/train-$W.png" "$(at 350)" "$(at 520)" "$(at 300)" "$(at 130)")
  awk -v n="$n" -v m="$(at 1500)" 'BEGIN { exit !(n >= m) }' &&
    _report ok "a train on Red's track ($n pixels changed)" ||
    _report fail "no train on Red's track (only $n pixels changed)"
  checks_done "level 3 with a train running, $W x $H"

  # (One size is enough for the cue; each replay costs seconds of software drawing.)
  if [ "$W" = 1280 ]; then
    # A switch set against the train: while the first train is out at the dead end (3, 4), the
    # player throws Red's junction at (1, 6) by its arrow; coming back, the train turns 7 short of
    # the junction (12 s into the level) and the arrow of the branch now set, quarter 315 at
    # (2, 7), pulses. 0.3 s into the pulse the arrow's yellow fills about 0.29 of the box around
    # it; at its own size, just before the turn, about 0.16.
    read -r sx sy <<<"$(screen_of "$W" "$H" 19.3 1.6 71.2)"
    write_tap_recording "$work/cue.rec" "$W" "$H" 105 "$sx" "$sy" 40
    run "cue-$W" "$W" "$H" 122 --replay "$work/cue.rec"
    read -r ax ay <<<"$(screen_of "$W" "$H" 20.72 1.6 73.23)"
    image_use "$work/cue-$W.png"
    keep_on_failure "$build/visual-failures/level3-cue-$W.png"
    expect_text "the arrow that turned the train back, swollen" $(( ${ax%.*} - $(at 25) )) \
      $(( H - ${ay%.*} - $(at 20) )) "$(at 40)" "$(at 40)" "#FFD23F" 0.24
    checks_done "level 3, a train turned back at a switch, $W x $H"
  fi
  cp "$work"/*-"$W".png "${RW_KEEP_SHOTS:-$work}/" 2>/dev/null || true
done

# A phone's shape, 2400 x 1080, where the canvas matches width and height half and half (a
# reference unit is sqrt(2400 / 1280 * 1080 / 720) pixels): both strips hold their buttons whole,
# the sixth rail button (slot 5: 530 to 610 units from the top) included.
W=2400; H=1080
_K=$(awk 'BEGIN { print sqrt(2400 / 1280 * 1080 / 720) }')
echo "== $W x $H"
write_recording "$work/start-phone.rec" "$W" "$H" 15 0.1
run "start-$W" "$W" "$H" 15 --replay "$work/start-phone.rec"
image_use "$work/start-$W.png"
keep_on_failure "$build/visual-failures/level3-start-$W.png"
expect_size "$W" "$H"
expect_colour "the first rail button" $((W - $(at 96))) "$(at 84)" "$(at 8)" "$(at 8)" "#F4ECD6" 12
expect_colour "the sixth rail button, by its lower edge" $((W - $(at 96))) "$(at 598)" "$(at 8)" "$(at 8)" "#F4ECD6" 12
expect_not_colour "the strip under it: the button ends on screen" $((W - $(at 96))) "$(at 616)" "$(at 8)" "$(at 8)" "#F4ECD6" 100
expect_text "track drawn on the sixth button" $((W - $(at 99))) "$(at 531)" "$(at 78)" "$(at 78)" "#3E454E" 0.01
expect_colour "the pause button" "$(at 26)" "$(at 86)" "$(at 8)" "$(at 8)" "#FFF8E6" 12
checks_done "level 3 at the start, $W x $H"
cp "$work"/*-"$W".png "${RW_KEEP_SHOTS:-$work}/" 2>/dev/null || true

# Sourced by the feature tutorials' visual tests (after image_checks.bash and begin_screenshot_test):
# recordings, one screenshot of a step, checks of the holes, and the steps of each tutorial at a
# screen size ($W x $H).
# (Named .bash so that the test runner, which runs every *.sh here, leaves it alone.)
header() { echo "railwright-recording 1"; echo "seed 5"; echo "screen $W $H"; }
frames() { for _ in $(seq 1 "$1"); do echo "f 0.1"; done; }
# A tap at a screen point counted from the bottom left, then half a second for the step to show.
tap() { echo "f 0.1"; echo "i 0 $1 $2 0"; echo "f 0.1"; echo "i 1 $1 $2 0"; echo "f 0.1"
        echo "i 2 $1 $2 0"; frames 5; }

# shoot <name> <level> <recording>: a fresh data folder, with the preferences given in $PREFS.
shoot() {
  local name=$1 level=$2 n
  n=$(grep -c '^f' "$3")
  mkdir -p "$work/data-$name"
  [ -n "${PREFS:-}" ] && echo "{\"int\": {$PREFS}, \"float\": {}, \"string\": {}}" \
    >"$work/data-$name/prefs.json"
  if ! "$exe" --level "$level" --window "${W}x${H}" --frames "$n" --capture-only \
      --screenshot "$work/$name.png" --data-dir "$work/data-$name" --replay "$3" \
      2>"$work/$name.err"; then
    echo "FAIL: railwright ($name) failed"; cat "$work/$name.err"; exit 1
  fi
  if grep -q "missing\|cannot\|damaged\|no object template" "$work/$name.err"; then
    echo "FAIL: $name reported problems:"; cat "$work/$name.err"; exit 1
  fi
  image_use "$work/$name.png"
  keep_on_failure "$build/visual-failures/tutorial-$name.png"
  expect_size "$W" "$H"
  # The speech box with its line at the bottom left, or under the top bar when a hole would lie
  # under it.
  local top=$((H - $(at 184))) r g b
  read -r r g b <<<"$(region_mean "$(at 400)" "$((top + $(at 8)))" "$(at 8)" "$(at 6)")"
  [ "$r" -lt 200 ] && top=$(at 132)
  expect_colour "speech box" "$(at 400)" "$((top + $(at 8)))" "$(at 8)" "$(at 6)" "#FFF8E6" 30
  expect_text "its line" "$(at 166)" "$((top + $(at 10)))" "$(at 540)" "$(at 140)" "#3A2A1A" 0.012
  cp "$work/$name.png" "${RW_KEEP_SHOTS:-$work}/" 2>/dev/null || true
}

# A hole at screen point (x, y) from the bottom left: a small square at its centre is not dimmed
# (much brighter than the veil), and one a hole's width to the side is.
hole_at() {  # hole_at <name> <x> <y>
  local x=${2%.*} y=$((H - ${3%.*})) r g b
  read -r r g b <<<"$(region_mean $((x - 4)) $((y - 4)) 8 8)"
  local msg="$1: the hole's centre is ($r, $g, $b)"
  [ $((r + g + b)) -gt 150 ] && _report ok "$msg" || _report fail "$msg, dimmed"
}
dimmed_at() {  # dimmed_at <name> <x> <y>
  local x=${2%.*} y=$((H - ${3%.*})) r g b
  read -r r g b <<<"$(region_mean $((x - 4)) $((y - 4)) 8 8)"
  local msg="$1: ($r, $g, $b)"
  [ $((r + g + b)) -lt 150 ] && _report ok "$msg, dimmed" || _report fail "$msg, not dimmed"
}


# screen_for W H: the size, the canvas's scale for `at`, and the screen points (from the bottom
# left) of the speed-up and removal buttons, the middle of the quarter piece at (2, 5) turned 225
# and its sign's OK, as the level lays them out; $far is a place on the field away from them.
screen_for() {
  W=$1; H=$2
  reference_width_for "$W"
  # Wider than 1.89 the canvas matches width and height half and half.
  awk -v w="$W" -v h="$H" 'BEGIN { exit !(w / h >= 1.8888888) }' &&
    _K=$(awk -v w="$W" -v h="$H" 'BEGIN { print sqrt(w / 1280 * h / 720) }')
  if [ "$W" = 1280 ]; then su="60 330"; rb="60 150"; piece="495 185"; ok="460 277"
  else su="101 426"; rb="101 124"; piece="923 267"; ok="856 439"; fi
  far="$(at 900) $((H - $(at 300)))"
}

speed_up_steps() {  # speed_up_steps <W> <H>
  local size="$1x$2"
  screen_for "$1" "$2"
  echo "== speed-up, $size"
  PREFS=""
  { header; frames 110; frames 15; } >"$work/su0.rec"
  shoot "su0-$W" 3 "$work/su0.rec"
  hole_at "the speed-up button" $su
  dimmed_at "the field" $far
  checks_done "speed-up step 0, $size"
  { cat "$work/su0.rec"; tap $su; } >"$work/su1.rec"
  shoot "su1-$W" 3 "$work/su1.rec"
  dimmed_at "the speed-up button, its hole closed" $su
  checks_done "speed-up step 1 (the signs), $size"
  { cat "$work/su1.rec"; tap $far; } >"$work/su2.rec"
  shoot "su2-$W" 3 "$work/su2.rec"
  hole_at "the speed-up button again" $su
  checks_done "speed-up step 2, $size"
  { cat "$work/su2.rec"; tap $far; } >"$work/su3.rec"
  shoot "su3-$W" 3 "$work/su3.rec"
  hole_at "the speed-up button alone" $su
  checks_done "speed-up step 3, $size"
}

removal_steps() {  # removal_steps <W> <H>
  local size="$1x$2"
  screen_for "$1" "$2"
  echo "== removal, $size"
  PREFS='"TutorialSpeedUp": 1, "TutorialMulticolorExpress": 1'
  intro_read_recording "$W" "$H" "$work/intro.rec"
  { cat "$work/intro.rec"; frames 50; } >"$work/rd0.rec"
  shoot "rd0-$W" 4 "$work/rd0.rec"
  dimmed_at "the removal button, no hole yet" $rb
  checks_done "removal step 0, $size"
  { cat "$work/rd0.rec"; tap $far; } >"$work/rd1.rec"
  shoot "rd1-$W" 4 "$work/rd1.rec"
  hole_at "the removal button" $rb
  checks_done "removal step 1, $size"
  { cat "$work/rd1.rec"; tap $rb; } >"$work/rd2.rec"
  shoot "rd2-$W" 4 "$work/rd2.rec"
  hole_at "the piece" $piece
  dimmed_at "the removal button, its hole closed" $rb
  checks_done "removal step 2, $size"
  { cat "$work/rd2.rec"; tap $piece; } >"$work/rd3.rec"
  shoot "rd3-$W" 4 "$work/rd3.rec"
  hole_at "the sign's OK" $ok
  checks_done "removal step 3, $size"
  { cat "$work/rd3.rec"; tap $ok; } >"$work/rd4.rec"
  shoot "rd4-$W" 4 "$work/rd4.rec"
  hole_at "the removal button again" $rb
  checks_done "removal step 4, $size"
}

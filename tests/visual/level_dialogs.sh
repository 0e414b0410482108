#!/usr/bin/env bash
# Level dialogs in a real window under Xvfb: level 4's intro 3 s into a fresh start, in English at
# 1280 x 720 and in Russian at 1920 x 1080, and level 3's announcement of its first new city (Green,
# in 1841) in both, reached from a level save written by a headless run up to 1840. Each shows the
# dimmed field, the light speech box with its text at the bottom left and the character on the
# right: Uncle in his blue jacket with a white beard, Father in his green coat.
set -euo pipefail
build=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../support/xvfb.sh"
source "$here/image_checks.bash"

begin_screenshot_test "$build" 1920 1080

recording() {  # recording <file> <w> <h> <frames>
  {
    echo "railwright-recording 1"; echo "seed 5"; echo "screen $2 $3"
    for _ in $(seq 1 "$4"); do echo "f 0.1"; done
  } >"$1"
}

# shoot <name> <w> <h> <language> <frames> [level]: without a level, the level scene resumes the
# saved level.
shoot() {
  local name=$1 w=$2 h=$3 lang=$4 frames=$5 level=${6:-}
  recording "$work/$name.rec" "$w" "$h" "$frames"
  local args=(--window "${w}x${h}" --frames "$frames" --capture-only
              --screenshot "$work/$name.png" --data-dir "$work/data-$name"
              --replay "$work/$name.rec")
  if [ -n "$level" ]; then args+=(--level "$level"); else args+=(--scene scene2); fi
  tutorials_seen "$work/data-$name"
  if ! LANGUAGE=$lang "$exe" "${args[@]}" 2>"$work/$name.err"; then
    echo "FAIL: railwright ($name) failed"; cat "$work/$name.err"; exit 1
  fi
  if grep -q "missing\|cannot\|damaged\|no object template" "$work/$name.err"; then
    echo "FAIL: $name reported problems:"; cat "$work/$name.err"; exit 1
  fi
  image_use "$work/$name.png"
  keep_on_failure "$build/visual-failures/dialog-$name.png"
  reference_width_for "$w"
  expect_size "$w" "$h"
  expect_no_text "no stand-in magenta" 0 0 "$w" "$h" "#FF00FF"
  # Paper between the lines, ink on it, the field around dimmed to a fifth.
  expect_colour "speech box" "$(at 400)" "$(at 540)" "$(at 8)" "$(at 6)" "#FFF8E6" 30
  expect_text "its line" "$(at 166)" "$(at 545)" "$(at 540)" "$(at 140)" "#3A2A1A" 0.03
  expect_colour "dimmed screen" "$(at 300)" "$(at 200)" "$(at 40)" "$(at 40)" "#1C2212" 40
}

# Uncle: the jacket below, the beard above it.
uncle() {
  expect_text "Uncle's blue jacket" "$(at 700)" "$(at 620)" "$(at 260)" "$(at 90)" "#2B59C3" 0.3
  expect_text "Uncle's white beard" "$(at 785)" "$(at 530)" "$(at 25)" "$(at 20)" "#E6E1D8" 0.5
  checks_done "$1"
}
father() {
  expect_text "Father's green coat" "$(at 715)" "$(at 660)" "$(at 40)" "$(at 40)" "#2F5D46" 0.5
  expect_text "Father's bowler" "$(at 800)" "$(at 390)" "$(at 60)" "$(at 16)" "#3A342E" 0.4
  checks_done "$1"
}

shoot intro-en 1280 720 en 30 4
uncle "level 4's intro in English"
shoot intro-ru 1920 1080 ru 30 4
uncle "level 4's intro in Russian"

# Up to 1840 without a window (a level save is written when the run ends), then on in a window
# until Father announces Green.
recording "$work/pre.rec" 1280 720 4050
tutorials_seen "$work/pre"
"$exe" --headless --level 3 --frames 4050 --data-dir "$work/pre" --replay "$work/pre.rec"
for name in city-en city-ru; do cp -r "$work/pre" "$work/data-$name"; done
shoot city-en 1280 720 en 300
father "level 3's new city in English"
shoot city-ru 1920 1080 ru 300
father "level 3's new city in Russian"

cp "$work"/*.png "${RW_KEEP_SHOTS:-$work}/" 2>/dev/null || true

#!/usr/bin/env bash
# The settings screen of level 3 in a real window under Xvfb, at 1280 x 720 and 1920 x 1080, in
# both languages: after the fade-in the player presses Escape and then the pause menu's settings
# button. In English the music and effects tiles show their pictures unstruck and English is the
# chosen language; then the player taps Russian and the music tile: the screen's words change at
# once, Russian is the chosen language and the music is struck through in red.
set -euo pipefail
build=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../support/xvfb.sh"
source "$here/image_checks.bash"

begin_screenshot_test "$build" 1920 1080

# Six long frames cover the fade-in from black (real time); Escape opens the pause menu, whose
# settings button stands at (640, 428); then the taps given as "x y" pairs.
write_recording() {
  local file=$1
  shift
  {
    echo "railwright-recording 1"; echo "seed 5"; echo "screen $W $H"
    for _ in $(seq 1 6); do echo "f 0.4"; done
    echo "f 0.1"; echo "i 3 0 0 27"
    echo "f 0.1"; echo "i 4 0 0 27"
    echo "f 0.1"
    recorded_tap 640 428
    while [ $# -gt 0 ]; do recorded_tap "$1" "$2"; shift 2; done
    echo "f 0.1"
  } >"$file"
}

shoot() {  # shoot <name> [taps...]
  local name=$1
  shift
  write_recording "$work/$name.rec" "$@"
  if ! "$exe" --level 3 --window "${W}x${H}" --frames "$(grep -c '^f' "$work/$name.rec")" \
      --capture-only --screenshot "$work/$name.png" --data-dir "$work/data-$name" \
      --replay "$work/$name.rec" 2>"$work/$name.err"; then
    echo "FAIL: railwright ($name) failed"; cat "$work/$name.err"; exit 1
  fi
  if grep -q "missing\|cannot\|damaged" "$work/$name.err"; then
    echo "FAIL: $name reported problems:"; cat "$work/$name.err"; exit 1
  fi
}

# Pixels that differ between the English and the Russian shot within a box (reference units).
expect_changed() {  # expect_changed name x y w h min-pixels
  expect_changed_between "$1" "$work/en-$W.png" "$work/ru-$W.png" "$2" "$3" "$4" "$5" "$6"
}

for size in "1280 720" "1920 1080"; do
  read -r W H <<<"$size"
  reference_width_for "$W"
  echo "== $W x $H"
  # The box: 1200 x 700 in the middle, x 40..1240, y 10..710; in its left column the music
  # tile's centre at (250, 186), the effects tile's at (590, 186); English (265, 406), Russian
  # (575, 406); the game-services panel under the languages; the size and keys on the right.
  shoot "en-$W"
  shoot "ru-$W" 575 406 250 186

  image_use "$work/en-$W.png"
  keep_on_failure "$build/visual-failures/settings-en-$W.png"
  expect_size "$W" "$H"
  expect_colour "the settings box" "$(at 274)" "$(at 25)" "$(at 16)" "$(at 16)" "#FFF8E6" 10
  expect_text "the title" "$(at 520)" "$(at 40)" "$(at 240)" "$(at 56)" "#3A2A1A" 0.08
  expect_text "the note on the music tile" "$(at 220)" "$(at 155)" "$(at 60)" "$(at 64)" "#3A2A1A" 0.15
  expect_text "the speaker on the effects tile" "$(at 556)" "$(at 165)" "$(at 40)" "$(at 40)" "#3A2A1A" 0.3
  expect_colour "the music not struck" "$(at 210)" "$(at 146)" "$(at 8)" "$(at 8)" "#E9DAB8" 14
  expect_colour "the effects not struck" "$(at 550)" "$(at 146)" "$(at 8)" "$(at 8)" "#E9DAB8" 14
  expect_colour "English chosen" "$(at 140)" "$(at 370)" "$(at 16)" "$(at 16)" "#1B9E77" 12
  expect_colour "Russian not" "$(at 450)" "$(at 370)" "$(at 16)" "$(at 16)" "#E9DAB8" 12
  expect_text "the close button's label" "$(at 570)" "$(at 616)" "$(at 140)" "$(at 40)" "#FFFFFF" 0.05
  checks_done "settings in English, $W x $H"

  image_use "$work/ru-$W.png"
  keep_on_failure "$build/visual-failures/settings-ru-$W.png"
  expect_colour "the settings box" "$(at 274)" "$(at 25)" "$(at 16)" "$(at 16)" "#FFF8E6" 10
  expect_text "the title" "$(at 520)" "$(at 40)" "$(at 240)" "$(at 56)" "#3A2A1A" 0.08
  expect_colour "the music struck through" "$(at 210)" "$(at 146)" "$(at 8)" "$(at 8)" "#D7263D" 24
  expect_colour "the effects not struck" "$(at 550)" "$(at 146)" "$(at 8)" "$(at 8)" "#E9DAB8" 14
  expect_colour "Russian chosen" "$(at 450)" "$(at 370)" "$(at 16)" "$(at 16)" "#1B9E77" 12
  expect_colour "English not" "$(at 140)" "$(at 370)" "$(at 16)" "$(at 16)" "#E9DAB8" 12
  # Other words in the title, the tiles' names, the close button, the keys' legend and the
  # HUD behind (the strip of it that the box leaves in view).
  expect_changed "the title" 400 40 480 56 "$(at 300)"
  expect_changed "the music's name" 170 261 160 40 "$(at 100)"
  expect_changed "the close button" 500 606 280 60 "$(at 200)"
  expect_changed "the HUD's level" 4 10 34 28 "$(at 20)"
  expect_changed "the keys' legend" 820 310 400 290 "$(at 400)"
  checks_done "settings in Russian, $W x $H"
  cp "$work/en-$W.png" "$work/ru-$W.png" "${RW_KEEP_SHOTS:-$work}/" 2>/dev/null || true
done

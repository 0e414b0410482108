#!/usr/bin/env bash
# The hangar's shop, medal book and camera in a real window under Xvfb, driven by recorded
# taps and mouse drags: the shop beside the first locomotive half restored; a repair mid-way
# (the bought card in the fitted list, the detail on the model changing looks), the shop in
# Russian; the medal book
# with three medals won and the fourth under restoration; and the camera dragged to three other
# angles. Set RW_KEEP_SHOTS=DIR to keep the pictures.
set -euo pipefail
build=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../support/xvfb.sh"
source "$here/image_checks.bash"
source "$here/hangar_shots.bash"

begin_screenshot_test "$build" 1280 720
fixtures="$here/../data"

# Recordings: lines "f <seconds>" start a frame, "i <type> <x> <y> 0" are its mouse events
# (0 move, 1 press, 2 release), y from the bottom of the screen.
frames() { for _ in $(seq 1 "$1"); do echo "f 0.1"; done; }
tap() { echo "f 0.1"; echo "i 0 $1 $2 0"; echo "i 1 $1 $2 0"; echo "f 0.1"; echo "i 2 $1 $2 0"; }
drag() {  # drag x0 y0 dx dy steps
  local x=$1 y=$2 i
  echo "f 0.1"; echo "i 0 $x $y 0"; echo "i 1 $x $y 0"
  for i in $(seq 1 "$5"); do echo "f 0.05"; echo "i 0 $((x + $3 * i / $5)) $((y + $4 * i / $5)) 0"; done
  echo "f 0.1"; echo "i 2 $((x + $3)) $((y + $4)) 0"
}
# The title's start button, the fade (3 s), and the one line of the dialog tapped away.
opening() {
  echo "railwright-recording 1"; echo "seed 5"; echo "screen 1280 720"
  frames 2; tap 640 210; frames 30; tap 640 360; frames 5
}
record() {  # record <name> <steps...>: the opening, then the steps
  local name=$1
  shift
  { opening; for step in "$@"; do eval "$step"; done; } >"$work/$name.rec"
}

shoot() {  # shoot <name> <progress file> <recording>
  mkdir -p "$work/data-$1"
  cp "$2" "$work/data-$1/quest_progress.dat"
  cp "$fixtures/saves/save.dat" "$work/data-$1/save.dat"  # 1234 in the till
  take_shot "$1" "$work/data-$1" --level 12 --scene SceneQuest \
    --frames "$(grep -c '^f ' "$3")" --replay "$3"
}
# expect_changed <what> <other picture> <x y w h> <at least>: pixels that differ from the other
# picture in that region.
expect_changed() {
  local changed
  changed=$(changed_pixels "$2" "$IMG" "$3" "$4" "$5" "$6")
  if [ "$changed" -gt "$7" ]; then
    _report ok "$1: $changed pixels differ"
  else
    _report fail "$1: only $changed pixels differ"
  fi
}

half="$fixtures/quest/progress_quest2_boiler.dat"

echo "== the shop"
record shop
shoot shop "$half" "$work/shop.rec"
expect_size 1280 720
# Three offered cards on the right, their buy buttons green (1234 leaves 150 after any of them).
for y in 50 155 260; do expect_colour "buy button at $y" 1150 "$y" 40 16 "#1B9E77" 30; done
expect_text "the first card's name and price" 920 50 180 50 "#3A2A1A" 0.05
expect_text "the money panel" 40 140 390 190 "#3A2A1A" 0.02
expect_text "the money that can be spent, in green" 40 140 390 190 "#008000" 0.01
checks_done "the shop beside a half-restored locomotive"

echo "== the shop in Russian"
LANG_CODE=ru shoot shop-ru "$half" "$work/shop.rec"
expect_text "the first card's name and price" 920 50 180 50 "#3A2A1A" 0.05
expect_text "the money panel" 40 140 390 190 "#3A2A1A" 0.02
expect_text "the money that can be spent, in green" 40 140 390 190 "#008000" 0.01
checks_done "the shop in Russian"

echo "== a repair mid-way"
# The first card (the wheels) bought; 2.6 s later the repair is under way.
record repair "tap 1172 645" "frames 26"
shoot repair "$half" "$work/repair.rec"
expect_text "the bought card in the fitted list" 920 440 180 50 "#3A2A1A" 0.03
expect_changed "the wheels are changing" "$work/shop.png" 380 330 520 130 800
checks_done "a repair mid-way"

echo "== the medal book"
record book "tap 136 91" "frames 5"
shoot book "$fixtures/quest/progress_quest5.dat" "$work/book.rec"
# Their gold rims (left edge, level with the middle).
for x in 265 515 765; do
  read -r r g b <<<"$(region_mean $((x - 94)) 340 8 20)"
  if [ "$r" -gt 150 ] && [ "$g" -gt 100 ] && [ "$b" -lt $((r - 40)) ]; then
    _report ok "a bright gold medal at $x: ($r, $g, $b)"
  else
    _report fail "no bright gold medal at $x: ($r, $g, $b)"
  fi
done
read -r r g b <<<"$(region_mean 921 300 8 20)"
if [ "$r" -gt 180 ] && [ "$g" -gt 180 ]; then
  _report ok "the fourth medal is faint: ($r, $g, $b)"
else
  _report fail "the fourth medal is not faint: ($r, $g, $b)"
fi
expect_colour "its under-restoration mark" 908 335 8 30 "#8A3B12" 30
checks_done "the medal book"

echo "== the camera turned"
for turn in "left -300 0" "right 360 0" "above 0 -140"; do
  read -r name dx dy <<<"$turn"
  record "camera-$name" "drag 380 300 $dx $dy 10" "frames 3"
  shoot "camera-$name" "$half" "$work/camera-$name.rec"
  expect_changed "the view has turned ($name)" "$work/shop.png" 0 200 860 300 20000
  checks_done "the camera turned $name"
done

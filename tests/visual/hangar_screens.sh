#!/usr/bin/env bash
# The hangar in a real window under Xvfb, in English and Russian: the title screen as the game
# opens (clear at once, the game's name and the start button over the workshop), and after the
# start button the workshop with each of the four locomotives in its rusty state with no
# arrival dialog (level 8); and the first locomotive with some details restored, as the
# progress file of an earlier run left them. Set RW_KEEP_SHOTS=DIR to keep the pictures.
set -euo pipefail
build=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../support/xvfb.sh"
source "$here/image_checks.bash"
source "$here/hangar_shots.bash"

begin_screenshot_test "$build" 1280 720

# Two frames, the start button pressed and released (it stands 150 below the middle), then the
# fade to black and the fade-in, on real time.
write_start_recording() {
  {
    echo "railwright-recording 1"; echo "seed 5"; echo "screen 1280 720"
    echo "f 0.1"; echo "f 0.1"; echo "i 1 640 210 0"; echo "f 0.1"; echo "i 2 640 210 0"
    for _ in $(seq 1 8); do echo "f 0.4"; done
  } >"$1"
}
write_start_recording "$work/start.rec"

source "$here/hangar_shoot.bash"

fixtures="$here/../data/quest"
for lang in en ru; do
  echo "== title, $lang"
  shoot "title-$lang" "$lang" 1 "" --frames 1
  expect_size 1280 720
  # The first frame: the workshop is already there, not black behind a fader.
  expect_not_colour "the workshop behind the title" 0 380 1280 340 "#000000" 60
  expect_text "the game's name" 300 160 680 110 "#FFE7B0" 0.15
  expect_colour "the start button" 440 460 60 20 "#1B9E77" 14
  expect_text "its label" 560 490 160 40 "#FFFFFF" 0.08
  checks_done "title screen, $lang"

  for quest in 2 3 4 5; do
    echo "== Quest$quest, $lang"
    progress=""
    [ "$quest" -gt 2 ] && progress="$fixtures/progress_quest$quest.dat"
    shoot "quest$quest-$lang" "$lang" 8 "$progress" --frames 12 --replay "$work/start.rec"
    expect_size 1280 720
    expect_min_colours 500
    # From level 8 on the hangar has no arrival dialog: the shop is there at once.
    expect_not_colour "no dialog box" 160 540 40 20 "#FFF8E6" 8
    # The locomotive's middle: rust-brown and dull (red well above green and blue, and dark).
    read -r r g b <<<"$(region_mean 560 250 140 90)"
    if [ "$r" -gt $((g + 25)) ] && [ "$r" -gt $((b + 30)) ] && [ "$r" -lt 170 ]; then
      _report ok "the locomotive is rusty: ($r, $g, $b)"
    else
      _report fail "the locomotive is not rusty: ($r, $g, $b)"
    fi
    checks_done "hangar with Quest$quest, $lang"
  done
done

echo "== Quest2 with its boiler, tanks and dome restored"
shoot "quest2-restored" en 8 "$fixtures/progress_quest2_boiler.dat" --frames 12 \
  --replay "$work/start.rec"
# The boiler barrel is painted green now, the cab behind it still rust-brown.
read -r r g b <<<"$(region_mean 600 250 80 40)"
if [ "$g" -gt $((r + 10)) ] && [ "$g" -gt "$b" ]; then
  _report ok "the boiler is restored: ($r, $g, $b)"
else
  _report fail "the boiler is not restored: ($r, $g, $b)"
fi
read -r r g b <<<"$(region_mean 445 270 40 50)"
if [ "$r" -gt $((g + 25)) ]; then
  _report ok "the cab is still rusty: ($r, $g, $b)"
else
  _report fail "the cab is not rusty: ($r, $g, $b)"
fi
checks_done "hangar with Quest2 partly restored"

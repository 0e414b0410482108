#!/usr/bin/env bash
# The track showcase drawn in a real window under Xvfb: a junction with its switch arrow, a joint
# with its two traffic lights (one red, one green), a bridge over a pond and buffer stops, where
# src/scenes/track_showcase.cpp lays them.
set -euo pipefail
build=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../support/xvfb.sh"
source "$here/image_checks.bash"

begin_screenshot_test "$build"
shot="$work/track.png"
if ! "$exe" --scene TrackShowcase --screenshot "$shot" --frames 20 --data-dir "$work/data" \
    2>"$work/stderr"; then
  echo "FAIL: railwright --scene TrackShowcase failed"; cat "$work/stderr"; exit 1
fi
if grep -q "missing\|cannot\|damaged" "$work/stderr"; then
  echo "FAIL: the showcase reported problems:"; cat "$work/stderr"; exit 1
fi
image_use "$shot"
keep_on_failure "$build/visual-failures/track_network.png"
expect_size 1280 720
expect_min_colours 500
# The junction's arrow, lifted above the rails, in its unlocked yellow.
expect_text "switch arrow" 545 478 30 20 "#FFFF51" 0.15
# The lit lamps: red at the far end of the curve, green at its near end.
expect_text "red lamp" 405 306 20 12 "#FF3B30" 0.05
expect_text "green lamp" 340 450 30 12 "#34E36A" 0.05
# Water under the bridge, and the bridge's red-brown steel across it.
expect_colour "pond" 690 282 10 10 "#3DD7CE" 30
expect_text "bridge girders" 560 240 160 80 "#9C5839" 0.03
# Buffer stops at the open ends: red and white boards.
expect_text "buffer stop, red" 610 620 50 40 "#FF4036" 0.02
expect_text "buffer stop, white" 610 620 50 40 "#FFFFFF" 0.01
# Sleepers and rails where the curve runs, bare grass inside it.
expect_not_colour "track on the curve" 340 380 12 40 "#B7F67A" 60
expect_colour "grass inside the curve" 470 400 30 20 "#B7F67A" 20
checks_done "track network"

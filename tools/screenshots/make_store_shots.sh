#!/usr/bin/env bash
# Takes the store screenshots that the metainfo names (packaging/screenshots/level.png,
# mountains.png and hangar.png) with a build's game in a real window under a private Xvfb, at 1280 x 720, and
# keeps them at 640 x 360 so that the repository stays small.
#   tools/screenshots/make_store_shots.sh build/release
set -euo pipefail
build=${1:?usage: make_store_shots.sh BUILD_DIR}
root=$(cd "$(dirname "$0")/../.." && pwd)
out="$root/packaging/screenshots"
source "$root/tests/support/xvfb.sh"
begin_screenshot_test "$build" 1280 720

# A recording of `count` frames of `step` seconds, after `taps` ("x y" pairs in screen pixels
# from the bottom left, each pressed on one frame and released on the next, a second apart).
write_recording() {  # write_recording <file> <count> <step> [taps...]
  local file=$1 count=$2 step=$3
  shift 3
  {
    echo "railwright-recording 1"; echo "seed 5"; echo "screen 1280 720"
    echo "f 0.1"; echo "f 0.1"
    while [ $# -ge 2 ]; do
      for _ in $(seq 1 10); do echo "f 0.1"; done
      echo "i 1 $1 $2 0"; echo "f 0.1"; echo "i 2 $1 $2 0"; echo "f 0.1"
      shift 2
    done
    for _ in $(seq 1 "$count"); do echo "f $step"; done
  } >"$file"
}

shot() {  # shot <name> <recording> <game arguments...>
  local name=$1 rec=$2
  shift 2
  mkdir -p "$work/data-$name"
  "$exe" --data-dir "$work/data-$name" --replay "$rec" --capture-only \
    --screenshot "$work/$name.png" "$@" 2>"$work/$name.err" ||
    { cat "$work/$name.err"; echo "railwright ($name) failed" >&2; exit 1; }
  convert "$work/$name.png" -resize 640x360 -strip "$out/$name.png"
  echo "$out/$name.png"
}

# Levels under way: the opening dialog tapped through, then a minute of play on the game clock.
write_recording "$work/level.rec" 600 0.1 400 150 400 150 400 150 400 150
shot level "$work/level.rec" --level 26 --frames 100000
shot mountains "$work/level.rec" --level 10 --frames 100000
# The hangar at level 8: the start button, then the workshop with the locomotive and its shop.
write_recording "$work/hangar.rec" 8 0.4 640 210
shot hangar "$work/hangar.rec" --level 8 --scene SceneQuest --frames 100000

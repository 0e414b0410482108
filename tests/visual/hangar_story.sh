#!/usr/bin/env bash
# The hangar's story in a real window under Xvfb, one picture per story level (1 to 7, and 8 as
# a later one) in English and Russian, at a moment of each story: the characters over the
# dimmed hangar or the story's picture, the line in the dialog box. Set RW_KEEP_SHOTS=DIR to
# keep the pictures.
set -euo pipefail
build=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../support/xvfb.sh"
source "$here/image_checks.bash"
source "$here/hangar_shots.bash"

begin_screenshot_test "$build" 1280 720

# The start button, the fades, then `taps` taps on the dialog panel, each followed by `wait`
# seconds.
write_recording() {  # write_recording <file> <taps> <wait>
  {
    echo "railwright-recording 1"; echo "seed 5"; echo "screen 1280 720"
    echo "f 0.1"; echo "f 0.1"; echo "i 1 640 210 0"; echo "f 0.1"; echo "i 2 640 210 0"
    for _ in $(seq 1 8); do echo "f 0.4"; done
    for _ in $(seq 1 "$2"); do
      echo "i 1 640 660 0"; echo "f 0.1"; echo "i 2 640 660 0"
      for _ in $(seq 1 $(($3 * 10))); do echo "f 0.1"; done
    done
    for _ in $(seq 1 4); do echo "f 0.4"; done
  } >"$1"
}

source "$here/hangar_shoot.bash"

story() {  # story <name> <language code> <level> <taps> <wait>
  write_recording "$work/$1.rec" "$4" "$5"
  shoot "$1" "$2" "$3" "" --frames 400 --replay "$work/$1.rec"
}

# level, taps, seconds after each tap
for lang in en ru; do
  for shot in "1 2 3" "2 0 0" "3 1 2" "4 3 1" "5 2 10" "6 0 0" "7 0 0" "8 0 0"; do
    read -r level taps wait <<<"$shot"
    echo "== level $level, $lang"
    story "story-level$level-$lang" "$lang" "$level" "$taps" "$wait"
    expect_size 1280 720
    expect_min_colours 300
    if [ "$level" -lt 8 ]; then
      # The dialog box with its line.
      expect_colour "the dialog box" 160 540 40 20 "#FFF8E6" 8
      expect_text "its line" 180 590 700 50 "#3A2A1A" 0.02
    else
      expect_not_colour "no arrival dialog" 160 540 40 20 "#FFF8E6" 8
    fi
    checks_done "story of level $level, $lang"
  done
done

#!/usr/bin/env bash
# The rescue tools in a real window under Xvfb, at 1280 x 720 and at 2400 x 1080, driven by
# hand-written recordings: on the endless level the player drags a straight piece onto (5, 6), waits for
# it to be built, taps the removal button and then the piece (pale ground, no trees, the banner,
# the cover over the rail buttons, the piece lit up and its OK / cancel sign beside it); on level
# 3 the player taps the wrench and the row of city buttons slides out of the left strip.
set -euo pipefail
build=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../support/xvfb.sh"
source "$here/image_checks.bash"

begin_screenshot_test "$build" 2400 1080

# The canvas's scale: it matches the width up to 17:9 and width and height half and half beyond.
canvas_scale() {
  awk -v W="$1" -v H="$2" 'BEGIN {
    if (W / H < 1.8888888) print W / 1280; else print sqrt((W / 1280) * (H / 720)) }'
}

# A strip button's centre (origin bottom left): slot n of the left (side 0) or right (side 1)
# strip, 80 units square, the first 80 below the top (under the counters), 90 apart.
slot_centre() {
  awk -v W="$1" -v H="$2" -v s="$3" -v side="$4" -v n="$5" 'BEGIN {
    x = side == 0 ? 60 * s : W - 60 * s
    printf "%.1f %.1f\n", x, H - (120 + 90 * n) * s }'
}

tap() { echo "f 0.1"; echo "i 1 $1 $2 0"; echo "f 0.1"; echo "i 2 $1 $2 0"; }
frames() { for _ in $(seq 1 "$1"); do echo "f ${2:-0.1}"; done; }

run() {  # run <name> <w> <h> <level> <recording>
  local name=$1 w=$2 h=$3 level=$4 rec=$5 n
  n=$(grep -c '^f ' "$rec")
  tutorials_seen "$work/data-$name"
  if ! "$exe" --level "$level" --window "${w}x${h}" --frames "$n" --capture-only \
      --screenshot "$work/$name.png" --data-dir "$work/data-$name" --replay "$rec" \
      2>"$work/$name.err"; then
    echo "FAIL: railwright ($name) failed"; cat "$work/$name.err"; exit 1
  fi
  if grep -q "missing\|cannot\|damaged\|no object template" "$work/$name.err"; then
    echo "FAIL: $name reported problems:"; cat "$work/$name.err"; exit 1
  fi
}

# Pixel position from the top left, as the checks take it.
px() { awk -v v="$1" 'BEGIN { printf "%d", v + 0.5 }'; }
# The top left corner of a d-pixel box centred on a screen point (origin bottom left).
box_at() { awk -v H="$H" -v x="$1" -v y="$2" -v d="$3" 'BEGIN { printf "%d %d\n", x - d / 2, H - y - d / 2 }'; }

for size in "1280 720" "2400 1080"; do
  read -r W H <<<"$size"
  s=$(canvas_scale "$W" "$H")
  k=$s
  echo "== $W x $H"

  # ---- the removal mode, with the new piece selected ----
  read -r bx by <<<"$(slot_centre "$W" "$H" "$s" 1 5)"         # the straight 315 button
  read -r tx ty <<<"$(screen_of "$W" "$H" 77.7 1.0889 60.84)"  # drops it on (5, 6)
  read -r mx my <<<"$(slot_centre "$W" "$H" "$s" 0 5)"         # the removal button
  # The piece's tap target and its sign: by the piece's middle (X + 7.07, Z - 7.07).
  read -r cx cy <<<"$(screen_of "$W" "$H" 75.86 2.59 71.21)"
  # Beside the tick on OK and above the cross on cancel (the buttons stand 9 up, 3.4 apart).
  read -r okx oky <<<"$(screen_of "$W" "$H" 75.86 0.089 71.21 -4.6 10.3)"
  read -r nox noy <<<"$(screen_of "$W" "$H" 75.86 0.089 71.21 3.4 10.6)"
  rec="$work/removal-$W.rec"
  {
    echo "railwright-recording 1"; echo "seed 5"; echo "screen $W $H"
    frames 6 0.4                  # the fade-in from black, on real time
    echo "f 0.1"; echo "i 1 $bx $by 0"
    for i in $(seq 1 20); do
      echo "f 0.1"
      awk -v i="$i" -v px="$bx" -v py="$by" -v tx="$tx" -v ty="$ty" \
        'BEGIN { printf "i 0 %.1f %.1f 0\n", px + (tx - px) * i / 20, py + (ty - py) * i / 20 }'
    done
    echo "f 0.1"; echo "i 2 $tx $ty 0"
    frames 42                     # built 3 s after the drop, then its 0.5 s settling
    tap "$mx" "$my"
    frames 2
    tap "$cx" "$cy"
    frames 3
  } >"$rec"
  run "removal-$W" "$W" "$H" 31 "$rec"

  image_use "$work/removal-$W.png"
  keep_on_failure "$build/visual-failures/rescue-removal-$W.png"
  expect_size "$W" "$H"
  d=$(px "$(awk -v k="$k" 'BEGIN { print 6 * k }')")
  read -r x y <<<"$(box_at "$okx" "$oky" "$d")"
  expect_colour "the sign's OK, green" "$x" "$y" "$d" "$d" "#1B9E77" 60
  read -r x y <<<"$(box_at "$nox" "$noy" "$d")"
  expect_colour "the sign's cancel, sand" "$x" "$y" "$d" "$d" "#E9DAB8" 60
  # The banner at the top of the field, cream; the ground around the piece white.
  x=$(px "$(awk -v W="$W" -v k="$k" 'BEGIN { print W / 2 - 280 * k }')")
  expect_colour "the banner" "$x" "$(px "$(awk -v k="$k" 'BEGIN { print 54 * k }')")" "$d" "$d" \
    "#FFF8E6" 12
  # The first rail button (cream) under the mode's dark cover.
  x=$(px "$(awk -v W="$W" -v k="$k" 'BEGIN { print W - 92 * k }')")
  expect_colour "the rail buttons covered" "$x" "$(px "$(awk -v k="$k" 'BEGIN { print 88 * k }')")" \
    "$d" "$d" "#575656" 16
  read -r gx gy <<<"$(screen_of "$W" "$H" 75.86 0 95)"
  read -r x y <<<"$(box_at "$gx" "$gy" "$d")"
  expect_colour "the white ground" "$x" "$y" "$d" "$d" "#FFFFFF" 40
  checks_done "removal mode, $W x $H"
  cp "$work/removal-$W.png" "${RW_KEEP_SHOTS:-$work}/" 2>/dev/null || true

  # ---- the repair panel, slid out ----
  read -r wx wy <<<"$(slot_centre "$W" "$H" "$s" 0 4)"
  rec="$work/repair-$W.rec"
  {
    echo "railwright-recording 1"; echo "seed 5"; echo "screen $W $H"
    frames 6 0.4
    tap "$wx" "$wy"
    frames 8                      # the 0.5 s slide, on real time
  } >"$rec"
  run "repair-$W" "$W" "$H" 3 "$rec"

  image_use "$work/repair-$W.png"
  keep_on_failure "$build/visual-failures/rescue-repair-$W.png"
  expect_size "$W" "$H"
  # The row hangs from the strip's right edge (x 120), centred on the wrench (slot 4, 440 .. 520
  # units from the top): city button c spans x 130 c - 120 .. 130 c and y 415 .. 535.
  for c in "1 #D7263D" "2 #F2C14E"; do
    read -r n colour <<<"$c"
    left=$(px "$(awk -v k="$k" -v n="$n" 'BEGIN { print (120 + 130 * n - 100) * k }')")
    top=$(px "$(awk -v k="$k" 'BEGIN { print 440 * k }')")
    expect_colour "city button $n" "$left" "$top" "$d" "$d" "$colour" 40
  done
  checks_done "repair panel, $W x $H"
  cp "$work/repair-$W.png" "${RW_KEEP_SHOTS:-$work}/" 2>/dev/null || true
done

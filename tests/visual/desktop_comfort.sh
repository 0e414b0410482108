#!/usr/bin/env bash
# The desktop's comforts in a real window under Xvfb with a small window manager:
#  - F11 takes a 960 x 540 window to the whole screen, and the full screen is remembered: the
#    next start opens on the whole screen and draws all of it; F11 again brings the window back;
#  - a remembered window that lies off every screen opens centred at its remembered size;
#  - the settings screen at the small, normal and large size of buttons and text, at 1280 x 720
#    and 2400 x 1080: the size switches and the keys' legend are there, the box stays whole on
#    screen, and each size is chosen by a tap on its switch that resizes the screen at once.
set -euo pipefail
build=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../support/xvfb.sh"
source "$here/image_checks.bash"

begin_screenshot_test "$build" 2400 1080
# Full screen needs a window manager to grant it; without a font it refuses to start.
evilwm -fn fixed >/dev/null 2>&1 &
WM_PID=$!
trap 'rm -rf "$work"; kill "$WM_PID" "${XVFB_PID:-}" 2>/dev/null || true' EXIT
sleep 0.3

F11=1014  # KeyCode::F11 in a recording

# The window's size and place on the X screen while the game runs, "WxH+X+Y" (absolute, the
# window manager's frame left out); empty if there is none.
window_geometry() {
  xwininfo -name Railwright 2>/dev/null | awk '
    /Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
    /^ *Width:/ { w = $NF } /^ *Height:/ { h = $NF }
    END { if (w != "") printf "%sx%s+%s+%s", w, h, x, y }' || true
}
# Waits (up to 30 s: software GL draws the whole screen slowly) until the running game's window
# has geometry matching $1 (a regex).
wait_for_window() {
  local g=""
  for _ in $(seq 1 300); do
    g=$(window_geometry)
    [[ "$g" =~ $1 ]] && { echo "$g"; return 0; }
    sleep 0.1
  done
  echo "${g:-none}"
  return 1
}
pref() { grep -o "\"$2\": *-\?[0-9]*" "$1/prefs.json" | grep -o -- '-\?[0-9]*$' || true; }

echo "== F11"
# Without multisampling software GL keeps up with the whole screen.
export RAILWRIGHT_MSAA=0
data="$work/data-f11"
tutorials_seen "$data"
# A recording of a 960 x 540 window: the fade-in, F11, and later (if asked) F11 again.
f11_recording() {  # f11_recording presses
  echo "railwright-recording 1"; echo "seed 5"; echo "screen 960 540"
  for _ in $(seq 1 6); do echo "f 0.4"; done
  local n
  for n in $(seq 1 "$1"); do
    echo "f 0.1"; echo "i 3 0 0 $F11"; echo "f 0.1"; echo "i 4 0 0 $F11"
    for _ in $(seq 1 60); do echo "f 0.02"; done
  done
}
# F11 twice: the whole screen, then the window again at its size.
f11_recording 2 >"$work/f11.rec"
"$exe" --level 3 --window 960x540 --frames "$(grep -c '^f' "$work/f11.rec")" --data-dir "$data" \
  --replay "$work/f11.rec" 2>"$work/f11.err" &
game=$!
if g=$(wait_for_window '^2400x1080\+0\+0$'); then _report ok "F11: the window fills the screen ($g)"
else _report fail "F11: the window is $g, not the whole 2400x1080 screen"; fi
if g=$(wait_for_window '^960x540\+'); then _report ok "F11 again: the window is back ($g)"
else _report fail "F11 again: the window is $g, not 960x540"; fi
wait "$game" || { echo "FAIL: railwright (F11) failed"; cat "$work/f11.err"; exit 1; }
[ "$(pref "$data" WindowFullscreen)" = 0 ] && _report ok "the window remembered as a window" ||
  _report fail "remembered as full screen after leaving it"

# F11 once: the full screen is remembered, and the windowed size with it.
f11_recording 1 >"$work/f11.rec"
"$exe" --level 3 --window 960x540 --frames "$(grep -c '^f' "$work/f11.rec")" --data-dir "$data" \
  --replay "$work/f11.rec" 2>"$work/f11.err" ||
  { echo "FAIL: railwright (F11) failed"; cat "$work/f11.err"; exit 1; }
[ "$(pref "$data" WindowFullscreen)" = 1 ] && _report ok "full screen remembered" ||
  _report fail "full screen not remembered: $(cat "$data/prefs.json")"
[ "$(pref "$data" WindowWidth)" = 960 ] && _report ok "the windowed size kept for later" ||
  _report fail "windowed size lost: $(cat "$data/prefs.json")"

# The next start, without a size asked for, opens on the whole screen and draws all of it.
"$exe" --level 3 --frames 150 --data-dir "$data" --screenshot "$work/restored.png" 2>"$work/r.err" ||
  { echo "FAIL: railwright (restored) failed"; cat "$work/r.err"; exit 1; }
image_use "$work/restored.png"
keep_on_failure "$build/visual-failures/comfort-restored.png"
expect_size 2400 1080
# The money counter in the far top right corner: drawn, not left black.
expect_text "the money counter at the far edge" 2220 20 170 40 "#FFD54F" 0.05
checks_done "full screen restored at the next start"

echo "== a remembered place off every screen"
data="$work/data-off"
mkdir -p "$data"
echo '{"float": {}, "int": {"WindowX": -9000, "WindowY": 50, "WindowWidth": 1000, "WindowHeight": 600, "TutorialSpeedUp": 1}, "string": {}}' >"$data/prefs.json"
"$exe" --level 3 --frames 200 --data-dir "$data" 2>"$work/off.err" &
game=$!
# Centred on the 2400 x 1080 screen, give or take the window manager's border.
if g=$(wait_for_window '^1000x600\+(69[0-9]|70[0-9])\+(23[0-9]|24[0-9])$'); then
  _report ok "off screen: opened centred at the remembered size ($g)"
else _report fail "off screen: the window is $g"; fi
wait "$game" || { echo "FAIL: railwright (off screen) failed"; cat "$work/off.err"; exit 1; }
[ "$FAILED" -eq 0 ] || { echo "FAIL: the window's place and size"; exit 1; }
unset RAILWRIGHT_MSAA

# The settings screen: Escape, the pause menu's settings button, then (for small and large) the
# size switch, each tapped at its place on the screen as it is then (pixels from the top left).
tap_px() {
  echo "f 0.1"; echo "i 0 $1 $(( H - $2 )) 0"
  echo "f 0.1"; echo "i 1 $1 $(( H - $2 )) 0"
  echo "f 0.1"; echo "i 2 $1 $(( H - $2 )) 0"
  echo "f 0.1"; echo "f 0.1"
}
# Pixels per reference unit of the level's canvas at normal size (match width below 1.889:1,
# half and half above), and the settings box's fit (8 units clear of the edges).
canvas_scale() { awk -v w="$W" -v h="$H" 'BEGIN { a = w / h; s = w / 1280;
  if (a >= 1.889) s = sqrt((w / 1280) * (h / 720)); print s }'; }
box_fit() { awk -v w="$W" -v h="$H" -v s="$1" 'BEGIN { k = 1; r = h / s - 16; c = w / s - 16;
  if (r < 700 * k) k = r / 700; if (c < 1200 * k) k = c / 1200; print k }'; }
# Pixel of a point (dx, dy) units from the screen's middle, dy downwards, scaled by f.
px() { awk -v c="$1" -v d="$2" -v f="$3" 'BEGIN { printf "%d", c + d * f + 0.5 }'; }

shoot_settings() {  # shoot_settings name switch-x-units|none
  local name=$1 sx=$2 s k
  s=$(canvas_scale); k=$(box_fit "$s")
  {
    echo "railwright-recording 1"; echo "seed 5"; echo "screen $W $H"
    for _ in $(seq 1 6); do echo "f 0.4"; done
    echo "f 0.1"; echo "i 3 0 0 27"; echo "f 0.1"; echo "i 4 0 0 27"; echo "f 0.1"
    # The settings button: 68 units under the middle.
    tap_px "$(px $((W / 2)) 0 "$s")" "$(px $((H / 2)) 68 "$s")"
    # A size switch: on the box's upper right, 166 units over its middle.
    if [ "$sx" != none ]; then
      local f
      f=$(awk -v a="$s" -v b="$k" 'BEGIN { print a * b }')
      tap_px "$(px $((W / 2)) "$sx" "$f")" "$(px $((H / 2)) -166 "$f")"
    fi
    echo "f 0.1"
  } >"$work/$name.rec"
  tutorials_seen "$work/data-$name"
  "$exe" --level 3 --window "${W}x${H}" --frames "$(grep -c '^f' "$work/$name.rec")" \
    --capture-only --screenshot "$work/$name.png" --data-dir "$work/data-$name" \
    --replay "$work/$name.rec" 2>"$work/$name.err" ||
    { echo "FAIL: railwright ($name) failed"; cat "$work/$name.err"; exit 1; }
  if grep -q "missing\|cannot\|damaged" "$work/$name.err"; then
    echo "FAIL: $name reported problems:"; cat "$work/$name.err"; exit 1
  fi
  cp "$work/$name.png" "${RW_KEEP_SHOTS:-$work}/" 2>/dev/null || true
}

# The box's corners in pixels at a size: its middle is the screen's, its half sizes 600 x 350
# units times the canvas scale, the fit and the size factor (capped in the level).
for size in "1280 720" "2400 1080"; do
  read -r W H <<<"$size"
  echo "== settings at $W x $H"
  # Three runs at a time: each is a few seconds of start-up and drawing.
  pids=()
  shoot_settings "settings-normal-$W" none & pids+=($!)
  shoot_settings "settings-small-$W" 244 & pids+=($!)
  shoot_settings "settings-large-$W" 516 & pids+=($!)
  for pid in "${pids[@]}"; do wait "$pid" || exit 1; done
  s=$(canvas_scale); k=$(box_fit "$s")
  for which in small normal large; do
    image_use "$work/settings-$which-$W.png"
    keep_on_failure "$build/visual-failures/comfort-settings-$which-$W.png"
    expect_size "$W" "$H"
    # The box stays whole on screen: the four corners show the dimmed level behind it.
    for corner in "1 1" "$((W - 7)) 1" "1 $((H - 7))" "$((W - 7)) $((H - 7))"; do
      read -r cx cy <<<"$corner"
      read -r r g b <<<"$(region_mean "$cx" "$cy" 6 6)"
      [ $((r + g + b)) -lt 400 ] && _report ok "corner ($cx, $cy) dimmed" ||
        _report fail "corner ($cx, $cy) is ($r, $g, $b): the box reaches it"
    done
    if [ "$which" != large ]; then
      # Cream just inside the box's left and right ends (the level leaves small and normal as
      # they are; large is capped by the level's strips).
      f=$(awk -v a="$s" -v b="$k" -v u="$([ "$which" = small ] && echo 0.85 || echo 1)" \
        'BEGIN { print a * b * u }')
      expect_colour "the box's left end" "$(px $((W / 2)) -590 "$f")" "$(px $((H / 2)) -330 "$f")" 6 6 "#FFF8E6" 10
      expect_colour "the box's right end" "$(px $((W / 2)) 584 "$f")" "$(px $((H / 2)) -330 "$f")" 6 6 "#FFF8E6" 10
    fi
    checks_done "settings at $which, $W x $H"
  done
  # Each size redraws the screen at once.
  reference_width_for "$W"
  expect_changed_between "small against normal" "$work/settings-small-$W.png" \
    "$work/settings-normal-$W.png" 0 0 1280 "$((720 * 1280 * H / W / 1280))" 20000
  expect_changed_between "large against normal" "$work/settings-large-$W.png" \
    "$work/settings-normal-$W.png" 0 0 1280 "$((720 * 1280 * H / W / 1280))" 20000
  [ "$FAILED" -eq 0 ] || { echo "FAIL: the sizes at $W x $H"; exit 1; }
done
echo "desktop comfort: ok"

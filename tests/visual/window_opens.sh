#!/usr/bin/env bash
# The game opens a real window titled "Railwright" on an X display, and without a display it
# says so in one line and exits non-zero.
set -euo pipefail
build=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../support/xvfb.sh"
data=$(mktemp -d)
trap 'rm -rf "$data"; kill "${XVFB_PID:-}" 2>/dev/null || true' EXIT

out=$(env -u DISPLAY -u WAYLAND_DISPLAY "$build/railwright" --data-dir "$data" 2>&1) && {
  echo "FAIL: started without a display"; exit 1; }
[ "$(printf '%s\n' "$out" | wc -l)" -eq 1 ] || { echo "FAIL: expected one line, got: $out"; exit 1; }
grep -q "no display" <<<"$out" || { echo "FAIL: unclear message: $out"; exit 1; }

start_xvfb
# Frames enough for a slow start on a loaded machine: the test stops the game itself.
"$build/railwright" --data-dir "$data" --frames 6000 >"$data/game.log" 2>&1 &
game=$!
found=0
# A loaded machine may take a while to open the window: wait up to a minute.
for _ in $(seq 1 300); do
  if xwininfo -root -tree 2>/dev/null | grep -q '"Railwright"'; then found=1; break; fi
  kill -0 "$game" 2>/dev/null || break
  sleep 0.2
done
geometry=$(xwininfo -name Railwright 2>/dev/null | grep -E 'Width|Height' | tr -s ' ' || true)
kill "$game" 2>/dev/null || true
wait "$game" 2>/dev/null || true
[ $found -eq 1 ] || {
  echo "FAIL: no window titled Railwright appeared; the game said:"; cat "$data/game.log"; exit 1; }
grep -q "Width: 1280" <<<"$geometry" && grep -q "Height: 720" <<<"$geometry" || {
  echo "FAIL: window is not 1280x720: $geometry"; exit 1; }
echo "window opened: $geometry"

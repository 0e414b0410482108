#!/usr/bin/env bash
# What the window really shows (grabbed from the X server, not read back by the game): the
# gallery's frames reach the screen through the swap, the right way up and not mirrored.
set -euo pipefail
build=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../support/xvfb.sh"
source "$here/image_checks.bash"
source "$here/gallery_expectations.bash"
exe=${RW_EXE:-$build/railwright}
work=$(mktemp -d)
game=""
trap '[ -n "$game" ] && kill "$game" 2>/dev/null; rm -rf "$work"; kill "${XVFB_PID:-}" 2>/dev/null || true' EXIT

start_xvfb
"$exe" --gallery --data-dir "$work/data" 2>"$work/stderr" &
game=$!
# A loaded machine may take a while to open the window: wait up to a minute.
for _ in $(seq 1 600); do
  xwininfo -name Railwright >/dev/null 2>&1 && break
  kill -0 "$game" 2>/dev/null || { echo "FAIL: the game stopped"; cat "$work/stderr"; exit 1; }
  sleep 0.1
done
geometry=$(xwininfo -name Railwright | grep -E 'Absolute upper-left|Width|Height' | tr -s ' ')
grep -q "X: 0" <<<"$geometry" && grep -q "Y: 0" <<<"$geometry" || {
  echo "FAIL: the window does not cover the screen: $geometry"; exit 1; }
# Let the smoke rise and the first frames settle.
sleep 3
import -window root "$work/screen.png"
kill "$game"
wait "$game" 2>/dev/null || true
game=""

image_use "$work/screen.png"
keep_on_failure "$build/visual-failures/gallery_on_screen.png"
check_gallery_picture
checks_done "gallery on screen"

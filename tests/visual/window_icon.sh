#!/usr/bin/env bash
# The game's window carries the game's own icon (so a desktop without the desktop entry still
# shows it), and a game whose assets lack the picture opens its window all the same, without an
# icon and without a complaint.
set -euo pipefail
build=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../support/xvfb.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"; kill "${game:-}" "${XVFB_PID:-}" 2>/dev/null || true' EXIT
fail() { echo "FAIL: $*"; exit 1; }
start_xvfb

# The window's _NET_WM_ICON as xprop describes it, for a run with that asset folder.
icon_of_window() {
  local assets=$1 id=""
  mkdir -p "$work/data"
  RAILWRIGHT_ASSETS=$assets "$build/railwright" --data-dir "$work/data" --frames 600 \
    2>"$work/err" &
  game=$!
  for _ in $(seq 1 50); do
    id=$(xwininfo -name Railwright 2>/dev/null | sed -n 's/.*Window id: \(0x[0-9a-f]*\).*/\1/p')
    [ -n "$id" ] && break
    sleep 0.2
  done
  [ -n "$id" ] || fail "no window titled Railwright appeared"
  # SDL sets the icon right after the window opens; give it a moment to land.
  sleep 0.5
  xprop -id "$id" _NET_WM_ICON | head -n 2
  kill "$game" 2>/dev/null || true
  wait "$game" 2>/dev/null || true
  game=""
}

assets=$(cd "$build/assets" && pwd)
[ -f "$assets/Icon.png" ] || fail "the build gathered no Icon.png"
shown=$(icon_of_window "$assets")
grep -q "Icon (128 x 128)" <<<"$shown" || fail "the window has no 128x128 icon: $shown"

# The same assets without the picture.
mkdir "$work/assets"
for f in "$assets"/*; do
  [ "$(basename "$f")" = Icon.png ] || ln -s "$f" "$work/assets/"
done
shown=$(icon_of_window "$work/assets")
grep -q "not found" <<<"$shown" || fail "an icon appeared without its picture: $shown"
! grep -qi "icon" "$work/err" || fail "a missing icon was complained about: $(cat "$work/err")"
echo "window icon ok"

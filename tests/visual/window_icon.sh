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

# Runs the game on that asset folder and leaves in $work/shown the window's _NET_WM_ICON as
# xprop describes it: as soon as it has one, or after `wait` seconds without one.
icon_of_window() {
  local assets=$1 wait=$2 id="" shown=""
  mkdir -p "$work/data"
  RAILWRIGHT_ASSETS=$assets "$build/railwright" --data-dir "$work/data" --frames 3000 \
    2>"$work/err" &
  game=$!
  # A loaded machine may take a while to open the window: wait up to a minute.
  for _ in $(seq 1 300); do
    kill -0 "$game" 2>/dev/null || fail "the game stopped: $(cat "$work/err")"
    id=$(xwininfo -name Railwright 2>/dev/null | sed -n 's/.*Window id: \(0x[0-9a-f]*\).*/\1/p' ||
      true)
    [ -n "$id" ] && break
    sleep 0.2
  done
  [ -n "$id" ] || fail "no window titled Railwright appeared"
  # The window shows before start-up has gone as far as the icon.
  for _ in $(seq 1 $((wait * 5))); do
    # (xprop draws the whole icon; head ends it early.)
    shown=$(xprop -id "$id" _NET_WM_ICON 2>&1 | head -n 2 || true)
    grep -q "Icon (" <<<"$shown" && break
    sleep 0.2
  done
  printf '%s\n' "$shown" >"$work/shown"
  kill "$game" 2>/dev/null || true
  wait "$game" 2>/dev/null || true
  game=""
}

assets=$(cd "$build/assets" && pwd)
[ -f "$assets/Icon.png" ] || fail "the build gathered no Icon.png"
icon_of_window "$assets" 30
grep -q "Icon (128 x 128)" "$work/shown" || fail "the window has no 128x128 icon: $(cat "$work/shown")"

# The same assets without the picture.
mkdir "$work/assets"
for f in "$assets"/*; do
  [ "$(basename "$f")" = Icon.png ] || ln -s "$f" "$work/assets/"
done
icon_of_window "$work/assets" 3
grep -q "not found" "$work/shown" || fail "an icon appeared without its picture: $(cat "$work/shown")"
! grep -qi "icon" "$work/err" || fail "a missing icon was complained about: $(cat "$work/err")"
echo "window icon ok"

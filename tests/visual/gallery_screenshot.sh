#!/usr/bin/env bash
# The gallery drawn in a real window under Xvfb (software GL) and saved with --screenshot: every
# kind of exhibit shows in its own colour where the gallery puts it, the world text where it
# stands, and the UI canvas over the world.
set -euo pipefail
build=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../support/xvfb.sh"
source "$here/image_checks.bash"
source "$here/gallery_expectations.bash"

begin_screenshot_test "$build"
shot="$work/gallery.png"
if ! "$exe" --gallery --screenshot "$shot" --frames 30 --data-dir "$work/data" 2>"$work/stderr"; then
  echo "FAIL: railwright --gallery --screenshot failed"; cat "$work/stderr"; exit 1
fi
[ -s "$shot" ] || { echo "FAIL: no screenshot written"; cat "$work/stderr"; exit 1; }
# Every asset the gallery names exists: nothing is reported missing or damaged.
if grep -q "missing\|cannot\|damaged" "$work/stderr"; then
  echo "FAIL: the gallery reported problems:"; cat "$work/stderr"; exit 1
fi
image_use "$shot"
keep_on_failure "$build/visual-failures/gallery_screenshot.png"
check_gallery_picture
checks_done "gallery screenshot"

#!/usr/bin/env bash
# The rail removal tutorial in a real window under Xvfb, at 1280 x 720, one
# picture per step: level 4 after its intro (the speed-up tutorial already seen): the button, the
# piece at (2, 5), its sign's OK, the button again, each under a clear hole in the dimmed field.
set -euo pipefail
build=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../support/xvfb.sh"
source "$here/image_checks.bash"
source "$here/feature_tutorial_shots.bash"

begin_screenshot_test "$build" 1280 720

removal_steps 1280 720

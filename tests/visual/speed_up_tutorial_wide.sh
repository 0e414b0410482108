#!/usr/bin/env bash
# The speed-up tutorial in a real window under Xvfb, at 2400 x 1080, one picture
# per step: level 3 afresh, it opens once a train is in view: the button, the signs over the
# trains, the button again. The field is dimmed with round clear holes, each over what the step
# points at, which shows in its own colours while the screen around is dark.
set -euo pipefail
build=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../support/xvfb.sh"
source "$here/image_checks.bash"
source "$here/feature_tutorial_shots.bash"

begin_screenshot_test "$build" 2400 1080

speed_up_steps 2400 1080

#!/usr/bin/env bash
# The game services in a real window under Xvfb, 1280 x 720, reached as a player reaches them in
# level 3: Escape, the pause menu's settings button, then the sign-in panel under the languages.
#   - signing in (the label greyed, the button faded), signed in (achievements, leaderboards,
#     sign out), a sign-in that failed (back to the sign-in label);
#   - the leaderboards screen with the best scores and the achievements screen (one unlocked,
#     one revealed, two hidden) of an earlier run, in English and in Russian;
#   - Escape closes the achievements screen and leaves the settings screen;
#   - the hangar title's button while the first visit signs in by itself, and once it has.
set -euo pipefail
build=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../support/xvfb.sh"
source "$here/image_checks.bash"

begin_screenshot_test "$build" 1280 720
W=1280 H=720
reference_width_for "$W"

wait_real() {  # wait_real tenths-of-a-second
  for _ in $(seq 1 "$1"); do echo "f 0.1"; done
}
escape() { echo "f 0.1"; echo "i 3 0 0 27"; echo "f 0.1"; echo "i 4 0 0 27"; echo "f 0.1"; }

# The level's way to the settings: the fade-in (real time), Escape, the settings button at
# (640, 428).
to_level_settings() {
  for _ in $(seq 1 6); do echo "f 0.4"; done
  escape
  recorded_tap 640 428
}

record() {  # record file way-in, then the steps on stdin
  {
    echo "railwright-recording 1"; echo "seed 5"; echo "screen $W $H"
    "$2"
    cat
    echo "f 0.1"
  } >"$1"
}

# A data folder: AuthG as given ("" for none), and an earlier run's scores and achievements.
data_dir() {  # data_dir dir authG
  mkdir -p "$1"
  if [ -n "$2" ]; then
    echo "{\"float\": {}, \"int\": {\"AuthG\": $2}, \"string\": {}}" >"$1/prefs.json"
  fi
  cat >"$1/game_services.json" <<'JSON'
{
  "leaderboards": {"railwright.leaderboard.level": 12, "railwright.leaderboard.trains": 345},
  "achievements": {"railwright.achievement.0640t": "unlocked", "railwright.achievement.l45h": "revealed"}
}
JSON
}

run_game() {  # run_game name language authG way-in [railwright args...] < steps
  local name=$1 lang=$2 auth=$3 way=$4
  shift 4
  record "$work/$name.rec" "$way"
  data_dir "$work/data-$name" "$auth"
  if ! LANGUAGE=$lang "$exe" --window "${W}x${H}" \
      --frames "$(grep -c '^f' "$work/$name.rec")" --capture-only --screenshot "$work/$name.png" \
      --data-dir "$work/data-$name" --replay "$work/$name.rec" "$@" 2>"$work/$name.err"; then
    echo "FAIL: railwright ($name) failed"; cat "$work/$name.err"; exit 1
  fi
  if grep -q "missing\|cannot\|damaged" "$work/$name.err"; then
    echo "FAIL: $name reported problems:"; cat "$work/$name.err"; exit 1
  fi
  cp "$work/$name.png" "${RW_KEEP_SHOTS:-$work}/" 2>/dev/null || true
}
# In level 3's settings screen.
shoot() { run_game "$1" "$2" "$3" to_level_settings --level 3 "${@:4}"; }
# On the hangar's title screen, at level 2.
shoot_title() { run_game "$1" "$2" "$3" true --scene SceneQuest --level 2 "${@:4}"; }

# Two runs at a time: each is a few seconds of start-up and drawing.
pids=()
finish_runs() {
  local pid
  for pid in "${pids[@]}"; do wait "$pid" || exit 1; done
  pids=()
}
in_background() {  # in_background command... < steps
  local steps
  steps=$(cat)
  "$@" <<<"$steps" &
  pids+=($!)
  [ "${#pids[@]}" -lt 2 ] || finish_runs
}

# The panel, in the settings screen's left column: the sign-in button (560 x 96) centred at
# (420, 516); signed in, its three buttons (216 x 96) centred at x 188, 420 and 652.
in_background shoot loading en 0 < <(recorded_tap 420 516)
in_background shoot signed en 0 < <(recorded_tap 420 516; wait_real 22)
in_background shoot failed en "" --sign-in-fails < <(recorded_tap 420 516; wait_real 22)
# Signed in by hand, then the screens.
sign_in() { recorded_tap 420 516; wait_real 22; }
for lang in en ru; do
  in_background shoot "leaderboards-$lang" "$lang" 0 < <(sign_in; recorded_tap 420 516)
  in_background shoot "achievements-$lang" "$lang" 0 < <(sign_in; recorded_tap 188 516)
done
in_background shoot escape en 0 < <(sign_in; recorded_tap 188 516; escape)
# The title's button: no "AuthG" yet, so the first visit signs in by itself.
in_background shoot_title title-signing en "" < <(wait_real 3)
in_background shoot_title title-signed en "" < <(wait_real 25)
finish_runs

# What the sign-ins left in the preferences: 1 after the one that worked, 0 after a failure.
authg() { grep -o '"AuthG": *[0-9]*' "$work/data-$1/prefs.json" | grep -o '[0-9]*$'; }
[ "$(authg signed)" = 1 ] && _report ok "signed in: AuthG 1" || _report fail "signed in: AuthG $(authg signed)"
[ "$(authg failed)" = 0 ] && _report ok "failed: AuthG 0" || _report fail "failed: AuthG $(authg failed)"
checks_done "the preference"

image_use "$work/failed.png"
keep_on_failure "$build/visual-failures/services-failed.png"
expect_size "$W" "$H"
expect_colour "the sign-in button, clickable again" 172 476 12 12 "#E9DAB8" 12
expect_text "its label in dark grey" 340 498 220 36 "#323232" 0.05
expect_colour "the service's pad" 180 512 6 6 "#1B9E77" 24
checks_done "sign-in failed"

image_use "$work/loading.png"
keep_on_failure "$build/visual-failures/services-loading.png"
expect_not_colour "the sign-in button faded" 172 476 12 12 "#E9DAB8" 24
expect_changed_between "the label says something else" "$work/loading.png" "$work/failed.png" \
  340 498 220 36 1000
checks_done "signing in"

image_use "$work/signed.png"
keep_on_failure "$build/visual-failures/services-signed.png"
expect_colour "the achievements button's ribbon" 116 490 6 6 "#D7263D" 30
expect_colour "the leaderboards button's podium" 348 508 6 10 "#E0B040" 30
expect_text "the sign-out label" 580 500 140 30 "#3A2A1A" 0.05
expect_colour "between the buttons: the box" 300 480 6 30 "#FFF8E6" 10
checks_done "signed in"

for lang in en ru; do
  image_use "$work/leaderboards-$lang.png"
  keep_on_failure "$build/visual-failures/services-leaderboards-$lang.png"
  # The box 820 x 500 in the middle: x 230..1050, y 110..610; the rows' values on the right.
  expect_colour "the leaderboards box" 240 120 12 12 "#FFF8E6" 10
  expect_text "the title" 400 136 480 50 "#3A2A1A" 0.08
  expect_text "the best level, 12" 900 250 90 52 "#1B9E77" 0.15
  expect_text "the best trains, 345" 860 395 130 52 "#1B9E77" 0.15
  expect_colour "the settings screen dimmed behind" 274 25 12 12 "#666360" 20
  checks_done "leaderboards ($lang)"

  image_use "$work/achievements-$lang.png"
  keep_on_failure "$build/visual-failures/services-achievements-$lang.png"
  # The box 980 x 690: x 150..1130, y 15..705; rows of 110 from y 103, 120 apart; medals of 96
  # centred at x 242.
  expect_colour "the first medal's red enamel" 238 122 6 6 "#BB1E33" 40
  expect_text "unlocked, in green" 940 145 140 28 "#1B9E77" 0.1
  expect_no_text "no lock on the unlocked medal" 262 180 22 24 "#3A2A1A"
  expect_not_colour "the second medal faded, not red" 238 242 6 6 "#D7263D" 120
  expect_text "a lock on the revealed medal" 262 300 22 24 "#3A2A1A" 0.3
  expect_text "a lock on the hidden medal" 262 420 22 24 "#3A2A1A" 0.3
  expect_text "the hidden one's title" 308 360 340 30 "#3A2A1A" 0.08
  checks_done "achievements ($lang)"
done

expect_changed_between "achievements in Russian" "$work/achievements-en.png" \
  "$work/achievements-ru.png" 300 110 600 100 1500
expect_changed_between "leaderboards in Russian" "$work/leaderboards-en.png" \
  "$work/leaderboards-ru.png" 400 136 480 50 800
checks_done "both languages"

image_use "$work/escape.png"
keep_on_failure "$build/visual-failures/services-escape.png"
expect_colour "the settings box in full again" 274 25 12 12 "#FFF8E6" 10
expect_colour "the achievements button, not dimmed" 90 476 8 8 "#E9DAB8" 14
checks_done "Escape closed only the achievements screen"

image_use "$work/title-signing.png"
keep_on_failure "$build/visual-failures/services-title-signing.png"
# The button (480 x 84) stands 36 above the bottom: x 400..880, y 600..684.
expect_not_colour "the title's services button faded" 410 660 10 10 "#FFF8E6" 150
expect_not_colour "its icon greyed" 445 647 3 3 "#1B9E77" 60
checks_done "the title's button while signing in"

image_use "$work/title-signed.png"
keep_on_failure "$build/visual-failures/services-title-signed.png"
expect_colour "the title's services button" 410 660 10 10 "#FFF8E6" 10
expect_text "its label in orange" 540 620 260 40 "#CA3D0E" 0.06
expect_colour "its icon in colour" 445 647 3 3 "#1B9E77" 30
expect_changed_between "the label says something else" "$work/title-signing.png" \
  "$work/title-signed.png" 540 620 260 40 800
checks_done "the title's button signed in"

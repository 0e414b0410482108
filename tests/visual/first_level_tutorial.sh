#!/usr/bin/env bash
# The first level's lesson in a real window under Xvfb, at 1280 x 720 and at 2400 x 1080: one
# picture per step (and one of the repair panel in step 8). The lesson is played headless by the
# scenario suite, which records its input and notes each step's frame and holes; the recording is
# replayed in the window once, taking each step's picture at its frame. Every hole is clear at its
# centre and the dimming around it is dark, and the speech box shows its text where the lesson
# placed it.
set -euo pipefail
build=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../support/xvfb.sh"
source "$here/image_checks.bash"

begin_screenshot_test "$build" 2400 1080
scenario=${RW_SCENARIO_EXE:-$build/tests/scenario_tests}
FAILED=0

for size in "1280 720" "2400 1080"; do
  read -r W H <<<"$size"
  reference_width_for "$W"
  rec="$work/lesson-$W.rec"
  if ! RW_TUTORIAL_RECORDING=$rec RW_TUTORIAL_SIZE="${W}x${H}" "$scenario" \
      --gtest_filter='FirstLevelTutorial.RecordsTheLessonForTheWindowsScreenshots' \
      >"$work/record-$W.log" 2>&1; then
    echo "FAIL: recording the lesson at $W x $H"; cat "$work/record-$W.log"; exit 1
  fi
  echo "== $W x $H"
  # One run of the replay takes every step's picture at its frame.
  shots=()
  while read -r name frame _; do
    shots+=(--screenshot-at "$frame:$work/step$name-$W.png")
  done <"$rec.frames"
  if ! "$exe" --level 1 --window "${W}x${H}" --capture-only "${shots[@]}" \
      --data-dir "$work/data-$W" --replay "$rec" 2>"$work/shots-$W.err"; then
    echo "FAIL: railwright (the steps at $W x $H) failed"; cat "$work/shots-$W.err"; exit 1
  fi
  while read -r name frame d bx by bw bh holes; do
    shot="$work/step$name-$W.png"
    image_use "$shot"
    keep_on_failure "$build/visual-failures/tutorial-step$name-$W.png"
    cp "$shot" "${RW_KEEP_SHOTS:-$work}/tutorial-step$name-$W.png" 2>/dev/null || true
    expect_size "$W" "$H"
    # The speech box (at the bottom left, or along the top where that covers what the step
    # shows) holds ink inside its margins.
    expect_text "step $name text" $((bx + bw * 26 / 584)) $((by + bh * 14 / 160)) \
      $((bw * 500 / 584)) $((bh * 120 / 160)) "#2B1D14" 0.01
    # Each hole: clear at its centre, dark just outside it (above or below, whichever is on the
    # screen).
    read -ra c <<<"$holes"
    q=$((d / 3))
    for ((i = 0; i + 1 < ${#c[@]}; i += 2)); do
      x=${c[i]} y=${c[i + 1]}
      read -r r g b <<<"$(region_mean $((x - q / 2)) $((y - q / 2)) "$q" "$q")"
      inside=$((r + g + b))
      # Outside: the darkest of the points a diameter or one and a half away (the finger or a
      # picture may stand on one) that lie on the screen, off the speech box and clear of every
      # hole.
      outside=""
      for off in "0 -$d" "0 $d" "-$d 0" "$d 0" "0 -$((d * 3 / 2))" "0 $((d * 3 / 2))" \
          "-$((d * 3 / 2)) 0" "$((d * 3 / 2)) 0"; do
        read -r dx dy <<<"$off"
        px=$((x + dx)) py=$((y + dy))
        if [ "$px" -lt "$q" ] || [ "$py" -lt "$q" ] || [ "$px" -gt $((W - q)) ] || [ "$py" -gt $((H - q)) ]; then
          continue
        fi
        if [ "$px" -gt $((bx - q)) ] && [ "$px" -lt $((bx + bw + q)) ] &&
            [ "$py" -gt $((by - q)) ] && [ "$py" -lt $((by + bh + q)) ]; then
          continue
        fi
        clear=1
        for ((j = 0; j + 1 < ${#c[@]}; j += 2)); do
          ddx=$((px - c[j])) ddy=$((py - c[j + 1]))
          [ $((ddx * ddx + ddy * ddy)) -lt $((d * d)) ] && clear=0
        done
        [ "$clear" = 1 ] || continue
        read -r r g b <<<"$(region_mean $((px - q / 2)) $((py - q / 2)) "$q" "$q")"
        if [ -z "$outside" ] || [ $((r + g + b)) -lt "$outside" ]; then outside=$((r + g + b)); fi
      done
      [ -z "$outside" ] && { echo "  skip  step $name hole at $x,$y: no clear point beside it"; continue; }
      if [ "$inside" -gt $((outside + 60)) ]; then
        _report ok "step $name hole at $x,$y clear ($inside) against the dimming ($outside)"
      else
        _report fail "step $name hole at $x,$y: $inside inside, $outside outside"
      fi
    done
  done <"$rec.frames"
done
checks_done "first-level tutorial screenshots"

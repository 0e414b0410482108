#!/usr/bin/env bash
# The short soak: the autoplay player over every level (1 to 30 and the endless level, the
# hangar between them) with the invariants checked every second of game time, recorded; then
# the recording replayed with the same checks, which must end in the same game state.
set -euo pipefail
build=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
game="$build/railwright"
# Provider B of the rewarded breaks answers from a thread on the real clock, which a replay
# cannot repeat, so the soak serves breaks from provider A alone.
soak=(--headless --autoplay --autoplay-time 2100 --autoplay-level-time 45 --adverts a --print-digest)

# A seed whose run makes every kind of gesture checked below: the player calls a repair train
# rarely, so most seeds make none.
"$game" "${soak[@]}" --seed 14 --data-dir "$dir/play" --record "$dir/soak.rec" >"$dir/play.out" || {
  echo "FAIL: the soak broke an invariant:"; cat "$dir/play.out"; exit 1; }
summary=$(grep '^autoplay: ' "$dir/play.out" | head -1)
echo "$summary"
grep '^autoplay: gestures' "$dir/play.out"
levels=$(seq -s ' ' 1 31)
grep -q "levels $levels," <<<"$summary" || { echo "FAIL: not every level was played"; exit 1; }
checks=$(sed -E 's/.* ([0-9]+) invariant checks.*/\1/' <<<"$summary")
[ "$checks" -ge 2100 ] || { echo "FAIL: only $checks checks"; exit 1; }
for kind in "piece dragged" "arrow tapped" "light tapped" "repair city" "removal answered" \
  "bonus" "tutorial tap" "story read on" "next level" "level started"; do
  grep -q "$kind [0-9]" "$dir/play.out" || { echo "FAIL: the player never made a '$kind'"; exit 1; }
done

"$game" "${soak[@]}" --replay "$dir/soak.rec" --data-dir "$dir/replay" >"$dir/replay.out" || {
  echo "FAIL: the replay broke an invariant:"; cat "$dir/replay.out"; exit 1; }
played=$(tail -1 "$dir/play.out")
replayed=$(tail -1 "$dir/replay.out")
[ "$played" = "$replayed" ] || { echo "FAIL: replay differs: '$played' vs '$replayed'"; exit 1; }
# The same checks at the same game time (the memory figures may differ).
[ "$(cut -d';' -f1 <<<"$summary")" = "$(grep '^autoplay: ' "$dir/replay.out" | head -1 | cut -d';' -f1)" ] || {
  echo "FAIL: the replay's checks differ"; cat "$dir/replay.out"; exit 1; }
echo "replay matches: $replayed"

# The first level's lesson is played through by the player alone (no level counted as won).
lesson=$("$game" --headless --autoplay --autoplay-time 200 --autoplay-level-time 100000 --adverts a \
  --seed 3 --data-dir "$dir/lesson" | head -1)
grep -q "levels 1 2," <<<"$lesson" || { echo "FAIL: the lesson was not played through: $lesson"; exit 1; }

set +e
"$game" --autoplay --frames 5 --data-dir "$dir/play" 2>"$dir/err"; rc=$?
set -e
[ $rc -eq 2 ] && grep -q -- "--autoplay needs --headless" "$dir/err" || {
  echo "FAIL: --autoplay without --headless: rc=$rc $(head -1 "$dir/err")"; exit 1; }

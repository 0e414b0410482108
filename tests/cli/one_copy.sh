#!/usr/bin/env bash
# One copy of the game per data folder: a second copy says so in one line and exits 1 while the
# first keeps its files whole; once the first is killed, the next start takes the folder and
# removes the temporary files the killed one left.
set -euo pipefail
build=$1
game="$build/railwright"
dir=$(mktemp -d)
first=
trap '[ -n "$first" ] && kill -9 "$first" 2>/dev/null; rm -rf "$dir"' EXIT

# Straight into a level, which saves the progress as it starts.
"$game" --headless --frames 1000000 --seed 3 --level 3 --data-dir "$dir/data" 2>"$dir/first.err" &
first=$!
for _ in $(seq 100); do
  [ -s "$dir/data/save.dat" ] && break
  sleep 0.1
done
[ -s "$dir/data/save.dat" ] || { echo "FAIL: the first copy never saved"; exit 1; }

set +e
"$game" --headless --frames 5 --data-dir "$dir/data" >"$dir/out" 2>"$dir/err"; rc=$?
set -e
[ $rc -eq 1 ] || { echo "FAIL: the second copy exited $rc, not 1"; cat "$dir/err"; exit 1; }
[ "$(wc -l <"$dir/err")" -eq 1 ] && grep -q "another copy of the game is using the data folder" \
  "$dir/err" || { echo "FAIL: not one clear line: $(cat "$dir/err")"; exit 1; }
kill -0 "$first" || { echo "FAIL: the first copy died: $(cat "$dir/first.err")"; exit 1; }

kill -9 "$first"
wait "$first" 2>/dev/null || true
first=
"$game" --dump-save "$dir/data/save.dat" >/dev/null || { echo "FAIL: save.dat is not whole"; exit 1; }

touch "$dir/data/save.dat.tmp-999999-1" "$dir/data/prefs.json.tmp"
"$game" --headless --frames 5 --data-dir "$dir/data" 2>"$dir/err" ||
  { echo "FAIL: the folder stayed taken after a kill: $(cat "$dir/err")"; exit 1; }
[ ! -e "$dir/data/save.dat.tmp-999999-1" ] && [ ! -e "$dir/data/prefs.json.tmp" ] ||
  { echo "FAIL: stale temporary files were left: $(ls -a "$dir/data")"; exit 1; }
echo "one copy ok"

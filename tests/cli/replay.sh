#!/usr/bin/env bash
# A run recorded with --record and played back headless with --replay ends in the same state,
# and bad command lines exit 2 with the usage.
set -euo pipefail
build=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
game="$build/railwright"

a=$("$game" --headless --frames 120 --seed 7 --data-dir "$dir" --record "$dir/run.rec" --print-digest)
b=$("$game" --headless --replay "$dir/run.rec" --data-dir "$dir" --print-digest)
[ "$a" = "$b" ] || { echo "FAIL: replay differs: '$a' vs '$b'"; exit 1; }
grep -q "frames=120" <<<"$b" || { echo "FAIL: replay ran a different number of frames: $b"; exit 1; }

set +e
"$game" --frames banana >/dev/null 2>"$dir/err"; rc=$?
set -e
[ $rc -eq 2 ] || { echo "FAIL: bad option exited $rc, not 2"; exit 1; }
grep -q "usage: railwright" "$dir/err" || { echo "FAIL: no usage on a bad option"; exit 1; }

set +e
"$game" --headless --replay "$dir/missing.rec" 2>"$dir/err"; rc=$?
set -e
[ $rc -eq 1 ] && grep -q "cannot read the recording" "$dir/err" || {
  echo "FAIL: missing recording not reported: rc=$rc $(cat "$dir/err")"; exit 1; }
# A recording that cannot be read gives one line and status 1, never a crash.
printf 'railwright-recording 1\nf 0.016\ni 9 0 0 0 zz\n' >"$dir/bad.rec"
set +e
"$game" --headless --replay "$dir/bad.rec" --data-dir "$dir" 2>"$dir/err"; rc=$?
set -e
[ $rc -eq 1 ] && [ "$(wc -l <"$dir/err")" -eq 1 ] && grep -q "bad.rec:3: not a recording line" \
  "$dir/err" || { echo "FAIL: malformed recording: rc=$rc $(cat "$dir/err")"; exit 1; }
echo "replay matches: $b"

#!/usr/bin/env bash
# What level 3 sends to the sound output in a real window under Xvfb. SDL's disk driver writes
# the mix to a file: with music on there is music from the start (the tracks are about -19 dB
# RMS, played at 60 %); with music and effects switched off in the preferences, silence. Without
# any usable sound output the game says so in one line on stderr and plays on.
set -euo pipefail
build=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../support/xvfb.sh"

begin_screenshot_test "$build" 1280 720
failed=0
report() { if [ "$1" = ok ]; then echo "  ok    $2"; else echo "  FAIL  $2"; failed=1; fi; }

# capture <name> <frames>: the mix as 16-bit stereo at 44.1 kHz in $work/<name>.raw.
capture() {
  if ! SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/$1.raw" "$exe" --level 3 --frames "$2" \
      --capture-only --screenshot "$work/$1.png" --seed 5 --data-dir "$work/data-$1" \
      2>"$work/$1.err"; then
    echo "FAIL: railwright ($1) failed"; cat "$work/$1.err"; exit 1
  fi
}
# "<peak dB> <RMS dB> <seconds>" of a capture, from its second second on (the output opens a
# moment before the first frame).
levels() {
  sox -t raw -r 44100 -e signed -b 16 -c 2 "$work/$1.raw" -n trim 1 stats 2>&1 |
    awk '/^Pk lev dB/ { p = $4 } /^RMS lev dB/ { r = $4 } /^Length s/ { l = $3 }
         END { print p, r, l }'
}

capture music 300
read -r peak rms length <<<"$(levels music)"
awk -v r="$rms" -v l="$length" 'BEGIN { exit !(r > -32 && r < -16 && l > 1) }' &&
  report ok "music plays: RMS $rms dB, peak $peak dB over $length s" ||
  report fail "music expected at about -24 dB RMS: RMS $rms dB, peak $peak dB over $length s"
[ ! -s "$work/music.err" ] && report ok "nothing on stderr" ||
  { report fail "stderr: $(cat "$work/music.err")"; }

mkdir -p "$work/data-quiet"
cat >"$work/data-quiet/prefs.json" <<'EOF'
{ "float": {}, "int": { "Music": 0, "Sound": 0 }, "string": {} }
EOF
capture quiet 240
read -r peak rms length <<<"$(levels quiet)"
[ "$peak" = "-inf" ] && report ok "music and effects off: silence" ||
  report fail "music and effects off, yet peak $peak dB"

if SDL_AUDIODRIVER=no-such-output "$exe" --level 3 --frames 30 --capture-only \
    --screenshot "$work/none.png" --data-dir "$work/data-none" 2>"$work/none.err"; then
  report ok "plays on without a sound output"
else
  report fail "railwright failed without a sound output"
fi
lines=$(wc -l <"$work/none.err")
[ "$lines" -eq 1 ] && grep -q "playing without sound" "$work/none.err" &&
  report ok "one line: $(cat "$work/none.err")" ||
  report fail "expected one line on stderr, got: $(cat "$work/none.err")"

[ "$failed" -eq 0 ] && echo "sound output: all checks passed" || { echo "FAIL: sound output"; exit 1; }

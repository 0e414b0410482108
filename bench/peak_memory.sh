#!/usr/bin/env bash
# Peak memory of the game in a window against an empty SDL2 GL window, measured in turn in the
# same run under a private Xvfb (software GL), with medians of the runs.
#
#   bench/peak_memory.sh [BUILD_DIR] [RUNS] [-- extra railwright arguments]
#
# BUILD_DIR defaults to build/release, RUNS to 5. Environment: RW_LEVEL (3), RW_WINDOW
# (1280x720), RW_FRAMES (120), RW_FRESH (0), RW_BEFORE (unset). The game's data folder is made
# by one run before the measured ones, so they show the level as a player sees it again (its
# first-visit tutorial done); RW_FRESH=1 gives every measured run a new folder instead (the
# first visit). RW_BEFORE=path/to/railwright also runs that build in each round (an A/B).
# Prints one line per round and then
#   median empty <MiB> game <MiB> over <MiB> [before <MiB> over <MiB>]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build/release}
runs=${2:-5}
shift $(($# > 2 ? 2 : $#))
[ "${1:-}" = "--" ] && shift
level=${RW_LEVEL:-3} window=${RW_WINDOW:-1280x720} frames=${RW_FRAMES:-120}
fresh=${RW_FRESH:-0} before=${RW_BEFORE:-}
game=$build/railwright empty=$build/bench/empty_gl_window
for exe in "$game" "$empty" ${before:+"$before"}; do
  [ -x "$exe" ] || { echo "missing $exe (build the release preset)" >&2; exit 1; }
done

# shellcheck source=../tests/support/xvfb.sh
source "$here/tests/support/xvfb.sh"
data=$(mktemp -d)
trap 'rm -rf "$data"; kill "${XVFB_PID:-}" 2>/dev/null || true' EXIT
start_xvfb "${window%x*}" "${window#*x}"

peak() { sed -n 's/^\(stats\|empty\) peak_memory_mib \([0-9.]*\)$/\2/p' | tail -n 1; }
median() { sort -n | awk '{v[NR]=$1} END{if (NR%2) print v[(NR+1)/2]; else printf "%.1f\n", (v[NR/2]+v[NR/2+1])/2}'; }
minus() { awk -v a="$1" -v b="$2" 'BEGIN{printf "%.1f", a-b}'; }
# play EXE [args]: one measured run of a game build, printing its peak.
play() {
  local exe=$1
  shift
  if [ "$fresh" = 1 ]; then rm -rf "$data" && mkdir -p "$data"; fi
  local p
  p=$("$exe" --level "$level" --window "$window" --frames "$frames" --stats --data-dir "$data" \
    "$@" 2>/dev/null | peak)
  [ -n "$p" ] || { echo "$exe: no peak_memory_mib line" >&2; exit 1; }
  echo "$p"
}
[ "$fresh" = 1 ] || play "$game" "$@" >/dev/null

empties=() games=() befores=()
for ((i = 1; i <= runs; ++i)); do
  e=$("$empty" --window "$window" --frames "$frames" | peak)
  [ -n "$e" ] || { echo "empty window: no peak_memory_mib line" >&2; exit 1; }
  g=$(play "$game" "$@")
  line="run $i empty $e game $g over $(minus "$g" "$e")"
  if [ -n "$before" ]; then
    b=$(play "$before" "$@")
    befores+=("$b")
    line+=" before $b over $(minus "$b" "$e")"
  fi
  echo "$line"
  empties+=("$e") games+=("$g")
done
me=$(printf '%s\n' "${empties[@]}" | median)
mg=$(printf '%s\n' "${games[@]}" | median)
line="median empty $me game $mg over $(minus "$mg" "$me")"
if [ -n "$before" ]; then
  mb=$(printf '%s\n' "${befores[@]}" | median)
  line+=" before $mb over $(minus "$mb" "$me")"
fi
echo "$line"

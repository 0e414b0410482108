#!/usr/bin/env bash
# Builds the fuzzers (preset fuzz) and runs each on a copy of its seed files for its share of N
# seconds (default 90): every reader of a file the game is handed, the player's files and the
# assets alike. Exits non-zero on a crash, a sanitizer report, a leak, a timeout or running out
# of memory; the input that did it is kept in build/fuzz/<target>_artifacts/. The last line of
# each run gives its executions.
#
#   bash tests/fuzz/run_fuzz.sh [seconds]
set -euo pipefail

seconds=${1:-90}
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
cd "$root"

# target, share of the time (in 90ths), longest input, seed files (globs, from the tree's root)
targets=(
  "nrbf_fuzz            14 16384  tests/data/nrbf_corpus/*"
  "level_save_fuzz      12 16384  tests/data/level_save_corpus/* tests/data/nrbf_corpus/*save_level*"
  "quest_progress_fuzz  10 16384  tests/data/quest_progress_corpus/* tests/data/quest/*.dat"
  "prefs_fuzz            8 4096   tests/data/prefs_corpus/*"
  "game_services_fuzz    8 4096   tests/data/game_services_corpus/*"
  "recording_fuzz        8 4096   tests/data/recording_corpus/*"
  "catalogue_fuzz        8 8192   assets/questSettings/*.json tests/data/quest/*.json tests/data/catalogue_corpus/*"
  "phrase_fuzz          10 65536  assets/lang/*.json"
  "terrain_fuzz         12 600000 assets/TerrainData/level_mount1.bytes assets/TerrainData/level_river3_2rivers.bytes"
)

names=()
for t in "${targets[@]}"; do names+=("${t%% *}"); done
cmake --preset fuzz >/dev/null
# Only the fuzzers: the rest of the tree is not needed for them.
cmake --build --preset fuzz --target "${names[@]}"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for t in "${targets[@]}"; do
  read -r target share maxlen seeds <<<"$t"
  time=$(( seconds * share / 90 ))
  [ "$time" -ge 1 ] || time=1
  artifacts="$root/build/fuzz/${target}_artifacts"
  mkdir -p "$work/$target" "$artifacts"
  # shellcheck disable=SC2086 # the seeds are globs
  cp $seeds "$work/$target/"
  status=0
  "$root/build/fuzz/$target" "$work/$target" \
    -max_total_time="$time" -timeout=10 -rss_limit_mb=2048 -max_len="$maxlen" \
    -artifact_prefix="$artifacts/" -print_final_stats=1 >"$work/$target.log" 2>&1 || status=$?
  if [ "$status" -ne 0 ]; then
    tail -n 40 "$work/$target.log" >&2
    echo "run_fuzz: $target FAIL (exit $status); inputs in $artifacts" >&2
    exit "$status"
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/$target.log")
  echo "run_fuzz: $target ok, ${time}s, ${runs:-?} executions without a fault"
done

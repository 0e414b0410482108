#!/usr/bin/env bash
# Builds the fuzzers (preset fuzz) and runs each on a copy of its corpus in tests/data for its
# share of N seconds (default 60): half for the save-file reader, a quarter each for recordings
# and the preferences file. Exits non-zero on a crash, a sanitizer report, a leak, a timeout or
# running out of memory; the input that did it is kept in build/fuzz/<target>_artifacts/.
#
#   bash tests/fuzz/run_fuzz.sh [seconds]
set -euo pipefail

seconds=${1:-60}
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
cd "$root"

cmake --preset fuzz >/dev/null
# Only the fuzzers: the rest of the tree is not needed for them.
cmake --build --preset fuzz --target nrbf_fuzz recording_fuzz prefs_fuzz

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# target, corpus folder, share of the time (in quarters), longest input
run() {
  local target=$1 corpus=$2 quarters=$3 maxlen=$4
  local time=$(( seconds * quarters / 4 ))
  [ "$time" -ge 1 ] || time=1
  local artifacts="$root/build/fuzz/${target}_artifacts"
  mkdir -p "$work/$target" "$artifacts"
  cp "tests/data/$corpus"/* "$work/$target/"
  local status=0
  "$root/build/fuzz/$target" "$work/$target" \
    -max_total_time="$time" -timeout=10 -rss_limit_mb=2048 -max_len="$maxlen" \
    -artifact_prefix="$artifacts/" -print_final_stats=1 || status=$?
  if [ "$status" -ne 0 ]; then
    echo "run_fuzz: $target FAIL (exit $status); inputs in $artifacts" >&2
    exit "$status"
  fi
  echo "run_fuzz: $target ok, ${time}s without a fault"
}

run nrbf_fuzz nrbf_corpus 2 16384
run recording_fuzz recording_corpus 1 4096
run prefs_fuzz prefs_corpus 1 4096

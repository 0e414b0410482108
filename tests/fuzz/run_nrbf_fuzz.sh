#!/usr/bin/env bash
# Builds the save-file fuzzer (preset fuzz) and runs it for N seconds (default 60) on a copy of
# tests/data/nrbf_corpus. Exits non-zero on a crash, a sanitizer report, a leak, a timeout or
# running out of memory; the input that did it is kept in build/fuzz/nrbf_artifacts/.
#
#   bash tests/fuzz/run_nrbf_fuzz.sh [seconds]
set -euo pipefail

seconds=${1:-60}
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
cd "$root"

cmake --preset fuzz >/dev/null
# Only the fuzzer: the rest of the tree is not needed for it.
cmake --build --preset fuzz --target nrbf_fuzz

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
artifacts="$root/build/fuzz/nrbf_artifacts"
mkdir -p "$work/corpus" "$artifacts"
cp tests/data/nrbf_corpus/*.bin "$work/corpus/"

status=0
"$root/build/fuzz/nrbf_fuzz" "$work/corpus" \
  -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=16384 \
  -artifact_prefix="$artifacts/" -print_final_stats=1 || status=$?
if [ "$status" -ne 0 ]; then
  echo "run_nrbf_fuzz: FAIL (exit $status); inputs in $artifacts" >&2
  exit "$status"
fi
echo "run_nrbf_fuzz: ok, ${seconds}s without a fault"

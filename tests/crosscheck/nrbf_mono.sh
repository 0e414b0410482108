#!/usr/bin/env bash
# Save files against Mono's BinaryFormatter, both ways: Mono deserializes every file our writer
# makes and finds every field equal, and our reader finds every field of Mono's files equal.
#
#   bash tests/crosscheck/nrbf_mono.sh <build-dir>
#
# Needs game_tests built in <build-dir>, and mcs and mono (scripts/setup-deps installs them).
# With NRBF_REFRESH_CORPUS=1 the files are also copied into tests/data/nrbf_corpus, where the
# unit tests and the fuzzer pick them up.
set -euo pipefail

build=$(cd "${1:?usage: nrbf_mono.sh <build-dir>}" && pwd)
src=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)

for tool in mcs mono; do
  if ! command -v "$tool" >/dev/null; then
    echo "nrbf_mono: FAIL: '$tool' not found; install mono-mcs and mono-runtime" >&2
    exit 1
  fi
done
tests=""
for candidate in "$build/game_tests" "$build/tests/game_tests"; do
  [ -x "$candidate" ] && tests=$candidate && break
done
if [ -z "$tests" ]; then
  echo "nrbf_mono: FAIL: game_tests is not built in $build" >&2
  exit 1
fi

work="$build/nrbf_check"
rm -rf "$work"
mkdir -p "$work/mono" "$work/ours"
mcs -nologo -warnaserror+ -out:"$work/NrbfCheck.exe" "$src"/tools/nrbf_check/*.cs

echo "== Mono writes"
mono "$work/NrbfCheck.exe" write "$work/mono"

echo "== we read Mono's files and write ours"
NRBF_MONO_DIR="$work" "$tests" --gtest_filter='NrbfMonoCrossCheck.*' --gtest_brief=1 \
  | tee "$work/gtest.log"
if grep -q SKIPPED "$work/gtest.log" || ! grep -q 'PASSED.* 3 tests' "$work/gtest.log"; then
  echo "nrbf_mono: FAIL: the C++ half did not run" >&2
  exit 1
fi

echo "== Mono reads ours"
mono "$work/NrbfCheck.exe" verify "$work/ours"

if [ "${NRBF_REFRESH_CORPUS:-0}" = 1 ]; then
  corpus="$src/tests/data/nrbf_corpus"
  mkdir -p "$corpus"
  for f in "$work"/mono/*.bin; do cp "$f" "$corpus/mono_$(basename "$f")"; done
  for f in "$work"/ours/*.bin; do cp "$f" "$corpus/ours_$(basename "$f")"; done
  echo "nrbf_mono: refreshed $corpus"
fi
echo "nrbf_mono: ok"

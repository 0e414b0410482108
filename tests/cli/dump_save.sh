#!/usr/bin/env bash
# --dump-save prints a save file as JSON with the record's own field names and exits 0, or one
# clear line and exit status 1 when the file cannot be read.
set -euo pipefail
build=$1
here=$(cd "$(dirname "$0")" && pwd)
game="$build/railwright"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

out=$("$game" --dump-save "$here/../data/saves/save.dat")
for want in '"$type": "GameMoney"' '"money": 1234' '"level": 12' '"rails_build_restrictions": [' \
            '"timeWhenFirstAd": 0'; do
  grep -qF "$want" <<<"$out" || { echo "FAIL: dump lacks $want"; echo "$out"; exit 1; }
done

head -c 100 "$here/../data/saves/save.dat" > "$dir/torn.dat"
for bad in "$dir/torn.dat" "$dir/missing.dat"; do
  set +e
  "$game" --dump-save "$bad" >"$dir/out" 2>"$dir/err"; rc=$?
  set -e
  [ $rc -eq 1 ] || { echo "FAIL: $bad exited $rc"; exit 1; }
  [ "$(wc -l <"$dir/err")" -eq 1 ] || { echo "FAIL: not one line: $(cat "$dir/err")"; exit 1; }
  [ ! -s "$dir/out" ] || { echo "FAIL: printed something for $bad"; exit 1; }
done
echo "dump ok"

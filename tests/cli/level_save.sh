#!/usr/bin/env bash
# The level save across real runs of the game: quitting level 3 mid-play writes save_level.dat,
# the next start resumes it and deletes it, --level N deletes it and starts afresh, and a damaged
# file is kept as save_level.dat.bad with one line on stderr.
set -euo pipefail
build=$1
game="$build/railwright"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
save="$dir/save_level.dat"
fail() { echo "FAIL: $*"; exit 1; }
has_train() {
  local dump
  dump=$("$game" --dump-save "$save" 2>/dev/null) && grep -qF 'LevelSerializer+LocomotiveInfo' <<<"$dump"
}

# Ten seconds of level 3: Red's first train is out when the run ends.
"$game" --headless --frames 600 --seed 3 --data-dir "$dir" --level 3 2>"$dir/err"
[ -s "$save" ] || fail "quitting level 3 wrote no level save"
has_train || fail "the level save holds no train"

# The next start of the level scene resumes it (the hangar would lead there too): the file is
# used once, and the quit writes it again.
cp "$save" "$dir/first.dat"
"$game" --headless --frames 1 --scene scene2 --data-dir "$dir" 2>"$dir/err"
[ ! -e "$save.bad" ] || fail "a good level save was refused: $(cat "$dir/err")"
[ -s "$save" ] || fail "quitting the resumed level wrote no level save"
has_train || fail "the resumed level lost its train"

# --level N starts afresh: the level save is gone before the level starts.
"$game" --headless --frames 3 --data-dir "$dir" --level 3 2>"$dir/err"
[ -s "$save" ] || fail "quitting the fresh level 3 wrote no level save"
! has_train || fail "--level 3 resumed the old level"

# A damaged file: a fresh level, the file kept aside, one line.
head -c 200 "$dir/first.dat" > "$save"
"$game" --headless --frames 1 --scene scene2 --data-dir "$dir" 2>"$dir/err"
cmp -s "$save.bad" <(head -c 200 "$dir/first.dat") || fail "the damaged file was not kept as .bad"
[ "$(grep -c 'save_level.dat' "$dir/err")" -eq 1 ] || fail "not one line: $(cat "$dir/err")"
echo "level save ok"

#!/usr/bin/env bash
# The level save across real runs of the game: quitting level 3 mid-play writes save_level.dat,
# the next start resumes it and moves it aside as save_level.dat.resumed until it leaves a newer
# one (a kill loses nothing: the next start resumes the copy), --level N deletes both and starts
# afresh (on a read-only folder too, leaving the file as it is),
# and a damaged file is kept as save_level.dat.bad with one line on stderr.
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
[ ! -e "$save.resumed" ] || fail "the newer save left the copy it was resumed from"
has_train || fail "the resumed level lost its train"

# A resumed level whose game is killed mid-play has its save moved aside, not lost: the next
# start resumes the copy, and its quit's save supersedes it.
cp "$save" "$dir/resumed.dat"
rc=0
timeout -s KILL 4 "$game" --headless --frames 100000000 --scene scene2 --data-dir "$dir" \
  2>"$dir/err" || rc=$?
[ "$rc" -eq 137 ] || fail "the resumed run was not killed mid-play (status $rc)"
[ ! -e "$save" ] || fail "the resumed level save is still in its place"
cmp -s "$save.resumed" "$dir/resumed.dat" || fail "the killed resumed level lost its save"
"$game" --headless --frames 1 --scene scene2 --data-dir "$dir" 2>"$dir/err"
has_train || fail "the level resumed after the kill lost its train"
[ ! -e "$save.resumed" ] || fail "the save after the kill left the copy"

# --level N on a read-only folder (a private read-only bind mount; needs root, skipped
# elsewhere): level N afresh, as on a folder that can be written, every file left as it was,
# and the folder said once not to be writable.
if unshare --mount --propagation private true 2>/dev/null; then
  ro="$dir/ro" fresh="$dir/fresh"
  mkdir "$ro" "$fresh"
  cp "$dir/save.dat" "$ro/"
  cp "$dir/first.dat" "$ro/save_level.dat"
  cp -a "$ro/." "$fresh/"
  run=(--headless --frames 3 --seed 3 --level 3 --adverts none --print-digest)
  want=$("$game" "${run[@]}" --data-dir "$fresh" 2>/dev/null)
  got=$(unshare --mount --propagation private bash -c \
    'mount --bind "$1" "$1" && mount -o remount,ro,bind "$1" && shift && "$@"' \
    _ "$ro" "$game" "${run[@]}" --data-dir "$ro" 2>"$dir/err")
  [ "$got" = "$want" ] ||
    fail "--level 3 on a read-only folder did not start level 3 afresh: $(cat "$dir/err")"
  cmp -s "$ro/save_level.dat" "$dir/first.dat" || fail "the read-only folder's level save changed"
  cmp -s "$ro/save.dat" "$dir/save.dat" || fail "the read-only folder's progress changed"
  [ "$(grep -c 'cannot write to the data folder' "$dir/err")" -eq 1 ] ||
    fail "the read-only folder was not said once: $(cat "$dir/err")"
  [ "$(grep -c 'not deleted: .*save_level.dat' "$dir/err")" -eq 1 ] ||
    fail "the level save that stays was not said once: $(cat "$dir/err")"
fi

# --level N starts afresh, whatever level save or copy aside there was.
cp "$dir/first.dat" "$save.resumed"
"$game" --headless --frames 3 --data-dir "$dir" --level 3 2>"$dir/err"
[ ! -e "$save.resumed" ] || fail "--level 3 left the copy aside"
[ -s "$save" ] || fail "quitting the fresh level 3 wrote no level save"
! has_train || fail "--level 3 resumed the old level"

# A damaged file: a fresh level, the file kept aside, one line.
head -c 200 "$dir/first.dat" > "$save"
"$game" --headless --frames 1 --scene scene2 --data-dir "$dir" 2>"$dir/err"
cmp -s "$save.bad" <(head -c 200 "$dir/first.dat") || fail "the damaged file was not kept as .bad"
[ "$(grep -c 'save_level.dat' "$dir/err")" -eq 1 ] || fail "not one line: $(cat "$dir/err")"
echo "level save ok"

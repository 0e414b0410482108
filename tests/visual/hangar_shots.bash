# Sourced by the hangar's visual tests: one picture of the game into $work/<name>.png.
# take_shot <name> <data dir> <game arguments...>: runs the game in the window with
# --capture-only --screenshot, fails on a crash or on a reported problem, makes the picture the
# one checked, keeps it on failure, and copies it to RW_KEEP_SHOTS when that is set.
# (Named .bash so that the test runner, which runs every *.sh here, leaves it alone.)
take_shot() {
  local name=$1 data=$2 lang=${LANG_CODE:-en}
  shift 2
  if ! LANGUAGE=$lang "$exe" --capture-only --screenshot "$work/$name.png" --data-dir "$data" \
      "$@" 2>"$work/$name.err"; then
    echo "FAIL: railwright ($name) failed"; cat "$work/$name.err"; exit 1
  fi
  if grep -q "missing\|cannot\|no object template" "$work/$name.err"; then
    echo "FAIL: $name reported problems:"; cat "$work/$name.err"; exit 1
  fi
  image_use "$work/$name.png"
  keep_on_failure "$build/visual-failures/hangar-$name.png"
  cp "$work/$name.png" "${RW_KEEP_SHOTS:-$work}/hangar-$name.png" 2>/dev/null || true
}

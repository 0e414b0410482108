# Sourced by the hangar's visual tests (after image_checks.bash, hangar_shots.bash and
# begin_screenshot_test): one screenshot of the hangar opened at a level.
shoot() {  # shoot <name> <language code> <level> [progress file] [more args...]
  local name=$1 lang=$2 level=$3 progress=${4:-}
  shift 4 || shift $#
  mkdir -p "$work/data-$name"
  [ -n "$progress" ] && cp "$progress" "$work/data-$name/quest_progress.dat"
  LANG_CODE=$lang take_shot "$name" "$work/data-$name" --level "$level" --scene SceneQuest "$@"
}

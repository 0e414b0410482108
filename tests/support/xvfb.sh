# Sourced by visual tests: starts a private Xvfb with software GL.
# After sourcing, DISPLAY points at it; the caller's EXIT trap kills "$XVFB_PID".
#
# Xvfb chooses a free display itself (-displayfd): tests run in parallel, and picking a number
# here by looking for lock files lets two of them share one server, so the first to finish would
# take the other's display away.
start_xvfb() {
  local w=${1:-1280} h=${2:-720}
  local fifo n=""
  fifo=$(mktemp -u /tmp/rw-xvfb.XXXXXX)
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 "${w}x${h}x24" -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
  XVFB_PID=$!
  read -r -t 20 n <"$fifo" || true
  rm -f "$fifo"
  if [ -z "$n" ] || ! kill -0 "$XVFB_PID" 2>/dev/null; then
    echo "cannot start Xvfb" >&2
    return 1
  fi
  export DISPLAY=":$n" LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy
}

# The start of a screenshot test: exe (the game under test: $RW_EXE or <build>/railwright), work
# (a scratch folder, removed on exit) and a private Xvfb of the given size, stopped on exit.
begin_screenshot_test() {
  local build=$1 w=${2:-1280} h=${3:-720}
  exe=${RW_EXE:-$build/railwright}
  work=$(mktemp -d)
  trap 'rm -rf "$work"; kill "${XVFB_PID:-}" 2>/dev/null || true' EXIT
  start_xvfb "$w" "$h"
}

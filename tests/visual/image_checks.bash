# Sourced by visual tests: checks on one PNG with ImageMagick. Regions are x y w h in pixels from
# the top left. Each check prints a line; checks_done fails the test when one of them failed.
# (Named .bash so that the test runner, which runs every *.sh here, leaves it alone.)
IMG=""
FAILED=0
KEEP=""

image_use() { IMG=$1; }

# Positions in reference units of the 1280-wide canvas: `reference_width_for W` once per screen
# size, then `at 100` gives the pixel for 100 units on a screen W pixels wide.
_K=1
reference_width_for() { _K=$(awk -v w="$1" 'BEGIN { print w / 1280 }'); }
at() { awk -v k="$_K" -v v="$1" 'BEGIN { printf "%d", v * k + 0.5 }'; }
keep_on_failure() { KEEP=$1; }

# Screen point (origin bottom left) of a world point (x, y, z) under the level camera, with the
# camera's placement for the screen's aspect (x of the camera, pitch, orthographic half height),
# moved by (right, up) world units in the camera's picture plane.
screen_of() {
  awk -v W="$1" -v H="$2" -v x="$3" -v y="$4" -v z="$5" -v dr="${6:-0}" -v du="${7:-0}" 'BEGIN {
    a = W / H
    if (a < 1.46699) { cx = 3.8; pd = 25 } else if (a < 1.6888889) { cx = -22; pd = 22.3 }
    else if (a < 1.8888888) { cx = -38; pd = 20.5 } else if (a < 2.08) { cx = -58; pd = 17.8 }
    else { cx = -72; pd = 16.5 }
    half = (a >= 1.971 ? 61.25 : 62.2) / a
    p = pd * atan2(0, -1) / 180; k = (H / 2) / half
    sx = -(z - 50) + dr; sy = (x - cx) * sin(p) + (y - 50) * cos(p) + du
    printf "%.1f %.1f\n", W / 2 + sx * k, H / 2 + sy * k }'
}

_hex() { local h=$1; echo $((16#${h:1:2})) $((16#${h:3:2})) $((16#${h:5:2})); }

# Mean colour of a region as "r g b" (0..255).
region_mean() {
  convert "$IMG" -crop "${3}x${4}+${1}+${2}" +repage -colorspace sRGB -scale '1x1!' \
    -format '%[fx:int(255*r+0.5)] %[fx:int(255*g+0.5)] %[fx:int(255*b+0.5)]' info:
}

# Fraction of a region's pixels within `tol` (sum of channel differences, 0..765) of a colour:
# the absolute difference from a flat image of that colour, summed over the channels, is under
# the threshold. (Per-pixel -fx expressions would take seconds on a full-HD region.)
region_fraction() {
  local cut
  cut=$(awk -v t="$6" 'BEGIN { printf "%.6f", (t - 0.5) * 100 / 255 }')
  convert "$IMG" -crop "${3}x${4}+${1}+${2}" +repage -colorspace sRGB -alpha off \
    \( +clone -fill "$5" -colorize 100 \) -compose difference -composite \
    -separate -evaluate-sequence add -threshold "${cut}%" -format '%[fx:1-mean]' info:
}

_report() {
  if [ "$1" = ok ]; then echo "  ok    $2"; else echo "  FAIL  $2"; FAILED=1; fi
}

expect_size() {
  local got
  got=$(identify -format '%w %h' "$IMG")
  [ "$got" = "$1 $2" ] && _report ok "size $got" || _report fail "size $got, expected $1 $2"
}

expect_min_colours() {
  local n
  n=$(identify -format '%k' "$IMG")
  [ "$n" -ge "$1" ] && _report ok "$n colours" || _report fail "only $n colours (blank frame?)"
}

# expect_colour name x y w h "#RRGGBB" tolerance-per-channel
expect_colour() {
  local name=$1 r g b er eg eb
  read -r r g b <<<"$(region_mean "$2" "$3" "$4" "$5")"
  read -r er eg eb <<<"$(_hex "$6")"
  local d=$(( (r>er?r-er:er-r) > (g>eg?g-eg:eg-g) ? (r>er?r-er:er-r) : (g>eg?g-eg:eg-g) ))
  d=$(( d > (b>eb?b-eb:eb-b) ? d : (b>eb?b-eb:eb-b) ))
  local msg="$name: ($r, $g, $b), expected $6 within $7"
  [ "$d" -le "$7" ] && _report ok "$msg" || _report fail "$msg"
}

expect_not_colour() {
  local name=$1 r g b er eg eb
  read -r r g b <<<"$(region_mean "$2" "$3" "$4" "$5")"
  read -r er eg eb <<<"$(_hex "$6")"
  local d=$(( (r>er?r-er:er-r) + (g>eg?g-eg:eg-g) + (b>eb?b-eb:eb-b) ))
  local msg="$name: ($r, $g, $b), must differ from $6 by more than $7"
  [ "$d" -gt "$7" ] && _report ok "$msg" || _report fail "$msg"
}

# expect_text name x y w h "#ink" min-fraction: glyph ink covers at least that share of the box.
expect_text() {
  local f
  f=$(region_fraction "$2" "$3" "$4" "$5" "$6" 60)
  local msg="$1: ink $6 covers $f of the box, at least $7 expected"
  awk -v f="$f" -v m="$7" 'BEGIN { exit !(f >= m) }' && _report ok "$msg" || _report fail "$msg"
}

expect_no_text() {
  local f
  f=$(region_fraction "$2" "$3" "$4" "$5" "$6" 60)
  local msg="$1: ink $6 covers $f of the box, none expected"
  awk -v f="$f" 'BEGIN { exit !(f < 0.002) }' && _report ok "$msg" || _report fail "$msg"
}

# Pixels that differ (by more than 12 %) between two pictures within a box x y w h, in pixels;
# uses the scratch folder $work.
changed_pixels() {
  convert "$1" -crop "${5}x${6}+${3}+${4}" +repage "$work/a.png"
  convert "$2" -crop "${5}x${6}+${3}+${4}" +repage "$work/b.png"
  local n
  n=$(compare -metric AE -fuzz 12% "$work/a.png" "$work/b.png" null: 2>&1 || true)
  [[ "$n" =~ ^[0-9]+$ ]] && echo "$n" || echo 0
}

# expect_changed_between name a.png b.png x y w h min-pixels: at least that many pixels of the box
# (reference units) differ between the two pictures.
expect_changed_between() {
  local n
  n=$(changed_pixels "$2" "$3" "$(at "$4")" "$(at "$5")" "$(at "$6")" "$(at "$7")")
  [ "$n" -ge "$8" ] && _report ok "$1: $n pixels changed" || _report fail "$1: only $n pixels changed"
}

# Recording lines of a tap at reference point (x, y) from the top left, on a screen H pixels
# high: the pointer moves there, presses, releases, and two frames let the click land.
recorded_tap() {
  local x y
  x=$(at "$1"); y=$(( H - $(at "$2") ))
  echo "f 0.1"; echo "i 0 $x $y 0"
  echo "f 0.1"; echo "i 1 $x $y 0"
  echo "f 0.1"; echo "i 2 $x $y 0"
  echo "f 0.1"; echo "f 0.1"
}

checks_done() {
  if [ "$FAILED" -ne 0 ]; then
    if [ -n "$KEEP" ]; then
      mkdir -p "$(dirname "$KEEP")"
      cp "$IMG" "$KEEP"
      echo "FAIL: $1 (picture kept as $KEEP)"
    else
      echo "FAIL: $1"
    fi
    exit 1
  fi
  echo "$1: all checks passed"
}

# Nine seconds of a W x H level, with its intro dialog read through: from 2.5 s a tap every half
# second on the right strip's foot, below its buttons, where a tap does nothing once the dialog
# is gone. Written to the file given.
intro_read_recording() {  # intro_read_recording W H file
  {
    echo "railwright-recording 1"; echo "seed 5"; echo "screen $1 $2"
    for _ in $(seq 1 25); do echo "f 0.1"; done
    for _ in $(seq 1 6); do
      echo "f 0.1"; echo "i 1 $(($1 - 60)) 12 0"; echo "f 0.1"; echo "i 2 $(($1 - 60)) 12 0"
      for _ in $(seq 1 3); do echo "f 0.1"; done
    done
    for _ in $(seq 1 35); do echo "f 0.1"; done
  } >"$3"
}

# The three feature tutorials marked as seen in a new data folder, for pictures of other things
# that a tutorial would otherwise cover (a folder with preferences already is left as it is).
tutorials_seen() {  # tutorials_seen <data folder>
  mkdir -p "$1"
  [ -e "$1/prefs.json" ] || echo '{"int": {"TutorialSpeedUp": 1, "TutorialRailDestroyer": 1, "TutorialMulticolorExpress": 1}, "float": {}, "string": {}}' \
    >"$1/prefs.json"
}

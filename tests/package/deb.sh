#!/usr/bin/env bash
# The .deb as a player gets it: CPack builds it from this build; dpkg installs it into a scratch
# root (the machine is left alone), with the build tree and the source tree's assets hidden so
# that the installed game can only use its own files; there it reports its version, runs a few
# frames of the hangar and of a level headless, and ships a valid desktop entry, icon set and
# metainfo; its dependencies name the package of every library it links, and apt can resolve
# them on this machine; removing it leaves nothing behind.
set -euo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
source_assets=$(cd "$here/../../assets" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
app=org.railwright.Railwright
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[ -n "$version" ] || fail "no project version in $build/CMakeCache.txt"

echo "== cpack"
cpack --config "$build/CPackConfig.cmake" -B "$work/pkg" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; fail "cpack failed"; }
debs=("$work"/pkg/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "cpack made no single .deb: ${debs[*]}"
deb=${debs[0]}
[ "$(dpkg-deb -f "$deb" Package)" = railwright ] || fail "package name $(dpkg-deb -f "$deb" Package)"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "package version $(dpkg-deb -f "$deb" Version)"
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"

echo "== dependencies"
owner_of() { dpkg -S "$1" 2>/dev/null | head -1 | cut -d: -f1; }
# Every library the binary links belongs to a package the .deb depends on.
while read -r lib; do
  path=$(ldconfig -p | awk -v l="$lib" '$1 == l && !done { print $NF; done = 1 }')
  [ -n "$path" ] || fail "$lib is not on this machine"
  owner=$(owner_of "$path") || owner=$(owner_of "$(readlink -f "$path")") ||
    fail "no package owns $path"
  [[ ", $depends," == *", $owner "* || ", $depends," == *", $owner,"* ]] ||
    fail "$lib comes from $owner, which the package does not depend on"
done < <(objdump -p "$build/railwright" | awk '$1 == "NEEDED" { print $2 }')
apt-get install -s "$deb" >"$work/apt.log" 2>&1 || { cat "$work/apt.log"; fail "apt cannot install it"; }
grep -q '^Inst railwright ' "$work/apt.log" || { cat "$work/apt.log"; fail "apt would not install it"; }

echo "== install into a scratch root"
root="$work/root"
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/triggers"
touch "$root/var/lib/dpkg/status" "$root/var/lib/dpkg/available"
# The scratch root has no packages of its own: the dependencies were checked against the machine.
export PATH="$PATH:/usr/sbin:/sbin"
rootdpkg() { dpkg --root="$root" --log=/dev/null --force-not-root --force-depends "$@"; }
rootdpkg -i "$deb" >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log"; fail "dpkg -i failed"; }

share="$root/usr/share"
for f in "$root/usr/bin/railwright" "$share/railwright/lang/en.json" \
  "$share/railwright/lang/ru.json" "$share/railwright/fonts/DejaVuSans.ttf" \
  "$share/railwright/questImages/Father.png" "$share/icons/hicolor/scalable/apps/$app.svg"; do
  [ -f "$f" ] || fail "not installed: ${f#"$root"}"
done
left=$(find "$share/railwright" -name '*.svg' -o -name README.md)
[ -z "$left" ] || fail "sources installed with the data: $left"
for s in 16 22 24 32 48 64 128 256 512; do
  icon="$share/icons/hicolor/${s}x${s}/apps/$app.png"
  [ -f "$icon" ] || fail "no ${s}x${s} icon"
  [ "$(identify -format '%wx%h' "$icon")" = "${s}x${s}" ] || fail "the ${s}x${s} icon is $(identify -format '%wx%h' "$icon")"
done
desktop="$share/applications/$app.desktop"
desktop-file-validate "$desktop" || fail "desktop entry not valid"
grep -qx "Icon=$app" "$desktop" && grep -qx "Exec=railwright" "$desktop" ||
  fail "the desktop entry does not start the installed game with its icon"
appstreamcli validate --no-net "$share/metainfo/$app.metainfo.xml" >"$work/as.log" 2>&1 ||
  { cat "$work/as.log"; fail "metainfo not valid"; }
grep -q "<release version=\"$version\"" "$share/metainfo/$app.metainfo.xml" ||
  fail "the metainfo does not name release $version"

echo "== run the installed game"
# Empty folders over the build's and the source tree's assets: were the installed game to fall
# back on them, it would find nothing and say so.
hidden() {
  unshare --mount --map-root-user sh -c \
    'mount -t tmpfs none "$1" && mount -t tmpfs none "$2" && shift 2 && exec "$@"' \
    hidden "$build/assets" "$source_assets" "$@"
}
hidden ls "$build/assets" >/dev/null 2>&1 && [ -z "$(hidden ls "$build/assets")" ] ||
  fail "cannot hide the build tree (unshare --mount --map-root-user)"
game="$root/usr/bin/railwright"
out=$(hidden "$game" --version) || fail "--version exited $?"
[ "$out" = "railwright $version" ] || fail "--version printed '$out'"
for args in "--frames 30" "--level 3 --frames 120"; do
  # shellcheck disable=SC2086
  XDG_DATA_HOME="$work/xdg" hidden "$game" --headless --seed 1 --data-dir "$work/data" $args \
    2>"$work/run.err" || { cat "$work/run.err"; fail "the installed game ($args) failed"; }
  [ ! -s "$work/run.err" ] || { cat "$work/run.err"; fail "the installed game ($args) complained"; }
done
[ -s "$work/data/save.dat" ] || fail "the installed game saved no progress"

echo "== remove"
rootdpkg --purge railwright >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log"; fail "dpkg --purge failed"; }
rest=$(find "$root" -mindepth 1 -not -path "$root/var" -not -path "$root/var/lib" \
  -not -path "$root/var/lib/dpkg" -not -path "$root/var/lib/dpkg/*")
[ -z "$rest" ] || fail "left behind after removal: $rest"
if rootdpkg -s railwright >/dev/null 2>&1; then fail "dpkg still knows the package"; fi
echo "package test passed"

#!/usr/bin/env bash
# Builds the Debian package from the build folder with CPack and checks what it holds and what it
# declares: the installed layout under /usr, no maintainer scripts (the package never touches a player's
# data), and a dependency on the package of every library the binary links.
#
# Installing the package and starting `busline --headless --demo` from it changes the machine, so it
# happens only as root on a machine that is thrown away after the run: CI's containers say so with
# BUSLINE_DISPOSABLE_MACHINE=1 (.ci/run). Elsewhere it is skipped with a note.
#   debian_package_test.sh BUILD_DIR BINARY
set -euo pipefail
build=$1
binary=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/busline-deb-XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAILED: $*" >&2
  exit 1
}

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; fail "cpack -G DEB"; }
debs=("$work"/out/busline_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "cpack made no busline_*.deb"
deb=${debs[0]}
echo "$(basename "$deb"): $(du -h "$deb" | cut -f1)"

# ---- contents ----
dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|' >"$work/contents"
for file in /usr/bin/busline /usr/share/busline/scenes/start.json /usr/share/busline/demo/demo.scn \
  /usr/share/busline/assets/core.json /usr/share/applications/com.example.busline.desktop \
  /usr/share/metainfo/com.example.busline.metainfo.xml /usr/share/man/man6/busline.6.gz \
  /usr/share/icons/hicolor/scalable/apps/busline.svg /usr/share/icons/hicolor/48x48/apps/busline.png \
  /usr/share/icons/hicolor/256x256/apps/busline.png; do
  grep -qxF "$file" "$work/contents" || fail "$file is not in the package"
done
outside=$(grep -v '^/usr/' "$work/contents" | grep -vx '/' || true)
[ -z "$outside" ] || fail "files outside /usr: $outside"
if grep -q 'busline-content$' "$work/contents"; then fail "the build tree's marker is in the package"; fi
control=$(dpkg-deb --ctrl-tarfile "$deb" | tar -t | sort | tr '\n' ' ')
[ "$control" = "./control ./md5sums " ] || fail "the package has more than its control files: $control"

# ---- declared fields ----
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = busline ] || fail "Package is $(field Package)"
[ "$(field Version)" = "$(ASAN_OPTIONS=detect_leaks=0 "$binary" --version | awk '{print $2}')" ] ||
  fail "Version $(field Version) is not the binary's"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "Architecture is $(field Architecture)"
[ "$(field Section)" = games ] || fail "Section is $(field Section)"
depends=$(field Depends)
echo "Depends: $depends"
# The package names of Depends, without their versions, one a line.
echo "$depends" | tr ',|' '\n\n' | sed 's/(.*)//; s/[[:space:]]//g' | grep . >"$work/declared"
declared() { grep -qxF "$1" "$work/declared"; }
# What the game opens without linking it: the UI's font, and the GLX and EGL libraries SDL loads for the
# OpenGL context.
for package in fonts-dejavu-core libgl1 libegl1; do
  declared "$package" || fail "$package is not declared"
done

# The package owning each library the binary links directly must be declared.
owner() {
  local path=$1 candidate
  for candidate in "$path" "$(readlink -f "$path")" "${path#/usr}" "/usr$path"; do
    dpkg -S "$candidate" 2>/dev/null | head -n 1 | cut -d: -f1 && return 0
  done
  return 1
}
readelf -d "$binary" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' >"$work/needed"
[ -s "$work/needed" ] || fail "readelf found no linked libraries"
while read -r lib; do
  path=$(ldd "$binary" | awk -v lib="$lib" '$1 == lib {print $3}')
  [ -n "$path" ] || fail "ldd does not resolve $lib"
  package=$(owner "$path") || fail "no Debian package owns $path"
  declared "$package" || fail "$lib comes from $package, which Depends does not name"
  echo "  $lib -> $package"
done <"$work/needed"

# ---- installing it (disposable machines only) ----
if [ "$(id -u)" -ne 0 ] || [ "${BUSLINE_DISPOSABLE_MACHINE:-}" != 1 ]; then
  echo "not installing the package: that needs root on a disposable machine (BUSLINE_DISPOSABLE_MACHINE=1)"
  exit 0
fi
if dpkg-query -W -f='${Status}' busline 2>/dev/null | grep -q "install ok installed"; then
  fail "a busline package is installed already; this test installs and removes its own"
fi
lock=()
command -v flock >/dev/null && lock=(flock /tmp/apt.lock)
export DEBIAN_FRONTEND=noninteractive
"${lock[@]}" apt-get install -y -o DPkg::Lock::Timeout=300 "$deb" >"$work/apt.log" 2>&1 ||
  { cat "$work/apt.log"; fail "apt-get install $deb"; }
trap '"${lock[@]}" apt-get remove -y -o DPkg::Lock::Timeout=300 busline >/dev/null 2>&1; rm -rf "$work"' EXIT
mkdir "$work/home"
status=0
(cd "$work" && env -u BUSLINE_CONTENT -u DISPLAY -u WAYLAND_DISPLAY -u XDG_DATA_HOME HOME="$work/home" \
  PATH=/usr/bin:/bin busline --headless --demo) >"$work/demo.log" 2>&1 || status=$?
tail -n 3 "$work/demo.log"
[ "$status" -eq 0 ] || { cat "$work/demo.log"; fail "the installed package's demo exited with $status"; }
grep -Eq '^[0-9]+ passed, 0 failed$' "$work/demo.log" || fail "the demo's summary is missing"
echo "installed $(basename "$deb") and played its demo as busline"

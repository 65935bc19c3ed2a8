#!/usr/bin/env bash
# The game as a player gets it from `cmake --install`: installed into a temporary prefix, then the prefix
# is copied elsewhere, so neither the build folder nor the source tree is anywhere near the binary. The
# copy plays the headless demo to its summary, its desktop entry and AppStream metadata validate, and
# the installed tree is left as it was (the player's data goes to the XDG data folder).
#   installed_game_test.sh BUILD_DIR
set -euo pipefail
build=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/busline-install-XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAILED: $*" >&2
  exit 1
}

cmake --install "$build" --prefix "$work/prefix" >"$work/install.log" || { cat "$work/install.log"; fail "cmake --install"; }
cp -a "$work/prefix" "$work/moved"
rm -rf "$work/prefix"
root=$work/moved
game=$root/bin/busline

for file in bin/busline share/busline/scenes/start.json share/busline/demo/demo.scn \
  share/applications/com.example.busline.desktop share/metainfo/com.example.busline.metainfo.xml \
  share/icons/hicolor/scalable/apps/busline.svg share/man/man6/busline.6.gz \
  share/icons/hicolor/{16x16,24x24,32x32,48x48,64x64,128x128,256x256,512x512}/apps/busline.png; do
  [ -f "$root/$file" ] || fail "$file is not installed"
done
if find "$root" -name busline-content | grep -q .; then fail "the build tree's marker was installed"; fi

desktop-file-validate "$root/share/applications/com.example.busline.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$root/share/metainfo/com.example.busline.metainfo.xml" >"$work/appstream.log" ||
  { cat "$work/appstream.log"; fail "appstreamcli validate"; }
version=$("$game" --version | awk '{print $2}')
grep -q "<release version=\"$version\"" "$root/share/metainfo/com.example.busline.metainfo.xml" ||
  fail "the AppStream metadata has no release entry for version $version"
zgrep -q -- "BUSLINE_CONTENT" "$root/share/man/man6/busline.6.gz" || fail "the man page does not describe --help"

# The demo from a neutral folder, with no content named anywhere and a home of its own.
find "$root" -printf '%P %s %T@\n' | sort >"$work/before"
mkdir "$work/home" "$work/elsewhere"
status=0
(cd "$work/elsewhere" && env -u BUSLINE_CONTENT -u DISPLAY -u WAYLAND_DISPLAY -u XDG_DATA_HOME HOME="$work/home" \
  "$game" --headless --demo) >"$work/demo.log" 2>&1 || status=$?
tail -n 3 "$work/demo.log"
[ "$status" -eq 0 ] || { cat "$work/demo.log"; fail "the installed demo exited with $status"; }
grep -Eq '^[0-9]+ passed, 0 failed$' "$work/demo.log" || fail "the demo's summary is missing"
[ -f "$work/home/.local/share/busline/demo/prefs.db" ] || fail "the demo's store is not in the XDG data folder"
find "$root" -printf '%P %s %T@\n' | sort >"$work/after"
diff "$work/before" "$work/after" || fail "running the game changed the installed tree"

# The content played was the copy's own: without it, the binary names every place it looked in.
mv "$root/share/busline" "$root/share/busline.away"
status=0
env -u BUSLINE_CONTENT "$game" --headless --demo --data-dir "$work/data" 2>"$work/error.log" || status=$?
[ "$status" -eq 2 ] || fail "without content the game exited with $status, not 2"
grep -q "no game content found" "$work/error.log" || { cat "$work/error.log"; fail "no clear error"; }
grep -qF "$root/share/busline: no such folder" "$work/error.log" || { cat "$work/error.log"; fail "the prefix is not named"; }
echo "installed game played its demo from $root"

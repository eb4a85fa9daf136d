#!/usr/bin/env bash
# The files `cmake --install` puts on a desktop pass the desktop's own
# validators: the menu entry (desktop-file-validate) and the AppStream
# metainfo (appstreamcli, without the network).
# usage: check_desktop_files.sh BUILD_DIR
set -euo pipefail
build=$1
for tool in desktop-file-validate appstreamcli; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed (bash scripts/install-deps installs it)"; exit 1; }
done
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
cmake --install "$build" --prefix "$root/usr" >/dev/null

app=org.bulkrate.Bulkrate
desktop-file-validate "$root/usr/share/applications/$app.desktop"
appstreamcli validate --no-net "$root/usr/share/metainfo/$app.metainfo.xml"
# The icon the entry names is there in both forms the theme looks for.
grep -qx "Icon=$app" "$root/usr/share/applications/$app.desktop"
test -s "$root/usr/share/icons/hicolor/scalable/apps/$app.svg"
# A PNG's width and height are the big-endian words at bytes 16 and 20.
png="$root/usr/share/icons/hicolor/64x64/apps/$app.png"
[ "$(od -An -tx1 -N8 "$png" | tr -d ' ')" = 89504e470d0a1a0a ] || { echo "FAIL: $png is no PNG"; exit 1; }
[ "$(od -An -tx1 -j16 -N8 "$png" | tr -d ' ')" = 0000004000000040 ] || { echo "FAIL: $png is not 64 x 64"; exit 1; }
echo "desktop files valid"

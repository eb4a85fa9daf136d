#!/usr/bin/env bash
# The Debian package CPack builds from the build tree: it holds exactly the
# program and its desktop files, depends on run-time packages only, and the
# program unpacked from it runs a dry run.
# usage: check_deb_package.sh BUILD_DIR SAMPLES_DIR
set -euo pipefail
build=$1
samples=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; echo "FAIL: cpack could not build the package"; exit 1; }
debs=("$work"/out/bulkrate_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { echo "FAIL: expected one bulkrate_*.deb, got: ${debs[*]}"; exit 1; }
deb=${debs[0]}

app=org.bulkrate.Bulkrate
expected="./usr/bin/bulkrate
./usr/share/applications/$app.desktop
./usr/share/doc/bulkrate/README.md
./usr/share/doc/bulkrate/changelog.gz
./usr/share/doc/bulkrate/copyright
./usr/share/icons/hicolor/64x64/apps/$app.png
./usr/share/icons/hicolor/scalable/apps/$app.svg
./usr/share/man/man1/bulkrate.1.gz
./usr/share/metainfo/$app.metainfo.xml"
dpkg-deb -x "$deb" "$work/root"
actual=$(cd "$work/root" && find . ! -type d | LC_ALL=C sort)
if [ "$actual" != "$expected" ]; then
  echo "FAIL: the package holds other files than expected"
  diff <(echo "$expected") <(echo "$actual") || true
  exit 1
fi

# The manual page is the program's --help, every option and exit status in it.
man=$(zcat "$work/root/usr/share/man/man1/bulkrate.1.gz" | sed 's/\\-/-/g')
for part in version help browser-data texts SIGHUP SIGQUIT '程序内部出错'; do
  grep -q -e "$part" <<<"$man" || { echo "FAIL: the manual page lacks $part"; exit 1; }
done
# Made in a UTF-8 locale: the Chinese words of --help, not question marks.
grep -q '不评价名单' <<<"$man" || { echo "FAIL: the manual page lost its Chinese words"; exit 1; }
if grep -q '???' <<<"$man"; then echo "FAIL: the manual page holds question marks for characters"; exit 1; fi
grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
  "$work/root/usr/share/doc/bulkrate/copyright" || { echo "FAIL: the copyright file is not in Debian's format"; exit 1; }
zcat "$work/root/usr/share/doc/bulkrate/changelog.gz" | grep -q "^bulkrate $(dpkg-deb -f "$deb" Version | cut -d- -f1) " ||
  { echo "FAIL: the changelog does not name this version"; exit 1; }
grep -q 'Exit status' "$work/root/usr/share/doc/bulkrate/README.md" ||
  { echo "FAIL: the installed README is not the project's"; exit 1; }

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for needed in libqt6widgets6 libqt6webenginewidgets6 libqt6webenginecore6 fonts-wqy-microhei qt6-translations-l10n; do
  grep -qE "(^|, )$needed( |,|$)" <<<"$depends" || { echo "FAIL: $needed missing from Depends"; exit 1; }
done
# Build tools and headers are no run-time dependency.
if grep -qE -- '-dev\b|cmake|ninja|gtest|gmock|clang|rsvg' <<<"$depends"; then
  echo "FAIL: Depends names a build-time package"; exit 1
fi

# A dry run of the unpacked program, in a home of its own.
mkdir -p "$work/home"
out=$(HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share" \
  "$work/root/usr/bin/bulkrate" --inspect "$samples/rating-list.html" --qq 10001)
grep -q '"dealId": "2023010112345678"' <<<"$out" || { echo "FAIL: the dry run printed no deal:"; echo "$out"; exit 1; }
grep -qx '{"rows": 5, "complete": false}' <<<"$out" || { echo "FAIL: the dry run's last line is wrong:"; echo "$out"; exit 1; }
# Which settings file the program reads: a refused site base names it. A
# sys.ini beside the program wins over the one in the config folder (so a
# portable copy keeps its own), and --settings wins over both.
site() { printf '[\xd5\xbe\xb5\xe3]\r\naccountBase=%s\r\n' "$1"; } # [站点] in GBK
mkdir -p "$work/home/.config/bulkrate"
site http://config.test/ >"$work/home/.config/bulkrate/sys.ini"
site http://beside.test/ >"$work/root/usr/bin/sys.ini"
: >"$work/given.ini"
inspect() {
  HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share" \
    "$work/root/usr/bin/bulkrate" --inspect "$samples/rating-list.html" "$@" 2>&1
}
if out=$(inspect) || ! grep -q "$work/root/usr/bin/sys.ini 的" <<<"$out"; then
  echo "FAIL: the sys.ini beside the program was not the one read: $out"; exit 1
fi
inspect --settings "$work/given.ini" >/dev/null || { echo "FAIL: --settings did not win over both files"; exit 1; }

echo "package $(basename "$deb") holds the expected files and runs"

#!/usr/bin/env bash
# Builds the Debian package from the suite's own build into a temporary
# folder, then checks what it carries: the control fields, the files a
# desktop needs, the validators' verdicts, and the installed program itself.
#
# Usage: tst_package.sh BUILD_DIR CPACK VERSION
set -uo pipefail
build_dir="$1"
cpack_command="$2"
version="$3"

if ! command -v dpkg-deb >/dev/null; then
  echo "SKIP: dpkg-deb is not installed (Debian package dpkg), so no package can be built here."
  exit 77
fi

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
pass() {
  echo "PASS: $*"
}

tmp="$(mktemp -d "${TMPDIR:-/tmp}/tst_package.XXXXXX")"
trap 'rm -rf "$tmp"' EXIT

# Nothing is rebuilt when the suite has just built everything.
cmake --build "$build_dir" --target blankar blankar_desktop_files >"$tmp/build.log" 2>&1 ||
  { cat "$tmp/build.log"; echo "FAIL: could not build what the package carries"; exit 1; }
"$cpack_command" -G DEB --config "$build_dir/CPackConfig.cmake" -B "$tmp/out" >"$tmp/cpack.log" 2>&1 ||
  { cat "$tmp/cpack.log"; echo "FAIL: cpack could not build the package"; exit 1; }

deb="$tmp/out/blankar_${version}_$(dpkg --print-architecture).deb"
if [ ! -f "$deb" ]; then
  ls "$tmp/out"
  echo "FAIL: the package is not named blankar_VERSION_ARCH.deb"
  exit 1
fi
pass "built $(basename "$deb")"

# Control fields.
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = blankar ] && pass "Package" || fail "Package is '$(field Package)'"
[ "$(field Version)" = "$version" ] && pass "Version" || fail "Version is '$(field Version)', not $version"
[[ "$(field Maintainer)" =~ ^[^\<]+\ \<[^@\>]+@[^\>]+\>$ ]] && pass "Maintainer" || fail "Maintainer '$(field Maintainer)'"
[ -n "$(field Section)" ] && pass "Section" || fail "no Section"
description="$(field Description)"
[ "$(printf '%s\n' "$description" | wc -l)" -ge 3 ] && pass "long description" || fail "no long description"
depends="$(field Depends)"
# Computed from the binary by dpkg-shlibdeps, and the run-time extras.
for dep in libqt6core6 libqt6widgets6 libqt6printsupport6 libquazip1-qt6-1 libsodium23 \
  libqt6svg6 libqt6sql6-sqlite qt6-translations-l10n fonts-liberation; do
  [[ ", $depends," == *", $dep"[\ ,]* ]] && pass "depends on $dep" || fail "Depends lacks $dep: $depends"
done

# Contents.
dpkg-deb -c "$deb" | awk '{ sub(/^\./, "", $6); for (i = 7; i <= NF; ++i) $6 = $6 " " $i; print $6 }' >"$tmp/contents"
app_id=ua.org.blankar.Blankar
expected=(
  /usr/bin/blankar
  "/usr/share/blankar/Шаблон вiдомостi.xlt"
  "/usr/share/blankar/Приклад оціночної відомості.xls"
  /usr/share/applications/$app_id.desktop
  /usr/share/metainfo/$app_id.metainfo.xml
  /usr/share/mime/packages/blankar.xml
  /usr/share/icons/hicolor/scalable/apps/$app_id.svg
  /usr/share/icons/hicolor/scalable/mimetypes/application-x-blankar-layout.svg
  /usr/share/icons/hicolor/scalable/mimetypes/application-x-blankar-back-data.svg
  /usr/share/man/man1/blankar.1.gz
  /usr/share/doc/blankar/copyright
  /usr/share/doc/blankar/changelog.gz
)
for size in 16 22 24 32 48 64 128 256; do
  expected+=(/usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png)
  expected+=(/usr/share/icons/hicolor/${size}x${size}/mimetypes/application-x-blankar-layout.png)
done
for path in "${expected[@]}"; do
  grep -qxF "$path" "$tmp/contents" && pass "carries $path" || fail "missing $path"
done
if grep -vE '^/usr/(bin|share)/' "$tmp/contents" | grep -v '^/usr/$' | grep -q .; then
  fail "files outside /usr/bin and /usr/share: $(grep -vE '^/usr/(bin|share)/' "$tmp/contents" | grep -v '^/usr/$' | tr '\n' ' ')"
fi

root="$tmp/root"
dpkg-deb -x "$deb" "$root"

# Icons have the size their folder says.
for size in 16 48 256; do
  png="$root/usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png"
  dims="$(file -b "$png" 2>/dev/null | grep -o '[0-9]* x [0-9]*')"
  [ "$dims" = "$size x $size" ] && pass "icon ${size}x${size}" || fail "icon in ${size}x${size} is '$dims'"
done

# The desktop entry opens a file in the program and names our types.
desktop="$root/usr/share/applications/$app_id.desktop"
grep -qx 'Exec=blankar %f' "$desktop" && pass "Exec with %f" || fail "Exec line: $(grep ^Exec "$desktop")"
grep -qx 'Categories=Office;Education;' "$desktop" && pass "Categories" || fail "Categories"
grep -qx 'Name=Бланкар' "$desktop" && pass "Ukrainian name" || fail "Name"
grep -q '^MimeType=.*application/x-blankar-layout;' "$desktop" && pass "MimeType has the layout file" || fail "MimeType"
grep -q '^MimeType=.*application/x-blankar-back-data;' "$desktop" && pass "MimeType has the back-page data file" || fail "MimeType lacks .bdf"
grep -q '^MimeType=.*application/vnd.ms-excel;' "$desktop" && pass "MimeType has .xls" || fail "MimeType lacks .xls"

if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$desktop" >"$tmp/dfv.log" 2>&1 && ! grep -q 'error:' "$tmp/dfv.log" &&
    pass "desktop-file-validate" || { cat "$tmp/dfv.log"; fail "desktop-file-validate"; }
else
  echo "NOTE: desktop-file-validate not installed (desktop-file-utils): desktop entry not validated"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$root/usr/share/metainfo/$app_id.metainfo.xml" >"$tmp/as.log" 2>&1 &&
    pass "appstreamcli validate" || { cat "$tmp/as.log"; fail "appstreamcli validate"; }
  grep -q "<release version=\"$version\"" "$root/usr/share/metainfo/$app_id.metainfo.xml" &&
    pass "metainfo names release $version" || fail "metainfo lacks release $version"
else
  echo "NOTE: appstreamcli not installed (appstream): metainfo not validated"
fi
if command -v update-mime-database >/dev/null; then
  mkdir -p "$tmp/mime"
  cp -r "$root/usr/share/mime/packages" "$tmp/mime/"
  XDG_DATA_HOME="$tmp" update-mime-database "$tmp/mime" >"$tmp/mime.log" 2>&1 && [ ! -s "$tmp/mime.log" ] &&
    [ -f "$tmp/mime/application/x-blankar-layout.xml" ] && [ -f "$tmp/mime/application/x-blankar-back-data.xml" ] &&
    grep -q 'xml:lang="uk"' "$tmp/mime/application/x-blankar-layout.xml" &&
    pass "shared-mime-info reads both types" || { cat "$tmp/mime.log"; fail "update-mime-database"; }
else
  echo "NOTE: update-mime-database not installed (shared-mime-info): MIME types not checked"
fi

# The installed program runs from another folder and finds its data there.
program="$root/usr/bin/blankar"
(cd "$tmp" && QT_QPA_PLATFORM=offscreen "$program" --version 2>/dev/null) >"$tmp/version.txt"
[ "$(cat "$tmp/version.txt")" = "Blankar $version" ] && pass "--version" || fail "--version printed '$(cat "$tmp/version.txt")'"
(cd "$tmp" && "$program" --dump-sheet "$root/usr/share/blankar/Приклад оціночної відомості.xls" 2>/dev/null) >"$tmp/dump.json"
grep -q '"graduates"' "$tmp/dump.json" && grep -q '"row": 3' "$tmp/dump.json" &&
  pass "the installed example imports" || fail "--dump-sheet of the installed example: $(head -c 300 "$tmp/dump.json")"

# The manual page lists every option that --help prints, and renders cleanly.
(cd "$tmp" && "$program" --help 2>/dev/null) | grep -oE '^ +(-[a-z], )?--[a-z-]+' | grep -oE -- '--[a-z-]+' >"$tmp/options"
[ -s "$tmp/options" ] || fail "--help printed no options"
zcat "$root/usr/share/man/man1/blankar.1.gz" >"$tmp/blankar.1"
while read -r option; do
  grep -qF "\\fB${option//-/\\-}\\fR" "$tmp/blankar.1" && pass "manual page has $option" || fail "manual page lacks $option"
done <"$tmp/options"
if command -v man >/dev/null; then
  warnings="$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$tmp/blankar.1" 2>&1 >/dev/null)"
  [ -z "$warnings" ] && pass "manual page renders without warnings" || fail "man warnings: $warnings"
fi

if command -v lintian >/dev/null; then
  lintian --fail-on error "$deb" >"$tmp/lintian.log" 2>&1 && pass "lintian: no error" ||
    { cat "$tmp/lintian.log"; fail "lintian"; }
else
  echo "NOTE: lintian not installed: package not checked by it"
fi

echo "$failures failed"
[ "$failures" -eq 0 ]

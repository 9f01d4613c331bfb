#!/bin/sh
# Packs the Windows build into one zip, in a folder "tilescribe": the
# executables (tilescribe.exe and tilescribe-render.exe), the licences, the
# README with the documents and pictures of docs/ it links to, the example
# maps, and render.cmd and render.ps1, which draw one of them; and in
# "library" the C library (tilescribe.dll, its import library
# libtilescribe.dll.a, the header and the C example).
#   windows-package.sh BUILD_DIR
# The same files give the same zip: fixed order, times and permissions.
set -e
build=$(cd "$1" && pwd)
root=$(cd "$(dirname "$0")/.." && pwd)
stage="$build/package"
zip="$build/tilescribe-windows-x86_64.zip"

rm -rf "$stage" "$zip"
mkdir -p "$stage/tilescribe/docs" "$stage/tilescribe/examples"
cp "$build/tilescribe.exe" "$build/tilescribe-render.exe" "$stage/tilescribe/"
cp "$root/README.md" "$root/LICENSE" "$root"/scripts/windows/render.* "$stage/tilescribe/"
cp "$root"/docs/*.md "$root"/docs/*.png "$stage/tilescribe/docs/"
cp "$root"/examples/*.map "$stage/tilescribe/examples/"
# tilescribe-render.exe carries Leaflet for the --tiles viewer, as read from
# Debian's libjs-leaflet when it was built: its licence goes with it, from
# the same place (LEAFLET_COPYRIGHT names another).
cp "${LEAFLET_COPYRIGHT:-/usr/share/doc/libjs-leaflet/copyright}" "$stage/tilescribe/LICENSE.leaflet"
mkdir -p "$stage/tilescribe/library/include/tilescribe"
cp "$build/tilescribe.dll" "$build/libtilescribe.dll.a" "$root/examples/c/draw_map.c" "$stage/tilescribe/library/"
cp "$root/include/tilescribe/tilescribe.h" "$stage/tilescribe/library/include/tilescribe/"

# Every entry gets the time of the last commit (or 1 January 1980, where
# there is no history), whatever the clock says.
when=$(git -C "$root" log -1 --format=%ct 2>/dev/null || echo 315532800)
find "$stage" -exec touch -d "@$when" {} +
chmod -R u=rwX,go=rX "$stage"
(cd "$stage" && find tilescribe -type f | LC_ALL=C sort | TZ=UTC zip -X -q -D "$zip" -@)
echo "$zip"

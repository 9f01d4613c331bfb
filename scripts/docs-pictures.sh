#!/bin/sh
# Renders the medium example with and without trees and writes the README's
# pictures: the whole map at half size in 256 colours (to keep the files
# small), and one region at full size.
set -e
BUILD=${1:-build}
MAP=examples/medium.map
CROP=${CROP:-800x800+1700+1900}
for trees in Y N; do
  bmp="$BUILD/example-medium-$trees.bmp"
  rm -f "$bmp"
  "$BUILD/tilescribe" $trees "$MAP" "$bmp" 0 0 -1 -1
  [ -f "$bmp" ] || { echo "No picture was written for $MAP" >&2; exit 1; }
done
convert "$BUILD/example-medium-Y.bmp" -resize 50% -colors 256 -strip docs/example-medium.png
convert "$BUILD/example-medium-N.bmp" -resize 50% -colors 256 -strip docs/example-medium-notrees.png
convert "$BUILD/example-medium-Y.bmp" -crop "$CROP" +repage -strip docs/example-medium-detail.png
ls -l docs/example-medium.png docs/example-medium-notrees.png docs/example-medium-detail.png
# The --tiles viewer, as the browser test sees it with the pointer over a
# cypress (where Chromium is installed).
/usr/bin/python3 tests/browser_viewer_test.py "$BUILD/tilescribe-render" "$BUILD/tilescribe" examples \
  "$PWD/docs/tiles-viewer.png" Viewer.test_the_pointer_shows_the_cell_by_its_numbers_and_names && ls -l docs/tiles-viewer.png

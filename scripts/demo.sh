#!/bin/sh
# Renders an example map with trees and says where the picture is.
set -e
BUILD=${1:-build}
MAP=examples/medium.map
[ -f "$MAP" ] || MAP=$(ls examples/*.map | head -n 1)
OUT="$BUILD/demo.bmp"
rm -f "$OUT"
"$BUILD/tilescribe" Y "$MAP" "$OUT" 0 0 -1 -1
if [ -f "$OUT" ]; then
  echo "Rendered $MAP with trees: $OUT"
else
  echo "No picture was written (see the message above)." >&2
  exit 1
fi

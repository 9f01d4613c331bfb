#!/bin/sh
# Regenerates the example maps listed in examples/examples.txt with mapgen.
set -e
BUILD=${1:-build}
grep -v '^#' examples/examples.txt | while read -r name seed width height; do
  "$BUILD/tools/mapgen" "$seed" "$width" "$height" "examples/$name.map"
  echo "examples/$name.map: seed $seed, $width x $height cells"
done

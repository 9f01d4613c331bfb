#!/bin/sh
# A web gallery's bytes: mapgen makes maps of assorted sizes and shapes,
# tilescribe-render draws each one's 320-pixel thumbnail as PNG, as WebP at
# --quality 80 and as JPEG at its default; totals of bytes, each lossy format
# beside PNG, and its mean PSNR against the PNG (ImageMagick's compare).
# Goals: WebP at least 8 x smaller than PNG at 30 dB or more, JPEG at least
# 6 x smaller at 29 dB or more. Then the same maps as uniform cells
# (--fit 320x320 with --pad and with --crop) in WebP: bytes and the PSNR of
# the cropped cells against a PNG cropped alike.
# Prints a Markdown table.
#
# usage: bench/gallery_bench.sh [build folder] [maps]
set -eu
BUILD=$(cd "${1:-build}" && pwd)
MAPS=${2:-200}
RENDER=$BUILD/tilescribe-render
MAPGEN=$BUILD/tools/mapgen
for p in "$RENDER" "$MAPGEN" /usr/bin/compare; do
  [ -x "$p" ] || { echo "missing $p (make build; scripts/install-deps.sh test)" >&2; exit 1; }
done

WORK=$(mktemp -d "${TMPDIR:-/tmp}/tilescribe-gallery-bench-XXXXXX")
trap 'rm -rf "$WORK"' EXIT
trap 'exit 130' INT TERM
cd "$WORK"
mkdir maps png webp jpeg cells

# Sides from 24 to 119 cells, so the gallery holds wide, tall and square maps.
for n in $(seq 1 "$MAPS"); do
  "$MAPGEN" "$n" $((24 + n * 37 % 96)) $((24 + n * 53 % 96)) "maps/$n.map"
done
for n in $(seq 1 "$MAPS"); do
  "$RENDER" --fit 320 "maps/$n.map" -o "png/$n.png"
  "$RENDER" --fit 320 --quality 80 "maps/$n.map" -o "webp/$n.webp"
  "$RENDER" --fit 320 "maps/$n.map" -o "jpeg/$n.jpg"
  "$RENDER" --fit 320x320 --pad white --quality 80 "maps/$n.map" -o "cells/$n-pad.webp"
  "$RENDER" --fit 320x320 --crop --quality 80 "maps/$n.map" -o "cells/$n-crop.webp"
  "$RENDER" --fit 320x320 --crop "maps/$n.map" -o "cells/$n-crop.png"
done

bytes() { cat "$@" | wc -c; }
# mean PSNR of each lossy file against its lossless one: DIR EXT REFDIR REFEXT
mean_psnr() {
  for n in $(seq 1 "$MAPS"); do
    compare -metric PSNR "$1/$n$2" "$3/$n$4" null: 2>&1 || true
    echo
  done | awk '{ s += $1; k++ } END { printf "%.1f", s / k }'
}
png=$(bytes png/*.png)
webp=$(bytes webp/*.webp)
jpeg=$(bytes jpeg/*.jpg)
pad=$(bytes cells/*-pad.webp)
crop=$(bytes cells/*-crop.webp)
crop_png=$(bytes cells/*-crop.png)
webp_db=$(mean_psnr webp .webp png .png)
jpeg_db=$(mean_psnr jpeg .jpg png .png)
crop_db=$(mean_psnr cells -crop.webp cells -crop.png)
ratio() { /usr/bin/python3 -c "print('%.1f' % ($1 / $2))"; }
mib() { /usr/bin/python3 -c "print('%.2f' % ($1 / 1048576))"; }

echo "| $MAPS maps, 320-pixel thumbnails | bytes | PNG's bytes / these | mean PSNR against PNG | goal |"
echo "|---|---|---|---|---|"
echo "| PNG (--fit 320) | $(mib "$png") MiB | 1 | (lossless) | |"
echo "| WebP --quality 80 | $(mib "$webp") MiB | $(ratio "$png" "$webp") | ${webp_db} dB | ≥ 8, ≥ 30 dB |"
echo "| JPEG at its default (85) | $(mib "$jpeg") MiB | $(ratio "$png" "$jpeg") | ${jpeg_db} dB | ≥ 6, ≥ 29 dB |"
echo "| WebP --quality 80, --fit 320x320 --pad white | $(mib "$pad") MiB | | | |"
echo "| WebP --quality 80, --fit 320x320 --crop | $(mib "$crop") MiB | $(ratio "$crop_png" "$crop") | ${crop_db} dB | |"

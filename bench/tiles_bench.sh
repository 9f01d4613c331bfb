#!/bin/sh
# tilescribe-render --tiles beside its anchor, in one session, whole
# processes: medians of hyperfine runs for wall time, peak memory and the
# cores kept busy ((user + system) / wall) from /usr/bin/time -v. The map is
# examples/full.map (219 x 219 drawn cells, 8,760 pixels square).
#   ours:   --tiles, PNG, both layers and one layer (--trees); each run
#           replaces nothing (the folder is removed before it, untimed);
#   anchor: tilescribe-render -o full.png, then libvips' vips dzsave
#           --layout google --suffix .png of that picture: one layer, the
#           way the tiles were made before --tiles.
# Goals: both layers within 1/5 of the anchor's time, one layer within
# 1/10; peak memory at most 64 MiB. Prints a Markdown table.
#
# usage: bench/tiles_bench.sh [build folder] [runs]
set -eu
BUILD=$(cd "${1:-build}" && pwd)
RUNS=${2:-5}
HERE=$(cd "$(dirname "$0")" && pwd)
ROOT=$(dirname "$HERE")
RENDER=$BUILD/tilescribe-render
for p in "$RENDER" /usr/bin/vips /usr/bin/hyperfine /usr/bin/time; do
  [ -x "$p" ] || { echo "missing $p (make build; scripts/install-deps.sh bench)" >&2; exit 1; }
done

WORK=$(mktemp -d "${TMPDIR:-/tmp}/tilescribe-tiles-bench-XXXXXX")
trap 'rm -rf "$WORK"' EXIT
trap 'exit 130' INT TERM
cd "$WORK"
cp "$ROOT/examples/full.map" .

# median SECONDS of a command over RUNS runs; PREPARE runs untimed before each.
median() {
  prepare=$1
  shift
  hyperfine --style none --runs "$RUNS" --warmup 1 -N --prepare "$prepare" --export-json t.json "$*" >/dev/null 2>&1
  /usr/bin/python3 -c 'import json; print("%.4g" % json.load(open("t.json"))["results"][0]["median"])'
}
# "PEAK_MIB CORES" of one run
usage() {
  /usr/bin/time -v "$@" 2>time.txt >/dev/null
  awk -F: '/Maximum resident set size/ { peak = $2 / 1024 }
           /User time/ { cpu += $2 } /System time/ { cpu += $2 }
           /Elapsed \(wall clock\)/ { n = split($0, p, ":"); wall = p[n] + (n > 5 ? p[n - 1] * 60 : 0) }
           END { printf "%.1f %.2f", peak, cpu / wall }' time.txt
}
# "TILES BYTES" of the PNG files under the folders
tiles() {
  find "$@" -name '*.png' -printf '%s\n' | awk '{ n++; b += $1 } END { printf "%d %d", n, b }'
}
calc() { /usr/bin/python3 -c "print($1)"; }

LOAD_BEFORE=$(cut -d' ' -f1-3 /proc/loadavg)
BOTH=$(median "rm -rf web" "$RENDER" --tiles web full.map)
set -- $(usage "$RENDER" --tiles web full.map); BOTH_PEAK=$1 BOTH_CORES=$2
set -- $(tiles web/trees web/terrain); BOTH_TILES=$1 BOTH_BYTES=$2
rm -rf web
ONE=$(median "rm -rf web" "$RENDER" --trees --tiles web full.map)
set -- $(usage "$RENDER" --trees --tiles web full.map); ONE_PEAK=$1 ONE_CORES=$2
set -- $(tiles web/trees); ONE_TILES=$1 ONE_BYTES=$2

PICTURE=$(median "rm -f full.png" "$RENDER" full.map -o full.png)
set -- $(usage "$RENDER" full.map -o full.png); PICTURE_PEAK=$1
DZSAVE=$(median "rm -rf dz" vips dzsave full.png dz --layout google --suffix .png)
set -- $(usage vips dzsave full.png dz2 --layout google --suffix .png); DZ_PEAK=$1 DZ_CORES=$2
set -- $(tiles dz); DZ_TILES=$1 DZ_BYTES=$2
LOAD_AFTER=$(cut -d' ' -f1-3 /proc/loadavg)

ANCHOR=$(calc "$PICTURE + $DZSAVE")
ANCHOR_PEAK=$(calc "max($PICTURE_PEAK, $DZ_PEAK)")
cat <<TABLE
| full.map, PNG tiles | tiles | bytes | time | peak memory | cores busy | goal |
|---|---:|---:|---:|---:|---:|---|
| \`--tiles\`, both layers | $BOTH_TILES | $BOTH_BYTES | $BOTH s ($(calc "'%.2f' % ($BOTH / $ANCHOR)") x anchor) | $BOTH_PEAK MiB | $BOTH_CORES | at most 1/5 x anchor, 64 MiB |
| \`--tiles --trees\`, one layer | $ONE_TILES | $ONE_BYTES | $ONE s ($(calc "'%.2f' % ($ONE / $ANCHOR)") x anchor) | $ONE_PEAK MiB | $ONE_CORES | at most 1/10 x anchor, 64 MiB |
| anchor: \`-o full.png\` + \`vips dzsave --layout google\`, one layer | $DZ_TILES | $DZ_BYTES | $PICTURE s + $DZSAVE s = $ANCHOR s | $ANCHOR_PEAK MiB | $DZ_CORES (dzsave) | |

Medians of $RUNS runs; load average $LOAD_BEFORE before, $LOAD_AFTER after.
TABLE

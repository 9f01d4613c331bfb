#!/bin/sh
# The standalone build (the build folder given, TILESCRIBE_STANDALONE=ON)
# beside the distribution build (TILESCRIBE_STANDALONE=OFF, made here in
# <build folder>/distribution-build as the test suite makes it), in one
# session: the size of each file after strip, what the two programs, the
# library and the desktop module come to together, and start-up as the
# median of hyperfine runs of a 2 x 2 region of examples/small.map drawn
# without a display. Prints a Markdown table.
#
# usage: bench/builds_bench.sh [build folder] [runs]
set -eu
BUILD=$(cd "${1:-build}" && pwd)
RUNS=${2:-60}
ROOT=$(cd "$(dirname "$0")/.." && pwd)
DIST=$BUILD/distribution-build
for p in "$BUILD/tilescribe" "$BUILD/tilescribe-render" "$BUILD/libtilescribe.so.0" /usr/bin/hyperfine; do
  [ -e "$p" ] || { echo "missing $p (make build; scripts/install-deps.sh bench)" >&2; exit 1; }
done

cmake -S "$ROOT" -B "$DIST" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DTILESCRIBE_STANDALONE=OFF \
  --log-level=WARNING >/dev/null
cmake --build "$DIST" -j "$(nproc)" --target tilescribe tilescribe-render tilescribe_library tilescribe_desktop >/dev/null

WORK=$(mktemp -d "${TMPDIR:-/tmp}/tilescribe-builds-bench-XXXXXX")
trap 'rm -rf "$WORK"' EXIT
trap 'exit 130' INT TERM
# Stripped copies, as a package installs them; each build's programs find
# their library beside them.
for build in standalone distribution; do
  from=$BUILD
  [ $build = distribution ] && from=$DIST
  mkdir "$WORK/$build"
  cp "$from/tilescribe" "$from/tilescribe-render" "$from/libtilescribe.so.0" "$WORK/$build/"
  [ $build = distribution ] && cp "$from/tilescribe_desktop.so" "$WORK/$build/"
  strip --strip-unneeded "$WORK/$build"/*
done
cp "$ROOT/examples/small.map" "$WORK/"
cd "$WORK"

size() { stat -c %s "$1"; }
total() { cat "$@" | wc -c; }
# The standalone programs carry what the distribution build shares; the
# library is installed beside either.
standalone_total=$(total standalone/tilescribe standalone/tilescribe-render standalone/libtilescribe.so.0)
distribution_total=$(total distribution/tilescribe distribution/tilescribe-render distribution/libtilescribe.so.0 \
  distribution/tilescribe_desktop.so)

# hyperfine runs each command in turn; no shell between, no display. The
# distribution build's programs find the stripped library through the
# loader's path, which the standalone ones, needing no library of ours, do
# not search.
unset DISPLAY
export LD_LIBRARY_PATH="$WORK/distribution"
hyperfine --style none -N --warmup 5 --runs "$RUNS" --export-json times.json \
  "standalone/tilescribe N small.map a.bmp 0 0 1 1" \
  "distribution/tilescribe N small.map b.bmp 0 0 1 1" \
  "standalone/tilescribe-render small.map --region 0,0,1,1 -o c.bmp" \
  "distribution/tilescribe-render small.map --region 0,0,1,1 -o d.bmp" >/dev/null
cmp a.bmp b.bmp
cmp c.bmp d.bmp
median() {
  /usr/bin/python3 -c 'import json, sys; r = json.load(open("times.json"))["results"][int(sys.argv[1])]; print("%.2f ms (min %.2f)" % (r["median"] * 1000, r["min"] * 1000))' "$1"
}

echo "| $(uname -m), load average $(cut -d' ' -f1 /proc/loadavg) | standalone | distribution |"
echo "|---|---:|---:|"
echo "| \`tilescribe\` | $(size standalone/tilescribe) bytes | $(size distribution/tilescribe) bytes |"
echo "| \`tilescribe-render\` | $(size standalone/tilescribe-render) bytes | $(size distribution/tilescribe-render) bytes |"
echo "| \`libtilescribe.so.0\` | $(size standalone/libtilescribe.so.0) bytes | $(size distribution/libtilescribe.so.0) bytes |"
echo "| \`tilescribe_desktop.so\` | inside \`tilescribe\` | $(size distribution/tilescribe_desktop.so) bytes |"
echo "| installed, together | $standalone_total bytes | $distribution_total bytes |"
echo "| \`tilescribe\`, 2 x 2 region | $(median 0) | $(median 1) |"
echo "| \`tilescribe-render\`, 2 x 2 region | $(median 2) | $(median 3) |"

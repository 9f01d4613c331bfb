#!/bin/sh
# Many maps in one tilescribe-render run beside a process per map: MAPS maps
# of 64 x 64 cells made by mapgen, a 320-pixel thumbnail of each, in one run
# (-j one per core) and by xargs -P 2 starting one process per map, as the
# README's recipe does. The two take turns for ROUNDS rounds, each into a
# fresh folder; the medians give maps per second. Goal: one run at least
# twice the maps per second of xargs. Prints a Markdown table.
#
# usage: bench/batch_bench.sh [build folder] [maps] [rounds]
set -eu
BUILD=$(cd "${1:-build}" && pwd)
MAPS=${2:-500}
ROUNDS=${3:-5}
RENDER=$BUILD/tilescribe-render
MAPGEN=$BUILD/tools/mapgen
for p in "$RENDER" "$MAPGEN"; do
  [ -x "$p" ] || { echo "missing $p (make build tools)" >&2; exit 1; }
done

WORK=$(mktemp -d "${TMPDIR:-/tmp}/tilescribe-batch-bench-XXXXXX")
trap 'rm -rf "$WORK"' EXIT
trap 'exit 130' INT TERM
cd "$WORK"
mkdir maps
seq 1 "$MAPS" | xargs -P 2 -I N "$MAPGEN" N 64 64 maps/map-N.map

# Seconds one command takes, its output folder made fresh before it.
timed() {
  rm -rf out && mkdir out
  start=$(date +%s.%N)
  "$@"
  end=$(date +%s.%N)
  [ "$(ls out | wc -l)" -eq "$MAPS" ] || { echo "not every map was drawn: $*" >&2; exit 1; }
  /usr/bin/python3 -c "print($end - $start)"
}
one_run() { "$RENDER" --fit 320 -o 'out/%n.png' maps/*.map 2>one.log; }
per_map() { ls maps | xargs -P 2 -I{} "$RENDER" --fit 320 -o out/{}.png maps/{}; }

: > one.txt
: > xargs.txt
round=0
while [ "$round" -lt "$ROUNDS" ]; do
  timed one_run >> one.txt
  timed per_map >> xargs.txt
  round=$((round + 1))
done
median() { sort -g "$1" | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
one=$(median one.txt)
per=$(median xargs.txt)
/usr/bin/python3 - "$MAPS" "$one" "$per" "$(nproc)" <<'PY'
import sys
maps, one, per, cores = int(sys.argv[1]), float(sys.argv[2]), float(sys.argv[3]), sys.argv[4]
print("| %d maps of 64 x 64 cells, --fit 320 | maps/s | median time |" % maps)
print("|---|---|---|")
print("| one run, -j %s | %.1f | %.2f s |" % (cores, maps / one, one))
print("| xargs -P 2, a process per map | %.1f | %.2f s |" % (maps / per, per))
print("| one run beside xargs (goal >= 2) | %.2f x | |" % (per / one))
PY

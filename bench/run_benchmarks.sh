#!/bin/sh
# Whole-process benchmarks of the program, each beside a reference measured
# in the same run:
#   big:   the whole 219 x 219 region of a 220 x 220 map with trees, against
#          dd writing the same number of bytes, once plainly and once with
#          conv=fdatasync (the program also syncs its output before naming it);
#   small: a 2 x 2 region, against cp of a file of the same size.
# Prints median wall times (hyperfine) and peak memory (GNU time), their
# ratios and the targets: big within 2 x dd and within 1.2 x the output size
# plus the artwork in memory, small within 3 x cp.
#
# usage: bench/run_benchmarks.sh [build folder] [runs]
set -eu
BUILD=${1:-build}
RUNS=${2:-10}
HERE=$(cd "$(dirname "$0")" && pwd)
ROOT=$(dirname "$HERE")
PROGRAM=$(cd "$BUILD" && pwd)/tilescribe
[ -x "$PROGRAM" ] || { echo "no program at $PROGRAM; run make build" >&2; exit 1; }

WORK=$(mktemp -d "${TMPDIR:-/tmp}/tilescribe-bench-XXXXXX")
trap 'rm -rf "$WORK"' EXIT
cd "$WORK"

python3 "$HERE/make_bench_map.py" 220 220 big.map
python3 "$HERE/make_bench_map.py" 3 3 small.map

# Sizes of the outputs: 54 header bytes and 3 bytes per pixel, rows of whole cells.
BIG_BYTES=$((54 + 219 * 40 * 219 * 40 * 3))
SMALL_BYTES=$((54 + 80 * 80 * 3))
head -c "$SMALL_BYTES" /dev/zero > small.ref
ARTWORK_BYTES=$(cat "$ROOT"/assets/*.imagelist | wc -c)

BIG="$PROGRAM Y big.map big.bmp 0 0 -1 -1"
DD="dd if=/dev/zero of=dd.out bs=4M iflag=count_bytes count=$BIG_BYTES status=none"
DDSYNC="dd if=/dev/zero of=dd.out bs=4M iflag=count_bytes count=$BIG_BYTES status=none conv=fdatasync"
SMALL="$PROGRAM Y small.map small.bmp 0 0 1 1"
CP="cp small.ref small.copy"

hyperfine -N --style none --warmup 2 --runs "$RUNS" --export-json big.json "$BIG" "$DD" "$DDSYNC" >/dev/null
hyperfine -N --style none --warmup 5 --runs "$((RUNS * 5))" --export-json small.json "$SMALL" "$CP" >/dev/null

# Peak resident memory in KiB: the largest of three runs.
peak_kib() {
  best=0
  for _ in 1 2 3; do
    kib=$(/usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -n 1)
    [ "$kib" -gt "$best" ] && best=$kib
  done
  echo "$best"
}
BIG_PEAK=$(peak_kib $BIG)
DD_PEAK=$(peak_kib $DD)
SMALL_PEAK=$(peak_kib $SMALL)
CP_PEAK=$(peak_kib $CP)
cmp -s -n 2 big.bmp /dev/stdin <<EOF || { echo "the big run wrote no picture" >&2; exit 1; }
BM
EOF
[ "$(wc -c < big.bmp)" -eq "$BIG_BYTES" ] || { echo "the big picture has the wrong size" >&2; exit 1; }

python3 - "$BIG_BYTES" "$SMALL_BYTES" "$ARTWORK_BYTES" "$BIG_PEAK" "$DD_PEAK" "$SMALL_PEAK" "$CP_PEAK" <<'EOF'
import json, sys
big_bytes, small_bytes, art_bytes, big_peak, dd_peak, small_peak, cp_peak = map(int, sys.argv[1:])
def medians(path):
    return [r["median"] for r in json.load(open(path))["results"]]
big, dd, ddsync = medians("big.json")
small, cp = medians("small.json")
mib = 1024 * 1024
memory_limit = 1.2 * big_bytes + art_bytes
rows = [
    ("219 x 219 cells, trees (%.1f MiB)" % (big_bytes / mib), big, big_peak, "dd, same bytes", dd, dd_peak,
     big / dd, 2.0),
    ("(same)", big, big_peak, "dd conv=fdatasync, same bytes", ddsync, dd_peak, big / ddsync, 2.0),
    ("2 x 2 cells, trees (%d bytes)" % small_bytes, small, small_peak, "cp, same size", cp, cp_peak,
     small / cp, 3.0),
]
print("| Run | median | peak memory | reference | median | peak memory | time ratio (target) |")
print("|---|---|---|---|---|---|---|")
for name, t, m, ref, rt, rm, ratio, target in rows:
    mark = "met" if ratio <= target else "missed"
    print("| %s | %.1f ms | %.1f MiB | %s | %.1f ms | %.1f MiB | %.2f (<= %.0f, %s) |"
          % (name, t * 1000, m / 1024, ref, rt * 1000, rm / 1024, ratio, target, mark))
mark = "met" if big_peak * 1024 <= memory_limit else "missed"
print()
print("Big picture peak memory: %.1f MiB; target 1.2 x output + artwork = %.1f MiB (%s)."
      % (big_peak / 1024, memory_limit / mib, mark))
EOF

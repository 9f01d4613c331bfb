#!/bin/sh
# Whole-process benchmarks of the program, each beside its reference measured
# in the same session, in turns, each run after `sync` (bench/paired_runs.py):
#   full:  the whole 219 x 219-cell region of examples/full.map with trees
#          (230,212,854 bytes), against dd writing as many bytes with
#          conv=fdatasync for wall time (the program syncs its output before
#          naming it) and plainly for CPU time;
#   small: a 2 x 2 region of examples/small.map, against cp of a file of the
#          picture's size.
# Prints medians of wall and CPU time, peak memory (the kernel's accounting of
# the child), the ratios and the goals: full wall within 1.15 x dd
# conv=fdatasync, CPU within 2 x plain dd, peak memory within 48 MiB; small
# wall within 3 x cp. An earlier build's program, when given, runs in the same
# turns, for a before-and-after comparison.
#
# usage: bench/run_benchmarks.sh [build folder] [rounds] [earlier program]
set -eu
BUILD=${1:-build}
ROUNDS=${2:-7}
EARLIER=${3:-}
HERE=$(cd "$(dirname "$0")" && pwd)
ROOT=$(dirname "$HERE")
PROGRAM=$(cd "$BUILD" && pwd)/tilescribe
[ -x "$PROGRAM" ] || { echo "no program at $PROGRAM; run make build" >&2; exit 1; }
[ -z "$EARLIER" ] || EARLIER=$(cd "$(dirname "$EARLIER")" && pwd)/$(basename "$EARLIER")

WORK=$(mktemp -d "${TMPDIR:-/tmp}/tilescribe-bench-XXXXXX")
trap 'rm -rf "$WORK"' EXIT
cd "$WORK"
cp "$ROOT/examples/full.map" "$ROOT/examples/small.map" .

# Sizes of the outputs: 54 header bytes and 3 bytes per pixel, rows of whole cells.
FULL_BYTES=$((54 + 219 * 40 * 219 * 40 * 3))
SMALL_BYTES=$((54 + 80 * 80 * 3))
head -c "$SMALL_BYTES" /dev/zero > small.ref

FULL="full.bmp $PROGRAM Y full.map full.bmp 0 0 -1 -1"
DDSYNC="dd.out dd if=/dev/zero of=dd.out bs=4M iflag=count_bytes count=$FULL_BYTES status=none conv=fdatasync"
DD="dd.out dd if=/dev/zero of=dd.out bs=4M iflag=count_bytes count=$FULL_BYTES status=none"
SMALL="small.bmp $PROGRAM Y small.map small.bmp 0 0 1 1"
CP="small.copy cp small.ref small.copy"
EARLIER_FULL="earlier-full.bmp $EARLIER Y full.map earlier-full.bmp 0 0 -1 -1"
EARLIER_SMALL="earlier-small.bmp $EARLIER Y small.map earlier-small.bmp 0 0 1 1"

# Each case as three arguments: name, output file, command.
case_args() {
  name=$1
  output=${2%% *}
  command=${2#* }
  printf '%s\n%s\n%s\n' "$name" "$output" "$command"
}

LOAD_BEFORE=$(cut -d' ' -f1-3 /proc/loadavg)
{
  case_args full "$FULL"; case_args ddsync "$DDSYNC"; case_args dd "$DD"
  [ -z "$EARLIER" ] || case_args earlier "$EARLIER_FULL"
} | tr '\n' '\0' | xargs -0 python3 "$HERE/paired_runs.py" "$ROUNDS" > full.json
[ "$(wc -c < full.bmp)" -eq "$FULL_BYTES" ] || { echo "the full picture has the wrong size" >&2; exit 1; }
{
  case_args small "$SMALL"; case_args cp "$CP"
  [ -z "$EARLIER" ] || case_args earlier "$EARLIER_SMALL"
} | tr '\n' '\0' | xargs -0 python3 "$HERE/paired_runs.py" "$((ROUNDS * 6))" > small.json
[ "$(wc -c < small.bmp)" -eq "$SMALL_BYTES" ] || { echo "the small picture has the wrong size" >&2; exit 1; }
LOAD_AFTER=$(cut -d' ' -f1-3 /proc/loadavg)

python3 - "$ROUNDS" "$FULL_BYTES" "$SMALL_BYTES" "$LOAD_BEFORE" "$LOAD_AFTER" <<'PYTHON'
import json, sys
rounds, full_bytes, small_bytes = int(sys.argv[1]), int(sys.argv[2]), int(sys.argv[3])
full, small = json.load(open("full.json")), json.load(open("small.json"))
mib = 1024.0
earlier = "earlier" in full

def seconds(t):
    return "%.3f s" % t if t >= 0.1 else "%.1f ms" % (t * 1000)

def row(name, ours, reference_name, reference, goal, earlier_value=None):
    ratio = ours / reference
    cells = [name, seconds(ours)]
    if earlier:
        cells.append(seconds(earlier_value))
    cells += ["%s: %s" % (reference_name, seconds(reference)), "%.2f x" % ratio,
              "<= %.2f x, %s" % (goal, "met" if ratio <= goal else "missed")]
    print("| " + " | ".join(cells) + " |")

header = ["run", "Tilescribe"] + (["earlier build"] if earlier else []) + ["reference (same session)", "ratio", "goal"]
print("| " + " | ".join(header) + " |")
print("|" + "---|" * len(header))
row("full, wall", full["full"]["wall"], "dd conv=fdatasync", full["ddsync"]["wall"], 1.15,
    full.get("earlier", {}).get("wall"))
row("full, CPU", full["full"]["cpu"], "plain dd", full["dd"]["cpu"], 2.0, full.get("earlier", {}).get("cpu"))
peak = full["full"]["peak_kib"] / mib
cells = ["full, peak memory", "%.1f MiB" % peak]
if earlier:
    cells.append("%.1f MiB" % (full["earlier"]["peak_kib"] / mib))
cells += ["", "", "<= 48 MiB, %s" % ("met" if peak <= 48 else "missed")]
print("| " + " | ".join(cells) + " |")
row("2 x 2 region, wall", small["small"]["wall"], "cp", small["cp"]["wall"], 3.0,
    small.get("earlier", {}).get("wall"))
print()
print("Full picture: %d bytes, medians of %d paired runs; 2 x 2 region: %d bytes, medians of %d."
      % (full_bytes, rounds, small_bytes, rounds * 6))
print("2 x 2 region: CPU %.1f ms, peak memory %.1f MiB; cp CPU %.1f ms."
      % (small["small"]["cpu"] * 1000, small["small"]["peak_kib"] / mib, small["cp"]["cpu"] * 1000))
print("Load average (1, 5, 15 min) before: %s; after: %s." % (sys.argv[4], sys.argv[5]))
PYTHON

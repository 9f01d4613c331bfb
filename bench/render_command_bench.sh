#!/bin/sh
# tilescribe-render beside Tiled's tmxrasterizer, in one session, whole
# processes: medians of hyperfine runs for wall time, peak memory from
# /usr/bin/time -v. The map is examples/full.map (219 x 219 drawn cells),
# converted to TMX by bench/map_to_tmx.py with our own artwork.
#   PNG:       the full map with trees as PNG; goal at most 1/10 of
#              tmxrasterizer's time, peak memory at most 48 MiB;
#   thumbnail: --fit 320 of the full map beside tmxrasterizer --size 320;
#              goal at most 1/10 of its time and within 3 x cp of a file of
#              the thumbnail's size; for reference, the thumbnail on standard
#              output (no file to sync and rename) and dd conv=fdatasync of
#              its size (what a safe copy costs);
#   BMP:       to a file, beside tilescribe and dd conv=fdatasync of as many
#              bytes;
#   batch:     mapgen makes maps, xargs -P renders a 320-pixel thumbnail of
#              each: maps per second.
# Prints a Markdown table.
#
# usage: bench/render_command_bench.sh [build folder] [runs] [batch maps]
set -eu
BUILD=$(cd "${1:-build}" && pwd)
RUNS=${2:-5}
BATCH=${3:-100}
HERE=$(cd "$(dirname "$0")" && pwd)
ROOT=$(dirname "$HERE")
RENDER=$BUILD/tilescribe-render
TILESCRIBE=$BUILD/tilescribe
MAPGEN=$BUILD/tools/mapgen
for p in "$RENDER" "$TILESCRIBE" "$MAPGEN" /usr/bin/tmxrasterizer /usr/bin/hyperfine; do
  [ -x "$p" ] || { echo "missing $p (make build; scripts/install-deps.sh bench)" >&2; exit 1; }
done

WORK=$(mktemp -d "${TMPDIR:-/tmp}/tilescribe-render-bench-XXXXXX")
trap 'rm -rf "$WORK"' EXIT
trap 'exit 130' INT TERM
cd "$WORK"
cp "$ROOT/examples/full.map" .
# Qt draws without a display, and keeps its runtime files here.
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$WORK"
chmod 700 "$WORK"
/usr/bin/python3 "$HERE/map_to_tmx.py" "$RENDER" full.map tmx

# median SECONDS of a command, over RUNS runs (hyperfine, no shell between).
median() {
  runs=$1
  shift
  hyperfine --style none --runs "$runs" --warmup 1 -N --export-json t.json "$*" >/dev/null 2>&1
  /usr/bin/python3 -c 'import json; print("%.4g" % json.load(open("t.json"))["results"][0]["median"])'
}
# median SECONDS of each command (one argument each, split on blanks), over
# ROUNDS rounds of RUNS runs of each in turn: a command of a few milliseconds
# measured minutes after another finds this machine faster or slower by half,
# so each comparison's commands take their turns in the same minutes.
medians_in_turns() {
  rounds=$1 runs=$2
  shift 2
  for round in $(seq "$rounds"); do
    i=0
    for command in "$@"; do
      i=$((i + 1))
      hyperfine --style none --runs "$runs" --warmup 1 -N --export-json "turn-$i-$round.json" "$command" >/dev/null 2>&1
    done
  done
  /usr/bin/python3 - "$rounds" "$#" <<'EOF'
import json, statistics, sys
rounds, commands = int(sys.argv[1]), int(sys.argv[2])
for i in range(1, commands + 1):
    times = [t for r in range(1, rounds + 1) for t in json.load(open(f"turn-{i}-{r}.json"))["results"][0]["times"]]
    print("%.4g" % statistics.median(times))
EOF
}
# peak MiB of one run
peak() {
  /usr/bin/time -v "$@" 2>time.txt >/dev/null
  awk -F: '/Maximum resident set size/ { printf "%.1f", $2 / 1024 }' time.txt
}
ratio() { /usr/bin/python3 -c "print('%.2f' % ($1 / $2))"; }

FULL_BYTES=$((54 + 219 * 40 * 219 * 40 * 3))

png=$(median "$RUNS" "$RENDER" full.map -o full.png)
png_peak=$(peak "$RENDER" full.map -o full.png)
tmx=$(median 2 tmxrasterizer tmx/map.tmx tmx-full.png)
tmx_peak=$(peak tmxrasterizer tmx/map.tmx tmx-full.png)

# A thumbnail and its cp take milliseconds: twenty times the runs, in ten
# rounds of the four commands in turn.
"$RENDER" --fit 320 full.map -o thumb.png
thumb_peak=$(peak "$RENDER" --fit 320 full.map -o thumb.png)
tmx_thumb=$(median 2 tmxrasterizer --size 320 tmx/map.tmx tmx-thumb.png)
tmx_thumb_peak=$(peak tmxrasterizer --size 320 tmx/map.tmx tmx-thumb.png)
head -c "$(stat -c %s thumb.png)" /dev/zero > thumb.ref
medians_in_turns 10 $((RUNS * 2)) "$RENDER --fit 320 full.map -o thumb.png" "cp thumb.ref thumb.copy" \
  "$RENDER --fit 320 full.map -o -" "dd if=thumb.ref of=thumb.synced status=none conv=fdatasync" > turns.txt
{ read -r thumb; read -r cp_thumb; read -r thumb_out; read -r dd_thumb; } < turns.txt

bmp=$(median "$RUNS" "$RENDER" --format bmp full.map -o full.bmp)
bmp_peak=$(peak "$RENDER" --format bmp full.map -o full.bmp)
old_bmp=$(median "$RUNS" "$TILESCRIBE" Y full.map old.bmp 0 0 -1 -1)
dd=$(median "$RUNS" dd if=/dev/zero of=dd.out bs=4M iflag=count_bytes count=$FULL_BYTES status=none conv=fdatasync)

# The batch: BATCH maps of 64 x 64 cells, made and rendered two at a time.
mkdir maps
start=$(date +%s.%N)
seq 1 "$BATCH" | xargs -P 2 -I N "$MAPGEN" N 64 64 maps/N.map
find maps -name '*.map' | xargs -P 2 -n 8 sh -c 'for m; do "$0" --fit 320 "$m"; done' "$RENDER"
end=$(date +%s.%N)
rate=$(/usr/bin/python3 -c "print('%.1f' % ($BATCH / ($end - $start)))")

echo "| case | tilescribe-render | peer | ratio | goal |"
echo "|---|---|---|---|---|"
echo "| full map with trees to PNG | ${png} s, ${png_peak} MiB | tmxrasterizer ${tmx} s, ${tmx_peak} MiB | $(ratio "$png" "$tmx") | ≤ 0.1, ≤ 48 MiB |"
echo "| --fit 320 of the full map | ${thumb} s, ${thumb_peak} MiB | tmxrasterizer --size 320 ${tmx_thumb} s, ${tmx_thumb_peak} MiB | $(ratio "$thumb" "$tmx_thumb") | ≤ 0.1 |"
echo "| --fit 320 beside cp of its size | ${thumb} s | cp ${cp_thumb} s | $(ratio "$thumb" "$cp_thumb") | ≤ 3 |"
echo "| --fit 320 to standard output beside cp | ${thumb_out} s | cp ${cp_thumb} s | $(ratio "$thumb_out" "$cp_thumb") | (reference) |"
echo "| --fit 320 beside dd conv=fdatasync of its size | ${thumb} s | dd ${dd_thumb} s | $(ratio "$thumb" "$dd_thumb") | (reference) |"
echo "| full map to BMP | ${bmp} s, ${bmp_peak} MiB | tilescribe ${old_bmp} s | $(ratio "$bmp" "$old_bmp") | ≈ 1 |"
echo "| full map to BMP beside dd | ${bmp} s | dd conv=fdatasync ${dd} s | $(ratio "$bmp" "$dd") | ≈ 1 |"
echo "| mapgen + xargs -P 2 --fit 320, 64 x 64 maps | ${rate} maps/s | | | |"

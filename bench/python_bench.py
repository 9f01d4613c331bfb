"""The Python module beside the command and the C library, in one session.

  batch: mapgen makes BATCH maps of 64 x 64 cells; each is drawn as a
         320-pixel thumbnail by `xargs -P 2 tilescribe-render --fit 320`, one
         process a map, and from Python by a ThreadPoolExecutor of two
         threads, each map read and drawn into a NumPy array: maps per second,
         goal at least 3 times the command's;
  full:  the whole of examples/full.map with trees into a NumPy array,
         beside the C library drawing it into a buffer whose pages are
         already touched (bench/bench_library_rgb), in turns: by
         Map.render(out=array), into an array drawn into before, goal within
         1.3 times; by Map.render(), into a new 230 MB array each time, whose
         pages the system gives and clears first, for reference; and the peak
         memory of a process that does only that (GNU time's maximum resident
         size), beside one that imports the module and reads the map without
         drawing: the difference is the picture, 230 MB, once.
Prints a Markdown table.

usage: python3 bench/python_bench.py [build folder] [batch maps] [rounds]
"""

import json
import os
import pathlib
import statistics
import subprocess
import sys
import tempfile
import time
from concurrent.futures import ThreadPoolExecutor

BUILD = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else "build").resolve()
BATCH = int(sys.argv[2]) if len(sys.argv) > 2 else 500
ROUNDS = int(sys.argv[3]) if len(sys.argv) > 3 else 3
ROOT = pathlib.Path(__file__).resolve().parent.parent
FULL = ROOT / "examples" / "full.map"
RENDER = BUILD / "tilescribe-render"
MAPGEN = BUILD / "tools" / "mapgen"
REFERENCE = BUILD / "bench" / "bench_library_rgb"
sys.path.insert(0, str(BUILD / "python"))
import tilescribe  # noqa: E402


def command_batch(maps):
    start = time.perf_counter()
    subprocess.run(["xargs", "-0", "-P", "2", "-n", "1", str(RENDER), "--fit", "320"],
                   input=b"\0".join(bytes(m) for m in maps), check=True)
    return len(maps) / (time.perf_counter() - start)


def thumbnail(path):
    return tilescribe.open(path).render(fit=320)


def module_batch(maps):
    start = time.perf_counter()
    with ThreadPoolExecutor(max_workers=2) as pool:
        for picture in pool.map(thumbnail, maps):
            assert picture.shape == (320, 320, 3)
    return len(maps) / (time.perf_counter() - start)


def module_full(runs, into_same):
    island = tilescribe.open(FULL)
    picture = island.render()
    times = []
    for _ in range(runs):
        if not into_same:
            del picture
        start = time.perf_counter()
        picture = island.render(out=picture) if into_same else island.render()
        times.append(time.perf_counter() - start)
    return statistics.median(times)


def library_full(runs, work):
    out = work / "reference.json"
    subprocess.run([str(REFERENCE), f"--benchmark_repetitions={runs}", "--benchmark_report_aggregates_only=true",
                    f"--benchmark_out={out}", "--benchmark_out_format=json"], check=True, stdout=subprocess.DEVNULL)
    for result in json.loads(out.read_text())["benchmarks"]:
        if result.get("aggregate_name") == "median":
            return result["real_time"] / 1000.0
    raise SystemExit("no median in the reference's results")


def peak_mib(code):
    run = subprocess.run(["/usr/bin/time", "-v", sys.executable, "-c", code, str(BUILD / "python"), str(FULL)],
                         check=True, capture_output=True, text=True)
    for line in run.stderr.splitlines():
        if "Maximum resident set size" in line:
            return int(line.split(":")[1]) / 1024.0
    raise SystemExit("GNU time gave no peak")


def main():
    for program in (RENDER, MAPGEN, REFERENCE):
        if not os.access(program, os.X_OK):
            raise SystemExit(f"missing {program} (make bench builds it)")
    with tempfile.TemporaryDirectory(prefix="tilescribe-python-bench-") as folder:
        work = pathlib.Path(folder)
        (work / "maps").mkdir()
        maps = [work / "maps" / f"{n}.map" for n in range(1, BATCH + 1)]
        subprocess.run(["xargs", "-P", "2", "-I", "N", str(MAPGEN), "N", "64", "64", str(work / "maps") + "/N.map"],
                       input="\n".join(str(n) for n in range(1, BATCH + 1)), text=True, check=True)
        # The two take turns, so that the machine's drift weighs on both alike.
        command, module = [], []
        for _ in range(ROUNDS):
            command.append(command_batch(maps))
            module.append(module_batch(maps))
        command_rate, module_rate = statistics.median(command), statistics.median(module)

        library, into_same, into_new = [], [], []
        for _ in range(ROUNDS):
            library.append(library_full(5, work))
            into_same.append(module_full(5, True))
            into_new.append(module_full(5, False))
        library_time, same_time, new_time = (statistics.median(t) for t in (library, into_same, into_new))

    prelude = "import sys; sys.path.insert(0, sys.argv[1]); import tilescribe; island = tilescribe.open(sys.argv[2])"
    drawn = peak_mib(prelude + "; picture = island.render()")
    undrawn = peak_mib(prelude)
    picture_mib = 219 * 40 * 219 * 40 * 3 / 2**20

    print("| case | Python module | reference | ratio | goal |")
    print("|---|---|---|---|---|")
    print(f"| {BATCH} maps of 64 x 64 to 320-pixel thumbnails, 2 threads | {module_rate:.0f} maps/s "
          f"| xargs -P 2 tilescribe-render --fit 320: {command_rate:.0f} maps/s | {module_rate / command_rate:.1f} x | >= 3 x |")
    reference = f"C library, tilescribe_render_rgb: {library_time:.3f} s"
    print(f"| examples/full.map with trees into an array, render(out=) | {same_time:.3f} s | {reference} "
          f"| {same_time / library_time:.2f} x | <= 1.3 x |")
    print(f"| the same into a new array, render() | {new_time:.3f} s | {reference} "
          f"| {new_time / library_time:.2f} x | (reference) |")
    print(f"| peak memory, the same drawing | {drawn:.0f} MiB | the module and the map alone: {undrawn:.0f} MiB "
          f"| {drawn - undrawn:.0f} MiB more; the picture is {picture_mib:.0f} MiB | one picture |")


if __name__ == "__main__":
    main()

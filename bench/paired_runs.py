#!/usr/bin/env python3
"""Runs commands in turn, round after round, each run after `sync` and after
removing the file it writes, and prints the median wall time, CPU time (user
plus system) and peak resident memory of each, as JSON. Wall time comes from
a monotonic clock around the child, CPU time from the kernel's accounting of
it (wait4). Peak memory comes from three more runs under GNU time: a child
started from this script would count the script's own memory as its peak,
as a process keeps the high-water mark of what it was before exec.

usage: paired_runs.py ROUNDS NAME OUTPUT COMMAND [NAME OUTPUT COMMAND ...]
COMMAND is one shell word list (split on blanks); OUTPUT is the file it
writes, removed before each of its runs.
"""
import json
import os
import statistics
import subprocess
import sys
import time


def run_once(argv, output):
    if os.path.exists(output):
        os.remove(output)
    subprocess.run(["sync"], check=True)
    start = time.perf_counter()
    child = subprocess.Popen(argv, stdin=subprocess.DEVNULL)
    _, status, usage = os.wait4(child.pid, 0)
    wall = time.perf_counter() - start
    child.returncode = os.waitstatus_to_exitcode(status)
    if child.returncode != 0:
        sys.exit("%s exited with %d" % (argv[0], child.returncode))
    return wall, usage.ru_utime + usage.ru_stime


def peak_kib(argv, output):
    peak = 0
    for _ in range(3):
        if os.path.exists(output):
            os.remove(output)
        measured = subprocess.run(["/usr/bin/time", "-f", "%M"] + argv, stdin=subprocess.DEVNULL,
                                  stderr=subprocess.PIPE, text=True, check=True)
        peak = max(peak, int(measured.stderr.strip().splitlines()[-1]))
    return peak


def main():
    rounds = int(sys.argv[1])
    cases = [(sys.argv[i], sys.argv[i + 1], sys.argv[i + 2].split()) for i in range(2, len(sys.argv), 3)]
    for _, output, argv in cases:  # one run each first: programs and inputs in the page cache
        run_once(argv, output)
    samples = {name: [] for name, _, _ in cases}
    for _ in range(rounds):
        for name, output, argv in cases:
            samples[name].append(run_once(argv, output))
    result = {}
    for name, output, argv in cases:
        runs = samples[name]
        result[name] = {
            "wall": statistics.median(r[0] for r in runs),
            "cpu": statistics.median(r[1] for r in runs),
            "peak_kib": peak_kib(argv, output),
        }
    json.dump(result, sys.stdout)


if __name__ == "__main__":
    main()

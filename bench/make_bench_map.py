#!/usr/bin/env python3
"""Writes a map file for the benchmarks: random terrain and rotation, and an
object on about 30 % of the cells, chosen among the ids that draw a sprite.

usage: make_bench_map.py WIDTH HEIGHT OUTPUT [SEED]
"""
import random
import sys

# Object ids whose table entry names a visible sprite image.
TREE_IDS = [*range(0, 25), 30, *range(58, 63), *range(68, 74), 88, 89, 90, 94, 95, 97, 98, 100,
            *range(102, 106), 109, 110, 114, 118, 119, 122, 123, 124, 151, 155, 160, 170, 172,
            *range(190, 197), *range(200, 207), *range(210, 221), 249, 250]


def map_bytes(width, height, rng):
    out = bytearray(8)
    out[0] = width   # byte 0: number of columns
    out[4] = height  # byte 4: number of rows
    for _ in range(width * height):
        record = bytearray(23)
        record[0] = rng.randrange(256)  # terrain tile
        record[3] = rng.randrange(4)    # rotation
        record[5] = rng.choice(TREE_IDS) if rng.random() < 0.3 else 255  # object id, 255 = none
        out += record
    return bytes(out)


def main():
    width, height, path = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3]
    seed = int(sys.argv[4]) if len(sys.argv) > 4 else 5
    with open(path, "wb") as f:
        f.write(map_bytes(width, height, random.Random(seed)))


if __name__ == "__main__":
    main()

"""`tessix-archive solve` end to end: the wall time of whole calls of the tool on random 4 x 4
boards (seeded, uniform among the solvable), once its tables are built. With --before, an older tool answers the same boards in the same run, each tool with a
cache folder of its own (their table files may differ).

Usage: python3 bench/solve.py BUILD_DIR [--count N] [--before OLD/tessix-archive]
"""

import argparse
import os
import random
import statistics
import subprocess
import sys
import tempfile
import time


def solvable(cells):
    n = 4
    tiles = [c for c in cells if c]
    inversions = sum(1 for i in range(len(tiles)) for j in range(i + 1, len(tiles))
                     if tiles[i] > tiles[j])
    empty_row_from_bottom = n - cells.index(0) // n
    return (inversions + empty_row_from_bottom) % 2 == 1


def boards(count, seed=20261221):
    rng = random.Random(seed)
    found = []
    while len(found) < count:
        cells = list(range(16))
        rng.shuffle(cells)
        if solvable(cells):
            found.append(cells)
    return found


def call(tool, cache, cells):
    env = dict(os.environ, XDG_CACHE_HOME=cache)
    start = time.perf_counter()
    done = subprocess.run([tool, "solve", ",".join(map(str, cells))], env=env,
                          capture_output=True, text=True)
    seconds = time.perf_counter() - start
    if done.returncode != 0:
        raise SystemExit(f"{tool} failed: {done.stderr.strip()}")
    return seconds, int(done.stdout.split()[0])


def measure(tool, cache, positions):
    call(tool, cache, [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 0, 15])  # builds the tables
    times, lengths = [], []
    for cells in positions:
        seconds, length = call(tool, cache, cells)
        times.append(seconds)
        lengths.append(length)
    return times, lengths


def report(label, times, lengths):
    print(f"{label}: median {statistics.median(times) * 1000:.1f} ms, mean "
          f"{statistics.mean(times) * 1000:.1f} ms, slowest {max(times) * 1000:.1f} ms "
          f"(mean length {statistics.mean(lengths):.1f})")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--count", type=int, default=30)
    parser.add_argument("--before")
    args = parser.parse_args()
    positions = boards(args.count)
    tools = [("this build", os.path.join(args.build, "tessix-archive"))]
    if args.before:
        tools.append(("before", args.before))
    with tempfile.TemporaryDirectory() as folder:
        for label, tool in tools:
            cache = os.path.join(folder, label.replace(" ", "-"))
            os.makedirs(cache)
            times, lengths = measure(tool, cache, positions)
            report(f"{label}, {args.count} random 4 x 4 boards", times, lengths)
    return 0


if __name__ == "__main__":
    sys.exit(main())

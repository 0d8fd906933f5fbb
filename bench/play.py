"""Figures of practice play:

- scramble depth with sound off: the moves the practice scramble makes per second, by
  tessix-scramble-bench (bench/play/ScrambleBench.cpp, built in BUILD_DIR configured with
  -DTESSIX_BENCH=ON; real clock and random numbers, the play loop's own keyboard looks);
- bytes written to the terminal for one move, through the real program in a pseudo-terminal
  of 80 x 25 (median over the moves);
- key-to-screen time of one move with sound off: from writing the arrow key to the last byte
  of the screen update (median).

Usage: python3 bench/play.py BUILD_DIR [--moves N] [--size N] [--skip-scramble]
"""

import argparse
import os
import statistics
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from ptygame import (ARROWS, OPPOSITE, Game, make_archive, read_update_after,  # noqa: E402
                     to_menu, to_practice_board)


def scramble_depth(build, size):
    binary = os.path.join(build, "tessix-scramble-bench")
    built = subprocess.run(["cmake", "--build", build, "--target", "tessix-scramble-bench"],
                           stdout=subprocess.DEVNULL)
    if built.returncode != 0 or not os.path.exists(binary):
        raise SystemExit(f"{binary} could not be built: configure {build} with -DTESSIX_BENCH=ON")
    return subprocess.run([binary, str(size)], check=True, capture_output=True,
                          text=True).stdout.strip()


def measure_moves(build, moves, size):
    binary = os.path.abspath(os.path.join(build, "tessix"))
    tool = os.path.join(build, "tessix-archive")
    os.environ["TESSIX_AUDIO"] = "none"
    with tempfile.TemporaryDirectory() as folder:
        make_archive(tool, folder)
        game = Game(binary, folder)
        game.wait_for("Press Any Key")
        to_menu(game)
        to_practice_board(game, size)

        first = None
        for name in ARROWS:
            count, _ = read_update_after(game, ARROWS[name])
            if count > 0:
                first = name
                break
        if first is None:
            raise SystemExit("no arrow key moved a tile")
        sizes, delays = [], []
        name = first
        for _ in range(moves):
            name = OPPOSITE[name]
            count, delay = read_update_after(game, ARROWS[name])
            if count == 0 or delay is None:
                raise SystemExit(f"the {name} key did not move a tile")
            sizes.append(count)
            delays.append(delay)
        game.stop()
    return sizes, delays


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--moves", type=int, default=101)
    parser.add_argument("--size", type=int, default=4)
    parser.add_argument("--skip-scramble", action="store_true")
    options = parser.parse_args()

    if not options.skip_scramble:
        print(scramble_depth(options.build, options.size))
    sizes, delays = measure_moves(options.build, options.moves, options.size)
    print(f"bytes for one move:        median {statistics.median(sizes):.0f}, most {max(sizes)}"
          f" over {len(sizes)} moves on {options.size} x {options.size} (goal 300 or fewer)")
    print(f"key to screen, one move:   median {statistics.median(delays) * 1000:.2f} ms,"
          f" 90th percentile {sorted(delays)[int(len(delays) * 0.9)] * 1000:.2f} ms"
          " (goal 2 ms or less)")


if __name__ == "__main__":
    sys.exit(main())

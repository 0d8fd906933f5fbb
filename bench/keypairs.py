"""Key to screen of the game and the curses program side by side: both stand on a 4 x 4 practice
board at once, and each move's key goes to one and then to the other (which one first alternates
from move to move), so that a moment of load meets both within a millisecond of each other
instead of falling on one program's round. Each terminal type's pair is measured in turn, round
after round.

For each terminal type: median and 90th percentile of every move for both and their ratios, the
ratios of each round (the spread), how often the game's move was the faster of the pair, and the
bytes per move (median) of each.

Usage: python3 bench/keypairs.py BUILD_DIR [--moves N] [--rounds N] [--terms TERM[:COLOURS] ...]
A TERM:COLOURS such as xterm-256color:256 runs both with TESSIX_COLOURS set to COLOURS (the curses
program takes no notice of it).
"""

import argparse
import os
import random
import statistics
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from ptygame import (ARROWS, OPPOSITE, Game, make_archive, read_update_after,  # noqa: E402
                     to_menu, to_practice_board)


def percentile90(values):
    return sorted(values)[int(len(values) * 0.9)]


def start(binary, tool, folder, term):
    make_archive(tool, folder)
    term, _, colours = term.partition(":")
    environment = {"TESSIX_AUDIO": "none", "TERM": term}
    if colours:
        environment["TESSIX_COLOURS"] = colours
    program = Game(binary, folder, environment)
    program.wait_for("Press Any Key")
    program.read_until_quiet(0.3)
    to_menu(program)
    to_practice_board(program, 4)
    return program


def pair_round(build, term, moves, seed):
    """One round: both programs on their boards, the same walk for both, keys alternating."""
    tool = os.path.join(build, "tessix-archive")
    with tempfile.TemporaryDirectory() as a, tempfile.TemporaryDirectory() as b:
        game = start(os.path.join(build, "tessix"), tool, a, term)
        curses = start(os.path.join(build, "tessix-curses-reference"), tool, b, term)
        walk = random.Random(seed)
        times = {"game": [], "curses": []}
        sizes = {"game": [], "curses": []}
        last = None
        step = 0
        while len(times["game"]) < moves:
            name = walk.choice([d for d in ARROWS if d != OPPOSITE.get(last)])
            order = [("game", game), ("curses", curses)]
            if step % 2:
                order.reverse()
            step += 1
            got = {}
            for side, program in order:
                got[side] = read_update_after(program, ARROWS[name], first=0.15)
            # A key that moves nothing on either board (a tile at the edge) writes next to nothing
            # there: the pair is not counted.
            if any(count < 20 or delay is None for count, delay in got.values()):
                continue
            last = name
            for side, (count, delay) in got.items():
                sizes[side].append(count)
                times[side].append(delay)
        game.stop()
        curses.stop()
    return times, sizes


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--moves", type=int, default=101)
    parser.add_argument("--rounds", type=int, default=10)
    parser.add_argument("--terms", nargs="*",
                        default=["tmux-256color", "xterm-256color"])
    options = parser.parse_args()
    build = os.path.abspath(options.build)
    pooled = {term: {"game": [], "curses": [], "sizes game": [], "sizes curses": []}
              for term in options.terms}
    ratios = {term: [] for term in options.terms}
    for round_number in range(options.rounds):
        for term in options.terms:
            times, sizes = pair_round(build, term, options.moves, 20261220 + round_number)
            p = pooled[term]
            p["game"] += times["game"]
            p["curses"] += times["curses"]
            p["sizes game"] += sizes["game"]
            p["sizes curses"] += sizes["curses"]
            median = statistics.median(times["game"]) / statistics.median(times["curses"])
            p90 = percentile90(times["game"]) / percentile90(times["curses"])
            ratios[term].append((median, p90))
            print(f"round {round_number + 1} {term:16} game"
                  f" {statistics.median(times['game']) * 1000:.3f} /"
                  f" {percentile90(times['game']) * 1000:.3f} ms, curses"
                  f" {statistics.median(times['curses']) * 1000:.3f} /"
                  f" {percentile90(times['curses']) * 1000:.3f} ms, ratio"
                  f" {median:.2f} / {p90:.2f}", flush=True)
    print("\nover all rounds: median / p90 of every move, ratio game / curses; the rounds' ratios"
          " (lowest, median, highest); the moves where the game was faster; bytes per move")
    for term in options.terms:
        p = pooled[term]
        g, c = p["game"], p["curses"]
        faster = sum(1 for x, y in zip(g, c) if x < y) / len(g)
        medians = sorted(r[0] for r in ratios[term])
        p90s = sorted(r[1] for r in ratios[term])
        print(f"{term:16} game {statistics.median(g) * 1000:.3f} / {percentile90(g) * 1000:.3f} ms"
              f"  curses {statistics.median(c) * 1000:.3f} / {percentile90(c) * 1000:.3f} ms"
              f"  ratio {statistics.median(g) / statistics.median(c):.2f} /"
              f" {percentile90(g) / percentile90(c):.2f}")
        print(f"{'':16} round ratios, median {medians[0]:.2f} {statistics.median(medians):.2f}"
              f" {medians[-1]:.2f}; p90 {p90s[0]:.2f} {statistics.median(p90s):.2f} {p90s[-1]:.2f};"
              f" game faster in {faster * 100:.0f} % of pairs; bytes per move, median: game"
              f" {statistics.median(p['sizes game']):.0f}, curses"
              f" {statistics.median(p['sizes curses']):.0f}", flush=True)


if __name__ == "__main__":
    sys.exit(main())

"""Runs the real game in a pseudo-terminal of 80 x 25 and reports the figures of its program
frame: start-up time to the title screen, bytes written for one main-menu draw, CPU used while
idle at the main menu, and resident memory.

Usage: python3 bench/frame.py BUILD_DIR [--idle-seconds N]
"""

import argparse
import os
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from ptygame import Game, make_archive, to_menu  # noqa: E402


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--idle-seconds", type=float, default=20)
    options = parser.parse_args()
    binary = os.path.abspath(os.path.join(options.build, "tessix"))
    tool = os.path.abspath(os.path.join(options.build, "tessix-archive"))

    with tempfile.TemporaryDirectory() as folder:
        make_archive(tool, folder)
        game = Game(binary, folder)
        game.wait_for("Press Any Key")
        startup = time.monotonic() - game.started
        menu_bytes = to_menu(game)
        before = game.cpu_seconds()
        game.read_for(options.idle_seconds)
        idle = (game.cpu_seconds() - before) / options.idle_seconds
        resident = game.resident_kib()
        game.stop()

    print(f"start to title screen:     {startup * 1000:.1f} ms (goal under 30 ms)")
    print(f"one main-menu draw:        {menu_bytes} bytes to the terminal")
    print(f"idle at the main menu:     {idle * 100:.2f} % of a core over {options.idle_seconds:g} s"
          " (goal under 1 %)")
    print(f"resident memory (peak):    {resident / 1024:.1f} MB (goal under 10 MB)")


if __name__ == "__main__":
    sys.exit(main())

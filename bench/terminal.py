"""The terminal layer's figures beside a plain curses program that draws the same screens
(bench/reference/CursesReference.cpp), in one run, each program in a pseudo-terminal of 80 x 25:

- start-up: from starting the program to the title page on the screen;
- the title page: bytes written from the start until the title page stands whole;
- one move on a 4 x 4 practice board (sound off, a random walk of the empty cell, the same key
  sequence for every program): bytes written (median), beside the bytes of the changed cells'
  glyphs alone (nothing can send less), and key to screen (median and 90th percentile): from
  writing the arrow key to the first and to the last byte of the update;
- one move made by a click (the mouse report of the first button on the tile beside the empty
  cell, alternately on either side of it): from writing the report to the first byte of the
  update (median and 90th percentile);
- CPU while idle at the main menu;
- with --calls, the system calls per key of 20 moves, counted by strace after the rest.

"no rep" runs the game with xterm-256color's entry without `rep`, compiled into a folder of its
own, beside the entry as it is.

The changed cells come from the screens before and after each move as the game's own output
shows them (a small emulator follows it), so the column is empty for the curses program.

Usage: python3 bench/terminal.py BUILD_DIR [--moves N] [--idle-seconds N] [--rounds N]
                                 [--only NAME ...] [--skip NAME ...] [--before OLD_BUILD_DIR]
                                 [--calls]
Builds BUILD_DIR's tessix-curses-reference target first. With --rounds, the configurations take
turns round after round, so that the machine's changing load meets them alike, and a summary
gives key to screen over all rounds beside the curses program of the same terminal type.
"""

import argparse
import os
import random
import re
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from ptygame import (ARROWS, OPPOSITE, Game, make_archive, read_update_after,  # noqa: E402
                     to_menu, to_practice_board)


class Screen:
    """Enough of a terminal to follow what the game's own terminal layer writes."""

    CSI = re.compile(rb"\x1b\[([0-9;?]*)([ -/]*)([@-~])")

    def __init__(self):
        self.cells = [[(" ", None) for _ in range(80)] for _ in range(25)]
        self.row = self.column = 0
        self.pen = (-1, -1, 0)
        self.pending = b""
        self.last = None  # the glyph just written, which rep repeats

    def feed(self, data):
        data = self.pending + data
        self.pending = b""
        i = 0
        while i < len(data):
            c = data[i]
            if c == 0x1B:
                m = self.CSI.match(data, i)
                if m:
                    self.control(m.group(1).decode(), m.group(3).decode())
                    i = m.end()
                    continue
                if i + 1 >= len(data):
                    self.pending = data[i:]
                    return
                if data[i + 1] == ord("]"):
                    end = min([p for p in (data.find(b"\x07", i), data.find(b"\x1b\\", i)) if p >= 0],
                              default=-1)
                    if end < 0:
                        self.pending = data[i:]
                        return
                    i = end + (1 if data[end] == 7 else 2)
                    continue
                i += 3 if data[i + 1] in b"()" else 2
                continue
            if c >= 0x20:
                length = 4 if c >= 0xF0 else 3 if c >= 0xE0 else 2 if c >= 0xC0 else 1
                if i + length > len(data):
                    self.pending = data[i:]
                    return
                self.put(data[i:i + length].decode("utf-8", "replace"))
                self.last = data[i:i + length].decode("utf-8", "replace")
                i += length
                continue
            if c == 0x0D:
                self.column = 0
            elif c == 0x0A:
                self.row = min(24, self.row + 1)
            elif c == 0x08:
                self.column = max(0, self.column - 1)
            i += 1

    def put(self, glyph):
        if self.column < 80 and self.row < 25:
            self.cells[self.row][self.column] = (glyph, self.pen)
        self.column = min(79, self.column + 1) if self.column < 79 else 80

    def control(self, parameters, final):
        if parameters.startswith("?"):
            return
        numbers = [int(p) if p else 0 for p in parameters.split(";")] if parameters else [0]
        n = max(1, numbers[0])
        if final == "H":
            self.row = n - 1
            self.column = max(1, numbers[1] if len(numbers) > 1 else 1) - 1
        elif final == "d":
            self.row = n - 1
        elif final == "G":
            self.column = n - 1
        elif final == "A":
            self.row -= n
        elif final == "B":
            self.row += n
        elif final == "C":
            self.column += n
        elif final == "D":
            self.column -= n
        elif final == "r":
            self.row = self.column = 0
        elif final == "X":
            for k in range(self.column, min(80, self.column + n)):
                self.cells[self.row][k] = (" ", self.pen)
        elif final == "K":
            for k in range(self.column, 80):
                self.cells[self.row][k] = (" ", self.pen)
        elif final == "J":
            for r in range(25):
                for k in range(80):
                    self.cells[r][k] = (" ", self.pen)
        elif final == "m":
            self.graphics(numbers)
        elif final == "b" and self.last is not None:
            for _ in range(n):
                self.put(self.last)
        self.row = max(0, min(24, self.row))
        self.column = max(0, min(79, self.column))

    def graphics(self, numbers):
        fg, bg, video = self.pen
        i = 0
        while i < len(numbers):
            n = numbers[i]
            if n == 0:
                fg, bg, video = -1, -1, 0
            elif n in (1, 2, 4, 5, 7):
                video |= 1 << n
            elif n in (38, 48) and i + 2 < len(numbers) and numbers[i + 1] == 5:
                fg, bg = (numbers[i + 2], bg) if n == 38 else (fg, numbers[i + 2])
                i += 2
            elif n in (38, 48) and i + 4 < len(numbers) and numbers[i + 1] == 2:
                rgb = ("rgb", *numbers[i + 2:i + 5])
                fg, bg = (rgb, bg) if n == 38 else (fg, rgb)
                i += 4
            elif 30 <= n <= 37 or 90 <= n <= 97:
                fg = n - 30 if n < 90 else n - 82
            elif 40 <= n <= 47 or 100 <= n <= 107:
                bg = n - 40 if n < 100 else n - 92
            elif n == 39:
                fg = -1
            elif n == 49:
                bg = -1
            i += 1
        self.pen = (fg, bg, video)

    def snapshot(self):
        return [row[:] for row in self.cells]


def glyph_bytes(before, after):
    """The UTF-8 bytes of the glyphs of the cells that changed."""
    return sum(len(after[r][c][0].encode()) for r in range(25) for c in range(80)
               if before[r][c] != after[r][c])


def first_byte_after(game, data, limit=2.0):
    """Sends the data and reads until the first byte of output; returns the seconds to it."""
    begin = time.monotonic()  # before the write, as in read_update_after
    game.send(data)
    while time.monotonic() - begin < limit:
        if game.read_some(limit):
            return time.monotonic() - begin
    return None


def click_report(row, column):
    return f"\x1b[<0;{column};{row}M\x1b[<0;{column};{row}m".encode()


def measure_clicks(program, clicks):
    """Clicks alternately on the two tiles left of the bottom right corner of a 4 x 4 board, once
    the empty cell is brought there: each click slides one tile."""
    for name in ["up"] * 3 + ["left"] * 3:
        read_update_after(program, ARROWS[name], first=0.15)
    # Board cell (4, k) of a 4 x 4 board: rows 18 to 20, columns 9k + 1 to 9k + 8.
    cells = [click_report(19, 9 * 3 + 4), click_report(19, 9 * 4 + 4)]
    delays = []
    for k in range(clicks):
        delay = first_byte_after(program, cells[k % 2])
        program.read_until_quiet(0.05)
        if delay is not None:
            delays.append(delay)
    return delays


def count_calls(program, keys):
    """The system calls per key for `keys` moves back and forth, counted by strace (which slows
    the program down, so this comes after the timed moves): a text such as "ppoll 1.0, read
    1.0, write 1.0"."""
    with tempfile.NamedTemporaryFile("r") as summary:
        tracer = subprocess.Popen(["strace", "-c", "-f", "-o", summary.name, "-p", str(program.pid)],
                                  stderr=subprocess.DEVNULL)
        time.sleep(1.0)  # strace is attached before the first key
        names = ["right", "left"]
        for k in range(keys):
            read_update_after(program, ARROWS[names[k % 2]], first=0.3)
        time.sleep(0.2)
        tracer.send_signal(2)
        tracer.wait()
        counts = {}
        for line in summary:
            fields = line.split()
            # "% time  seconds  usecs/call  calls  [errors]  syscall"
            if len(fields) >= 5 and fields[0][0].isdigit() and fields[-1] != "total":
                counts[fields[-1]] = int(fields[3])
    return ", ".join(f"{name} {count / keys:.1f}" for name, count in
                     sorted(counts.items(), key=lambda item: -item[1]))


def measure(binary, tool, environment, moves, idle_seconds, follow, calls=False):
    figures = {}
    with tempfile.TemporaryDirectory() as folder:
        make_archive(tool, folder)
        program = Game(binary, folder, {"TESSIX_AUDIO": "none", **environment})
        program.wait_for("Press Any Key")
        figures["start-up"] = time.monotonic() - program.started
        program.read_until_quiet(0.3)
        figures["title bytes"] = len(program.output)
        to_menu(program)
        before = program.cpu_seconds()
        program.read_for(idle_seconds)
        figures["idle CPU"] = (program.cpu_seconds() - before) / idle_seconds if idle_seconds else 0
        to_practice_board(program, 4)

        screen = Screen()
        if follow:
            screen.feed(bytes(program.output))
        # A random walk of the empty cell, the same for every program: each tile in turn moves,
        # as in play. A key that moves nothing writes next to nothing and is not counted.
        walk = random.Random(20261220)
        sizes, delays, firsts, glyphs = [], [], [], []
        last = None
        while len(sizes) < moves:
            name = walk.choice([d for d in ARROWS if d != OPPOSITE.get(last)])
            mark = len(program.output)
            shown = screen.snapshot()
            first = []
            count, delay = read_update_after(program, ARROWS[name], first=0.15, times=first)
            if follow:
                screen.feed(bytes(program.output[mark:]))
            if count < 20 or delay is None:
                continue
            last = name
            sizes.append(count)
            delays.append(delay)
            firsts.append(first[0])
            if follow:
                glyphs.append(glyph_bytes(shown, screen.snapshot()))
        clicks = measure_clicks(program, moves)
        if calls:
            figures["calls per key"] = count_calls(program, 20)
        program.stop()
    figures["move bytes"] = statistics.median(sizes)
    figures["key to first byte"] = statistics.median(firsts)
    figures["key to first byte p90"] = percentile90(firsts)
    figures["click to first byte"] = statistics.median(clicks)
    figures["click to first byte p90"] = percentile90(clicks)
    figures["glyphs"] = statistics.median(glyphs) if glyphs else None
    figures["key to screen"] = statistics.median(delays)
    figures["key to screen p90"] = percentile90(delays)
    figures["key to screen, all"] = delays
    return figures


def percentile90(values):
    return sorted(values)[int(len(values) * 0.9)]


CONFIGURATIONS = [
    # name, binary, environment, whether the screen can be followed for the estimate
    ("curses, 256 colours", "tessix-curses-reference", {"TERM": "xterm-256color"}, False),
    ("tessix, 256 colours", "tessix", {"TERM": "xterm-256color", "TESSIX_COLOURS": "256"}, True),
    ("tessix, 256 colours, no rep", "tessix",
     {"TERM": "xterm-256color", "TESSIX_COLOURS": "256", "TERMINFO": "WITHOUT_REP"}, True),
    ("tessix, palette (default)", "tessix", {"TERM": "xterm-256color"}, True),
    ("tessix, 24-bit", "tessix", {"TERM": "xterm-256color", "COLORTERM": "truecolor"}, True),
    ("curses, tmux", "tessix-curses-reference", {"TERM": "tmux-256color"}, False),
    ("tessix, tmux", "tessix", {"TERM": "tmux-256color"}, True),
]


def reference_of(name, environment):
    """The curses configuration a configuration is compared with: the one of its terminal type."""
    if name.startswith("curses") or name.startswith("before, curses"):
        return None
    return "curses, tmux" if environment.get("TERM") == "tmux-256color" else "curses, 256 colours"


def print_row(name, f):
    glyphs = f"{f['glyphs']:.0f}" if f["glyphs"] is not None else "-"
    print(f"{name:28} {f['start-up'] * 1000:6.1f}ms {f['title bytes']:7d} {f['move bytes']:6.0f}"
          f" {glyphs:>6} {f['key to screen'] * 1000:6.2f}ms {f['key to screen p90'] * 1000:6.2f}ms"
          f" {f['key to first byte'] * 1000:6.2f}ms {f['key to first byte p90'] * 1000:6.2f}ms"
          f" {f['click to first byte'] * 1000:6.2f}ms {f['click to first byte p90'] * 1000:6.2f}ms"
          f" {f['idle CPU'] * 100:8.2f}%", flush=True)


def print_summary(runs, configurations):
    """Key to screen over every round: the median and 90th percentile of all the moves, the
    median of the rounds' medians, and each against its curses program's (a load that comes and
    goes meets every program alike, since the rounds interleave them)."""
    print("\nkey to screen over all rounds: median / p90 of every move (ratio to curses),"
          " median of the rounds' medians")
    pooled = {name: [d for f in runs[name] for d in f["key to screen, all"]] for name in runs}
    for name, _, environment, _ in configurations:
        if name not in runs:
            continue
        median = statistics.median(pooled[name])
        p90 = percentile90(pooled[name])
        rounds = statistics.median(f["key to screen"] for f in runs[name])
        reference = reference_of(name, environment)
        ratio = ""
        if reference in pooled:
            ratio = (f" ({median / statistics.median(pooled[reference]):.2f} /"
                     f" {p90 / percentile90(pooled[reference]):.2f})")
        print(f"{name:28} {median * 1000:6.3f} / {p90 * 1000:6.3f} ms{ratio:16}"
              f" {rounds * 1000:6.3f} ms", flush=True)


def before_configurations(before):
    """The configurations of an older build: its game under every terminal type and, when the
    folder has one, its curses program."""
    folder = before if os.path.isdir(before) else os.path.dirname(before)
    game = before if not os.path.isdir(before) else os.path.join(before, "tessix")
    added = []
    if os.path.isdir(before) and os.path.exists(os.path.join(folder, "tessix-curses-reference")):
        for name, binary, environment, follow in CONFIGURATIONS:
            if binary == "tessix-curses-reference":
                added.append(("before, " + name, os.path.join(folder, binary), environment, follow))
    for name, binary, environment, follow in CONFIGURATIONS:
        if binary == "tessix":
            added.append(("before, " + name.removeprefix("tessix, "), game, environment, follow))
    return added


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--moves", type=int, default=101)
    parser.add_argument("--idle-seconds", type=float, default=10)
    parser.add_argument("--rounds", type=int, default=1,
                        help="every configuration this many times, one after the other in turn")
    parser.add_argument("--only", nargs="*", help="configurations whose name contains one of these")
    parser.add_argument("--skip", nargs="*", help="leaves out configurations whose name contains"
                        " one of these")
    parser.add_argument("--calls", action="store_true",
                        help="in the first round, also the system calls per key, counted by strace")
    parser.add_argument("--before", help="an older build folder (its tessix and curses program),"
                        " or an older tessix, measured beside the others")
    options = parser.parse_args()
    build = os.path.abspath(options.build)
    subprocess.run(["cmake", "--build", build, "--target", "tessix-curses-reference", "tessix",
                    "tessix-archive"], check=True, stdout=subprocess.DEVNULL)
    tool = os.path.join(build, "tessix-archive")
    configurations = [(name, os.path.join(build, binary), environment, follow)
                      for name, binary, environment, follow in CONFIGURATIONS]
    if options.before:
        configurations = before_configurations(os.path.abspath(options.before)) + configurations
    if options.only:
        configurations = [c for c in configurations if any(word in c[0] for word in options.only)]
    if options.skip:
        configurations = [c for c in configurations
                          if not any(word in c[0] for word in options.skip)]
    without_rep = tempfile.TemporaryDirectory()
    entry = subprocess.run(["infocmp", "-x", "xterm-256color"], check=True, capture_output=True,
                           text=True).stdout
    source = os.path.join(without_rep.name, "entry")
    with open(source, "w") as out:
        out.write(re.sub(r"\brep=[^,]*,\s*", "", entry))
    subprocess.run(["tic", "-x", "-o", without_rep.name, source], check=True)
    runs = {}
    for round_number in range(1, options.rounds + 1):
        if options.rounds > 1:
            print(f"round {round_number} of {options.rounds}")
        print(f"{'':28} {'start':>8} {'title':>7} {'move':>6} {'glyphs':>6} {'median':>8}"
              f" {'p90':>8} {'first':>8} {'p90':>8} {'click':>8} {'p90':>8} {'idle CPU':>9}")
        for name, binary, environment, follow in configurations:
            environment = {key: without_rep.name if value == "WITHOUT_REP" else value
                           for key, value in environment.items()}
            f = measure(binary, tool, environment, options.moves, options.idle_seconds, follow,
                        options.calls and round_number == 1)
            runs.setdefault(name, []).append(f)
            print_row(name, f)
            if "calls per key" in f:
                print(f"{'':28} system calls per key: {f['calls per key']}", flush=True)
    print_summary(runs, configurations)


if __name__ == "__main__":
    sys.exit(main())

"""Runs the real game in a pseudo-terminal of 80 x 25 and reports the figures of its program
frame: start-up time to the title screen, bytes written for one main-menu draw, CPU used while
idle at the main menu, and resident memory.

Usage: python3 bench/frame.py BUILD_DIR [--idle-seconds N]
"""

import argparse
import fcntl
import os
import pty
import select
import struct
import subprocess
import sys
import tempfile
import termios
import time


class Game:
    def __init__(self, binary, folder, args=()):
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            os.chdir(folder)
            os.environ["TERM"] = "xterm-256color"
            os.execv(binary, [binary, *args])
        fcntl.ioctl(self.fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        self.started = time.monotonic()
        self.output = bytearray()

    def read_for(self, seconds):
        end = time.monotonic() + seconds
        while (left := end - time.monotonic()) > 0:
            ready, _, _ = select.select([self.fd], [], [], left)
            if ready:
                try:
                    self.output += os.read(self.fd, 65536)
                except OSError:
                    return

    def read_until_quiet(self, quiet, limit=60):
        """Reads until no output has come for `quiet` seconds."""
        begin = time.monotonic()
        last = time.monotonic()
        while time.monotonic() - last < quiet:
            if time.monotonic() - begin > limit:
                raise SystemExit("the game never went quiet")
            ready, _, _ = select.select([self.fd], [], [], 0.05)
            if ready:
                self.output += os.read(self.fd, 65536)
                last = time.monotonic()

    def wait_for(self, text, limit=20):
        """Reads until the text has appeared in the output; returns the seconds it took."""
        begin = time.monotonic()
        needle = text.encode()
        while needle not in self.output:
            if time.monotonic() - begin > limit:
                raise SystemExit(f"the game never wrote {text!r}")
            ready, _, _ = select.select([self.fd], [], [], 0.001)
            if ready:
                self.output += os.read(self.fd, 65536)
        return time.monotonic() - begin

    def send(self, data):
        os.write(self.fd, data)

    def cpu_seconds(self):
        with open(f"/proc/{self.pid}/stat") as stat:
            fields = stat.read().rsplit(")", 1)[1].split()
        ticks = os.sysconf("SC_CLK_TCK")
        return (int(fields[11]) + int(fields[12])) / ticks

    def resident_kib(self):
        with open(f"/proc/{self.pid}/status") as status:
            for line in status:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1])
        return 0

    def stop(self):
        try:
            os.kill(self.pid, 15)
            os.waitpid(self.pid, 0)
        except (ProcessLookupError, ChildProcessError):
            pass


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--idle-seconds", type=float, default=20)
    options = parser.parse_args()
    binary = os.path.abspath(os.path.join(options.build, "tessix"))
    tool = os.path.abspath(os.path.join(options.build, "tessix-archive"))

    with tempfile.TemporaryDirectory() as folder:
        subprocess.run([tool, "create", os.path.join(folder, "ARCHIVE.TSX")], check=True,
                       stdout=subprocess.DEVNULL)
        game = Game(binary, folder)
        game.wait_for("Press Any Key")
        startup = time.monotonic() - game.started
        game.send(b"x")
        game.wait_for("A Brief History")
        game.send(b"x")
        game.wait_for("54 moves?")
        game.read_until_quiet(1.0)
        mark = len(game.output)
        # The menu comes after eight seconds of the demo board and the music before it.
        while len(game.output) == mark:
            game.read_for(0.05)
        game.read_until_quiet(1.0)
        menu_bytes = len(game.output) - mark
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

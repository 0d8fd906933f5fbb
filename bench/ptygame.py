"""The game (or the curses reference program, which draws the same screens) in a pseudo-terminal
of 80 x 25, and the steps the benchmarks share: making its archive, going from the title page to
the main menu and on to a practice board, and reading what one key makes it write."""

import fcntl
import os
import pty
import re
import select
import struct
import subprocess
import termios
import time

ARROWS = {"up": b"\x1b[A", "down": b"\x1b[B", "right": b"\x1b[C", "left": b"\x1b[D"}
OPPOSITE = {"up": "down", "down": "up", "left": "right", "right": "left"}


class CursorAnswers:
    """Answers the cursor position reports the game asks for at its start, as xterm would: it
    follows the cursor through placements, characters and repeats (rep) until the game stops
    asking, so that the game repeats characters as it does in xterm."""

    CSI = re.compile(rb"\x1b\[([0-9;?]*)[ -/]*([@-~])")
    STRING = re.compile(rb"\x1b\][^\x07\x1b]*(\x07|\x1b\\)")

    def __init__(self):
        self.row = self.column = 1
        self.pending = b""
        self.asked = 0

    def feed(self, data):
        """Follows the output; returns the answers to send back."""
        data = self.pending + data
        self.pending = b""
        answers = b""
        i = 0
        while i < len(data) and self.asked < 2:
            if data[i] != 0x1B:
                # A character takes a cell; the continuation bytes of UTF-8 take none.
                if data[i] >= 0x20 and not 0x80 <= data[i] < 0xC0:
                    self.column += 1
                i += 1
                continue
            csi = self.CSI.match(data, i)
            string = self.STRING.match(data, i)
            if csi:
                numbers = [int(n) if n else 0 for n in csi.group(1).lstrip(b"?").split(b";")]
                final = csi.group(2)
                if final == b"H":
                    self.row = max(1, numbers[0])
                    self.column = max(1, numbers[1] if len(numbers) > 1 else 1)
                elif final == b"b":
                    self.column += max(1, numbers[0])
                elif final == b"n" and numbers[0] == 6:
                    answers += f"\x1b[{self.row};{self.column}R".encode()
                    self.asked += 1
                i = csi.end()
            elif string:
                i = string.end()
            elif len(data) - i < 64 and data[i + 1:i + 2] in (b"", b"[", b"]"):
                self.pending = data[i:]  # cut off at the end of the read
                break
            else:
                i += 3 if data[i + 1:i + 2] in (b"(", b")") else 2
        return answers


class Game:
    def __init__(self, binary, folder, environment=None, args=()):
        self.started = time.monotonic()
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            os.chdir(folder)
            # The figures must not depend on the terminal the benchmark is started from.
            for name in ("COLORTERM", "XTERM_VERSION", "NO_COLOR", "TESSIX_COLOURS"):
                os.environ.pop(name, None)
            os.environ["TERM"] = "xterm-256color"
            os.environ.update(environment or {})
            os.execv(binary, [binary, *args])
        fcntl.ioctl(self.fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        self.output = bytearray()
        self.answers = CursorAnswers()

    def read_some(self, timeout):
        """Reads what comes within `timeout` seconds; returns the number of bytes."""
        ready, _, _ = select.select([self.fd], [], [], timeout)
        if not ready:
            return 0
        try:
            chunk = os.read(self.fd, 65536)
        except OSError:
            return 0
        self.output += chunk
        if self.answers.asked < 2:
            answers = self.answers.feed(chunk)
            if answers:
                os.write(self.fd, answers)
        return len(chunk)

    def read_for(self, seconds):
        end = time.monotonic() + seconds
        while (left := end - time.monotonic()) > 0:
            self.read_some(left)

    def read_until_quiet(self, quiet, limit=60):
        """Reads until no output has come for `quiet` seconds."""
        begin = time.monotonic()
        last = time.monotonic()
        while time.monotonic() - last < quiet:
            if time.monotonic() - begin > limit:
                raise SystemExit("the program never went quiet")
            if self.read_some(0.01):
                last = time.monotonic()

    def wait_for(self, text, limit=30):
        """Reads until the text has appeared in the output."""
        begin = time.monotonic()
        needle = text.encode()
        while needle not in self.output:
            if time.monotonic() - begin > limit:
                raise SystemExit(f"the program never wrote {text!r}")
            self.read_some(0.001)

    def send(self, data):
        os.write(self.fd, data)

    def cpu_seconds(self):
        with open(f"/proc/{self.pid}/stat") as stat:
            fields = stat.read().rsplit(")", 1)[1].split()
        return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")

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
        os.close(self.fd)


def make_archive(tool, folder):
    subprocess.run([tool, "create", os.path.join(folder, "ARCHIVE.TSX")], check=True,
                   stdout=subprocess.DEVNULL)


def to_menu(game):
    """From the title page to the main menu, standing whole; returns the bytes of its draw."""
    game.send(b"x")
    game.wait_for("A Brief History")
    game.send(b"x")
    game.wait_for("54 moves?")
    game.read_until_quiet(1.0)
    # The menu comes after eight seconds of the demo board and the music before it.
    mark = len(game.output)
    while len(game.output) == mark:
        game.read_for(0.05)
    game.read_until_quiet(1.0)
    return len(game.output) - mark


def to_practice_board(game, size):
    """From the main menu to a scrambled practice board of the size, with the sound off."""
    game.send(b"\x1bOQ")  # F2: sound off
    game.read_for(1.0)
    game.send(b"\x1bOR")  # F3: practice
    game.wait_for("LETTRIKA")
    game.send(str(size).encode())
    game.wait_for("Scrambling")
    game.wait_for("Main Menu=[HOME]", limit=40)
    game.read_until_quiet(0.5)


def read_update_after(game, key, quiet=0.02, limit=2.0, first=0.3, times=None):
    """Sends the key and reads until the output has been quiet for `quiet` seconds, giving up
    after `first` seconds without any; returns (bytes, seconds from the key to the last byte).
    With `times` (a list), the seconds from the key to the first byte are appended to it."""
    # The clock starts before the write: a program woken on this core may run before the write
    # returns, and its answer would then seem to come in no time.
    begin = time.monotonic()
    game.send(key)
    last = None
    count = 0
    while time.monotonic() - begin < limit:
        got = game.read_some(quiet)
        if not got:
            if last is not None or time.monotonic() - begin > first:
                break
            continue
        if last is None and times is not None:
            times.append(time.monotonic() - begin)
        count += got
        last = time.monotonic()
    return count, (last - begin) if last is not None else None

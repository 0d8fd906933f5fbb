"""Prepares the game's files for the end-to-end tests, byte by byte as the game keeps them.

  prepare.py near-solved ARCHIVE    the size-4 challenge of the first archive two moves from
                                    HOME: Left, then Up
  prepare.py full-table ARCHIVE     ten named places in the size-4 table of the first archive
  prepare.py best BESTFILE          a verified record of that puzzle solved by Left, Up, by ANN
                                    on 15 March 1994 at 14:05:33
"""
import struct
import sys

NEAR_SOLVED = [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0, 11, 13, 14, 15, 12]


def puzzle_bytes():
    return bytes(128 + v for v in NEAR_SOLVED)


def patch(path, offset, data):
    with open(path, "r+b") as f:
        f.seek(offset)
        f.write(data)


def entry_offset(n, place):
    return 120 * n + 12 * place - 372


def main(command, path):
    if command == "near-solved":
        patch(path, 0, puzzle_bytes())
    elif command == "full-table":
        for place in range(1, 11):
            name = ("PLAYER%d" % (place % 10)).ljust(8).encode()
            patch(path, entry_offset(4, place), name + struct.pack("<I", (10 + place) * 1000 + 50))
    elif command == "best":
        stamp = struct.pack("<d", 3151994140533.0)
        record = bytes([251]) + puzzle_bytes() + b"ANN     " + struct.pack("<I", 2100) + stamp
        with open(path, "wb") as f:
            f.write(record + b"LU\r\n")
    else:
        sys.exit("unknown command " + command)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])

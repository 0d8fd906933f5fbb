"""Reads a 3 x 3 number board from a captured 80 x 25 screen and prints the arrow keys that
solve it, shortest first found, one per line (tmux key names).

Each tile is a 3-row picture of half and full blocks; the digit stands in the last three
columns of the tile's 8-column cell. An arrow names the way a tile slides into the empty cell.

Usage: tmux capture-pane -p | python3 solve3.py
"""

import sys
from collections import deque

CELL = {" ": ".", "\u2580": "U", "\u2584": "L", "\u2588": "F"}
DIGITS = {
    ("LF.", ".F.", ".U."): 1,
    ("UUF", "LU.", "UUU"): 2,
    ("UUF", ".UF", "UUU"): 3,
    ("F.F", "UUF", "..U"): 4,
    ("FUU", "UUF", "UUU"): 5,
    ("FUU", "FUF", "UUU"): 6,
    ("UUF", "LU.", "U.."): 7,
    ("FUF", "FUF", "UUU"): 8,
}
SOLVED = (1, 2, 3, 4, 5, 6, 7, 8, 0)
# The key and the step of the empty cell it causes.
KEYS = {"Left": (0, 1), "Right": (0, -1), "Up": (1, 0), "Down": (-1, 0)}


def read_board(lines):
    lines = [line.ljust(80) for line in lines] + [" " * 80] * 25
    cells = []
    for r in range(1, 4):
        for c in range(1, 4):
            top, left = 4 * r + 4, 9 * c + 5  # screen row and column of the cell, from 1
            picture = tuple(
                "".join(CELL.get(ch, "?") for ch in lines[top - 1 + i][left + 4 : left + 7])
                for i in range(3)
            )
            cells.append(DIGITS.get(picture, 0))
    if sorted(cells) != list(range(9)):
        sys.exit("not a 3 x 3 board: %s" % cells)
    return tuple(cells)


def solve(start):
    previous = {start: None}
    queue = deque([start])
    while queue:
        board = queue.popleft()
        if board == SOLVED:
            break
        empty = board.index(0)
        r, c = divmod(empty, 3)
        for key, (dr, dc) in KEYS.items():
            nr, nc = r + dr, c + dc
            if 0 <= nr < 3 and 0 <= nc < 3:
                cells = list(board)
                cells[empty], cells[nr * 3 + nc] = cells[nr * 3 + nc], 0
                after = tuple(cells)
                if after not in previous:
                    previous[after] = (board, key)
                    queue.append(after)
    if SOLVED not in previous:
        sys.exit("unsolvable: %s" % (start,))
    keys = []
    board = SOLVED
    while previous[board] is not None:
        board, key = previous[board]
        keys.append(key)
    return reversed(keys)


if __name__ == "__main__":
    for key in solve(read_board(sys.stdin.read().split("\n"))):
        print(key)

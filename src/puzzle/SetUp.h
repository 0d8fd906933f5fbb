// The boards a puzzle starts from (solved, stored, letters), the check of a stored position, and
// the two letters the LETTRIKA puzzle leaves out. Each board is made whole here; after that only
// the moves change its cells.
#pragma once

#include <string_view>

#include "puzzle/Board.h"
#include "puzzle/RandomSource.h"

namespace tessix {

// Alphabet positions, 1 = A; always first < second.
struct MissingLetters {
    int first = 0;
    int second = 0;
    char firstChar() const { return static_cast<char>(64 + first); }
    char secondChar() const { return static_cast<char>(64 + second); }
};

// A solved n x n number puzzle: tiles 1 .. n*n-1 in reading order, empty cell at (n, n).
Board solvedBoard(int n);

// The n x n position of a board string (n * n bytes of 128 + the cell value, reading order) with
// the HOME layout of a number puzzle. The empty cell is the cell holding 0; when the string has
// none, emptyRow and emptyCol are 0. Bytes missing at the end are empty cells.
Board storedBoard(int n, std::string_view stored);

// The solved LETTRIKA board: 5 x 5, the 24 letters but the missing two in order, the empty cell
// at (5, 5).
Board lettersBoard(const MissingLetters& missing);

// The size of the LETTRIKA board.
constexpr int lettersBoardSize = 5;

// A stored n x n position can be played: n * n bytes, each 128 + a value 0 .. n * n, and
// exactly one empty cell. A repeated tile is let through.
bool isValidStoredBoard(std::string_view stored, int n);

MissingLetters chooseMissingLetters(RandomSource& random);

}  // namespace tessix

// Filling the board for each kind of puzzle, the check of a stored position, and the two
// letters the LETTRIKA puzzle leaves out.
#pragma once

#include <string_view>

#include "puzzle/Board.h"
#include "puzzle/RandomSource.h"

namespace tessix {

enum class PuzzleKind { practice, letters, challenge };

// Alphabet positions, 1 = A; always first < second.
struct MissingLetters {
    int first = 0;
    int second = 0;
    char firstChar() const { return static_cast<char>(64 + first); }
    char secondChar() const { return static_cast<char>(64 + second); }
};

// Fills board and homeBoard and finds the empty cell; does not draw. Practice and letters
// boards start solved with the empty cell at (n, n); a challenge board takes its cells from
// board.challengeBoard. Uses board.boardSize (always 5 for letters).
void setUpBoard(Board& board, PuzzleKind kind, const MissingLetters& missing = {});

// A stored n x n position can be played: n * n bytes, each 128 + a value 0 .. n * n, and
// exactly one empty cell. A repeated tile is let through.
bool isValidStoredBoard(std::string_view challengeBoard, int n);

MissingLetters chooseMissingLetters(RandomSource& random);

}  // namespace tessix

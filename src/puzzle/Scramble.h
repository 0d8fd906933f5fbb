// Setting up the board from a stored position and mixing it by random moves of the empty cell.
// Nothing here draws, sounds or touches files: callers that want the tile notes pass onSwap.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/Platform.h"
#include "puzzle/Board.h"

namespace tessix {

// The byte of a cell value in a board string.
constexpr int boardStringOffset = 128;

// Fills an n x n board from a board string of n * n bytes (128 + the cell value, reading order).
// homeBoard gets the reading-order layout with the empty cell at (n, n). The empty cell is the cell
// holding 0; when the string has none, emptyRow and emptyCol are 0. challengeBoard, pctDone and
// lastScrambleDir are left as they were.
void setUpFromString(Board& board, int n, std::string_view challengeBoard);

// The board string of the current position.
std::string boardToString(const Board& board);

// A solved n x n number puzzle: tiles 1 .. n*n-1 in reading order, empty cell at (n, n).
void setUpSolved(Board& board, int n);

// Scramble directions: the way the empty cell travels.
enum ScrambleDir : int { scrambleUp = 1, scrambleLeft = 2, scrambleDown = 3, scrambleRight = 4 };

// The direction that undoes d (1..4), from the table "3412"; 0 for none.
constexpr int reverseScrambleDir(int d) {
    return d >= 1 && d <= 4 ? "3412"[d - 1] - '0' : 0;
}

// Makes exactly three random moves of the empty cell. A draw that would undo
// board.lastScrambleDir or leave the frame is discarded and drawn again. onSwap receives the value
// of the tile that now stands in the previous empty cell, once per move.
void scrambleBurst(Board& board, Random& random,
                   const std::function<void(int tileValue)>& onSwap = {});

}  // namespace tessix

// Setting up the board from a stored position and mixing it by random moves of the empty cell.
// Nothing here draws, sounds or touches files: callers that want the tile notes pass onSwap.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "puzzle/Board.h"
#include "puzzle/RandomSource.h"

namespace tessix {

// The byte of a cell value in a board string.
constexpr int boardStringOffset = 128;

// Fills an n x n board from a board string of n * n bytes (128 + the cell value, reading order).
// homeBoard gets the reading-order layout with the empty cell at (n, n). The empty cell is the cell
// holding 0; when the string has none, emptyRow and emptyCol are 0. challengeBoard and
// lastScrambleMove are left as they were.
void setUpFromString(Board& board, int n, std::string_view challengeBoard);

// The board string of the current position.
std::string boardToString(const Board& board);

// A solved n x n number puzzle: tiles 1 .. n*n-1 in reading order, empty cell at (n, n).
void setUpSolved(Board& board, int n);

// Makes exactly three random moves. Each is drawn uniformly among the legal moves that do not undo
// board.lastScrambleMove (the last move of the burst before too), which is what drawing one of the
// four at random and drawing again after an illegal or undoing one comes to. onSwap receives the
// value of each tile that moves. No record is kept.
void scrambleBurst(Board& board, RandomSource& random,
                   const std::function<void(int tileValue)>& onSwap = {});

}  // namespace tessix

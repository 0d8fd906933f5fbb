// The board string of a position, and mixing the board by random moves of the empty cell.
// Nothing here draws, sounds or touches files: callers that want the tile notes pass onSwap.
#pragma once

#include <functional>
#include <string>

#include "puzzle/Board.h"
#include "puzzle/RandomSource.h"

namespace tessix {

// The byte of a cell value in a board string.
constexpr int boardStringOffset = 128;

// The board string of the current position.
std::string boardToString(const Board& board);

// Makes exactly three random moves. Each is drawn uniformly among the legal moves that do not undo
// board.lastScrambleMove (the last move of the burst before too), which is what drawing one of the
// four at random and drawing again after an illegal or undoing one comes to. onSwap receives the
// value of each tile that moves. No record is kept.
void scrambleBurst(Board& board, RandomSource& random,
                   const std::function<void(int tileValue)>& onSwap = {});

}  // namespace tessix

// Moves as the player makes them: the board changes, the two cells are redrawn (the tile's note
// first), the move record is kept and the progress lines refreshed.
#pragma once

namespace tessix {

struct Game;

// Performs move moves.moveIndex, which must be legal, and records it (or, while undoFlag is set,
// takes the last recorded move back).
void recordMove(Game& game);
// Takes back the last move of the path, or gives the error warble when there is none.
void undoLastMove(Game& game);

}  // namespace tessix

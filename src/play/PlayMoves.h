// A move as the player sees it: the model applies it, then the tile's note and the two cells are
// drawn and the progress lines refreshed.
#pragma once

#include "play/PlayContext.h"
#include "puzzle/Move.h"

namespace tessix {

// A move without a tile to slide is ignored, silently; true when the move was made.
bool makeMove(PlayContext& ctx, Move move);
// Takes back the last move of the path, or gives the error warble when there is none.
void undoLastMove(PlayContext& ctx);

}  // namespace tessix

// The board as the player sees and hears it: each tile that is drawn sounds its note first (with
// sound on, in the foreground, so that the glyph appears once the note has sounded).
#pragma once

#include "play/PlayContext.h"
#include "puzzle/Moves.h"

namespace tessix {

// Every cell in reading order, each tile after its note, then the percent line.
void showBoard(PlayContext& ctx);
// The moved tile after its note, then the cell it left.
void showMove(PlayContext& ctx, const MoveChange& change);

}  // namespace tessix

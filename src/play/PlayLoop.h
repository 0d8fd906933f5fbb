// The play loop: polls the keyboard and dispatches each key until the board is solved, the time
// runs out, or the player leaves with Home. The rules of the mode decide what differs.
#pragma once

#include "play/PlayContext.h"
#include "play/PlayRules.h"

namespace tessix {

// On entry the board is set up and drawn (and, for practice, scrambled).
PlayOutcome playPuzzle(PlayContext& ctx, PlayRules& rules);

}  // namespace tessix

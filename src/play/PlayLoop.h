// The play loop: polls the keyboard and dispatches each key until the board is solved, the time
// of a timed practice puzzle runs out, or the player leaves with Home.
#pragma once

namespace tessix {

struct Game;

// On entry the board is set up and drawn (and, for practice, scrambled). On return
// homeConfirmed tells whether the player left with Home; the move record describes the play.
void playPuzzle(Game& game);

}  // namespace tessix

// Mixing a practice board by random moves for about 15 seconds while the player waits.
#pragma once

#include <cstdint>

namespace tessix {

struct PlayContext;

// Scrambles the solved practice board, then redraws it. F2 switches the notes of the swaps on
// and off; other keys are dropped. In timed mode it keeps the whole seconds it lasted in
// scrambleSeconds. Returns the number of moves made.
std::int64_t practiceScramble(PlayContext& ctx);

}  // namespace tessix

// The time a timed practice puzzle allows: more for a bigger board and a longer scramble, less
// for a higher skill level.
#pragma once

#include <cstdint>

namespace tessix {

// Whole seconds for a board of the given size scrambled for scrambleSeconds, at level 1..9.
std::int32_t allowedSeconds(std::int32_t scrambleSeconds, int boardSize, int skillLevel);

}  // namespace tessix

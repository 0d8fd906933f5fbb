/*
 * Scales the root of the scramble time by the squared board size and a level factor: 15 seconds,
 * size 4 and level 4 give 61 * 1.125, rounded to 69.
 */
#include "play/TimeAllowed.h"

#include <cmath>

namespace tessix {

std::int32_t allowedSeconds(std::int32_t scrambleSeconds, int boardSize, int skillLevel) {
    const double n = boardSize;
    const double base = std::floor(std::sqrt(scrambleSeconds * n * n * n * n));
    const double level = skillLevel;
    const double factor = 1 + std::sqrt(1 / level) / level;
    // nearbyint rounds halves to even.
    return static_cast<std::int32_t>(std::nearbyint(base * factor));
}

}  // namespace tessix

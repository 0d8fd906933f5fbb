// The first-place solutions kept in the size's best file ARCnBEST.TSX.
#pragma once

#include <cstdint>
#include <string>

#include "challenge/ChallengeContext.h"

namespace tessix {

// Saves the game just finished (challengeBoard, the move record's moveString) as the
// record of its puzzle, under the player's name and score, with the time stamp of now.
void saveBestSolution(ChallengeContext& ctx, const std::string& playerName, std::int32_t score);

}  // namespace tessix

// The record of a first-place solution, as the size's best file ARCnBEST.TSX keeps it; takePlace
// (SharedArchive.h) saves it with the place.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "challenge/ChallengeContext.h"
#include "formats/BestFile.h"

namespace tessix {

// The record of the game just finished (challengeBoard, the move record's moveString) under
// the player's name and score, with the time stamp of now; nullopt for a solution too long to
// keep.
std::optional<BestRecord> bestRecordOf(ChallengeContext& ctx, const std::string& playerName,
                                       std::int32_t score);

}  // namespace tessix

// The record of one game's moves: the net path with its cancelled pairs taken out, the counts
// and the efficiency.
#pragma once

#include <cstdint>
#include <string>

namespace tessix {

struct MoveRecord {
    // The net number of moves: always the length of moveString.
    std::int32_t moveCount = 0;
    // Every legal move and every undo. 32 bits, so that a long game never overflows it.
    std::int32_t keystrokeCount = 0;
    // One move letter per net move, in order.
    std::string moveString;
    int efficiency = 0;  // percent
};

void resetMoveRecord(MoveRecord& record);

// When the last two letters of the path are opposite moves, removes both and lowers moveCount
// by 2; true when it did.
bool cancelOpposingPair(std::string& path, std::int32_t& moveCount);

// moveCount / keystrokeCount in percent, to the nearest whole number with halves to even.
int efficiencyPercent(std::int32_t moveCount, std::int32_t keystrokeCount);

}  // namespace tessix

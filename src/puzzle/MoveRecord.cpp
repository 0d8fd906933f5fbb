/*
 * Keeps a path free of neighbouring moves that undo each other and rates the net moves against all
 * keystrokes.
 */
#include "puzzle/MoveRecord.h"

#include <string_view>

namespace tessix {

void resetMoveRecord(MoveRecord& record) {
    record.moveCount = 0;
    record.keystrokeCount = 0;
    record.moveString.clear();
}

bool cancelOpposingPair(std::string& path, std::int32_t& moveCount) {
    if (path.size() < 2) return false;
    // Only the end is examined, so a path stays free of pairs only if this runs after each
    // appended letter.
    std::string_view last = std::string_view(path).substr(path.size() - 2);
    if (last == "UD" || last == "DU" || last == "LR" || last == "RL") {
        path.resize(path.size() - 2);
        moveCount -= 2;
        return true;
    }
    return false;
}

int efficiencyPercent(std::int32_t moveCount, std::int32_t keystrokeCount) {
    if (keystrokeCount <= 0) return 0;
    std::int64_t scaled = std::int64_t{100} * moveCount;
    std::int64_t quotient = scaled / keystrokeCount;
    std::int64_t twiceRest = 2 * (scaled % keystrokeCount);
    // Exact halves go to the even neighbour: 1 of 8 is 12.5 and gives 12, 3 of 8 is 37.5 and gives
    // 38.
    if (twiceRest > keystrokeCount || (twiceRest == keystrokeCount && quotient % 2 != 0)) {
        ++quotient;
    }
    return static_cast<int>(quotient);
}

}  // namespace tessix

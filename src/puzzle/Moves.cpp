#include "puzzle/Moves.h"

namespace tessix {

std::optional<MoveChange> applyMove(Board& board, MoveRecord& record, Move move) {
    if (!isLegal(board, move)) return std::nullopt;
    MoveChange change = slideTile(board, move);
    ++record.keystrokeCount;
    ++record.moveCount;
    record.moveString += moveLetter(move);
    change.cancelled = cancelOpposingPair(record.moveString, record.moveCount);
    record.efficiency = efficiencyPercent(record.moveCount, record.keystrokeCount);
    return change;
}

std::optional<MoveChange> undoMove(Board& board, MoveRecord& record) {
    if (record.moveString.empty()) return std::nullopt;
    auto last = moveFromLetter(record.moveString.back());
    if (!last || !isLegal(board, opposite(*last))) return std::nullopt;
    MoveChange change = slideTile(board, opposite(*last));
    change.undo = true;
    ++record.keystrokeCount;
    --record.moveCount;
    record.moveString.pop_back();
    record.efficiency = efficiencyPercent(record.moveCount, record.keystrokeCount);
    return change;
}

int replayMoves(Board& board, MoveRecord& record, std::string_view letters) {
    int applied = 0;
    for (char letter : letters) {
        auto move = moveFromLetter(letter);
        if (move && applyMove(board, record, *move)) ++applied;
    }
    return applied;
}

}  // namespace tessix

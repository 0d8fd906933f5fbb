/*
 * Plays, takes back and replays moves, changing the board and its record together. Legality is
 * tested before anything changes, because slideTile does not check it; a refused move therefore
 * leaves both untouched. Replay goes through applyMove letter by letter, so it counts keystrokes
 * and cancels pairs just as play does.
 */
#include "puzzle/Moves.h"

namespace tessix {

std::optional<MoveChange> applyMove(Board& board, MoveRecord& record, Move move) {
    if (!isLegal(board, move)) return std::nullopt;
    MoveChange change = slideTile(board, move);
    ++record.keystrokeCount;
    ++record.moveCount;
    record.moveString += moveLetter(move);
    // The new letter must already be in the path and counted: R after the path DL makes DLR, then
    // D, with 1 net move for 3 keystrokes and an efficiency of 33.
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

std::vector<Move> slideMoves(const Board& board, BoardCell cell) {
    const int n = board.boardSize;
    if (cell.row < 1 || cell.row > n || cell.col < 1 || cell.col > n) return {};
    int distance = 0;
    Move move = Move::down;
    if (cell.row == board.emptyRow && cell.col != board.emptyCol) {
        // With the empty cell in column 1 and the chosen cell in column 4, the distance is 3 and
        // gives three left moves. A distance left at 0 gives an empty list.
        distance = cell.col - board.emptyCol;
        move = distance > 0 ? Move::left : Move::right;
    } else if (cell.col == board.emptyCol && cell.row != board.emptyRow) {
        distance = cell.row - board.emptyRow;
        move = distance > 0 ? Move::up : Move::down;
    }
    return std::vector<Move>(static_cast<std::size_t>(distance < 0 ? -distance : distance), move);
}

int replayMoves(Board& board, MoveRecord& record, std::string_view letters) {
    int applied = 0;
    for (char letter : letters) {
        auto move = moveFromLetter(letter);
        // Counts moves that cancel an earlier one too, so the result can exceed the growth of the
        // path.
        if (move && applyMove(board, record, *move)) ++applied;
    }
    return applied;
}

}  // namespace tessix

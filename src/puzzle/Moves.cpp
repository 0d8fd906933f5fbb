#include "puzzle/Moves.h"

namespace tessix {

bool isLegal(const Board& board, Move move) {
    Step step = emptyStep(move);
    int row = board.emptyRow + step.dRow;
    int col = board.emptyCol + step.dCol;
    return row >= 1 && row <= board.boardSize && col >= 1 && col <= board.boardSize;
}

MoveChange slideTile(Board& board, Move move) {
    Step step = emptyStep(move);
    BoardCell tileCell{board.emptyRow, board.emptyCol};
    BoardCell empty{tileCell.row + step.dRow, tileCell.col + step.dCol};
    int tile = board.board[empty.row][empty.col];
    board.board[tileCell.row][tileCell.col] = tile;
    board.board[empty.row][empty.col] = 0;
    board.emptyRow = empty.row;
    board.emptyCol = empty.col;
    bool homeNow = tile == board.homeBoard[tileCell.row][tileCell.col];
    bool homeBefore = tile == board.homeBoard[empty.row][empty.col];
    if (homeNow) {
        ++board.homeCount;
    } else if (homeBefore) {
        --board.homeCount;
    }
    return {move, tileCell, empty, tile, homeNow, board.homeCount, false, false};
}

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

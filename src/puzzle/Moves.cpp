#include "puzzle/Moves.h"

#include "console/Keys.h"

namespace tessix {

int moveNumber(char letter) {
    auto position = moveLetters.find(letter);
    return position == std::string_view::npos ? 0 : static_cast<int>(position) + 1;
}

bool isLegalMove(const Board& board, int moveIndex) {
    if (moveIndex < 1 || moveIndex > 4) return false;
    const MoveDelta& delta = moveDeltas[static_cast<std::size_t>(moveIndex)];
    int row = board.emptyRow + delta.dRow;
    int col = board.emptyCol + delta.dCol;
    return row >= 1 && row <= board.boardSize && col >= 1 && col <= board.boardSize;
}

int arrowMoveNumber(std::string_view key) {
    // The key of move m is the two bytes of arrowKeys from byte 2m - 1.
    for (int m = 1; m <= 4; ++m) {
        if (key == std::string_view(arrowKeys).substr(static_cast<std::size_t>(2 * m - 2), 2)) {
            return m;
        }
    }
    return 0;
}

bool tryArrowMove(const Board& board, MoveRecord& record, std::string_view key) {
    int m = arrowMoveNumber(key);
    if (!isLegalMove(board, m)) return false;
    record.lastMove = moveLetters[static_cast<std::size_t>(m - 1)];
    return true;
}

bool isHome(const Board& board, int row, int col) {
    int value = board.board[row][col];
    return value != 0 && value == board.homeBoard[row][col];
}

void setHomeCount(Board& board, int count) {
    board.homeCount = count;
    int cells = board.boardSize * board.boardSize;
    board.pctDone = static_cast<float>(count) / static_cast<float>(cells);
}

void recountHome(Board& board) {
    int count = 0;
    for (int row = 1; row <= board.boardSize; ++row) {
        for (int col = 1; col <= board.boardSize; ++col) count += isHome(board, row, col) ? 1 : 0;
    }
    setHomeCount(board, count);
}

void applyCompletionRule(Board& board) {
    if (board.homeCount == board.boardSize * board.boardSize - 1) board.pctDone = 1.0f;
}

bool isSolved(const Board& board) {
    return board.pctDone == 1.0f;
}

MoveChange performMove(Board& board, int moveIndex) {
    const MoveDelta& delta = moveDeltas[static_cast<std::size_t>(moveIndex)];
    int oldRow = board.emptyRow, oldCol = board.emptyCol;
    int row = oldRow + delta.dRow, col = oldCol + delta.dCol;
    int tile = board.board[row][col];
    board.board[oldRow][oldCol] = tile;
    board.board[row][col] = 0;
    board.movedTileRow = oldRow;
    board.movedTileCol = oldCol;
    board.emptyRow = row;
    board.emptyCol = col;
    bool homeNow = tile == board.homeBoard[oldRow][oldCol];
    bool homeBefore = tile == board.homeBoard[row][col];
    if (homeNow) {
        setHomeCount(board, board.homeCount + 1);
    } else if (homeBefore) {
        setHomeCount(board, board.homeCount - 1);
    }
    return {oldRow, oldCol, tile, homeNow, row, col};
}

std::string cancelOpposingPair(std::string path, std::int32_t& moveCount) {
    if (path.size() < 2) return path;
    std::string_view last = std::string_view(path).substr(path.size() - 2);
    if (last == "UD" || last == "DU" || last == "LR" || last == "RL") {
        path.resize(path.size() - 2);
        moveCount -= 2;
    }
    return path;
}

int efficiencyPercent(std::int32_t moveCount, std::int32_t keystrokeCount) {
    if (keystrokeCount <= 0) return 0;
    std::int64_t scaled = std::int64_t{100} * moveCount;
    std::int64_t quotient = scaled / keystrokeCount;
    std::int64_t twiceRest = 2 * (scaled % keystrokeCount);
    if (twiceRest > keystrokeCount || (twiceRest == keystrokeCount && quotient % 2 != 0)) {
        ++quotient;
    }
    return static_cast<int>(quotient);
}

void countMove(MoveRecord& record) {
    ++record.keystrokeCount;
    if (record.undoFlag) {
        --record.moveCount;
        record.moveString.pop_back();
    } else {
        ++record.moveCount;
        record.moveString += record.lastMove;
        record.moveString = cancelOpposingPair(std::move(record.moveString), record.moveCount);
    }
    record.undoFlag = false;
    record.efficiency = efficiencyPercent(record.moveCount, record.keystrokeCount);
}

bool prepareUndo(MoveRecord& record) {
    if (record.moveString.empty()) return false;
    record.undoFlag = true;
    record.lastMove = record.moveString.back();
    record.moveIndex = static_cast<int>(inverseLetters.find(record.lastMove)) + 1;
    return true;
}

void resetMoveRecord(MoveRecord& record) {
    record.moveCount = 0;
    record.keystrokeCount = 0;
    record.moveString.clear();
}

}  // namespace tessix

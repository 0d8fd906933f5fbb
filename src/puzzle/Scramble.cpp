#include "puzzle/Scramble.h"

#include <array>

#include "puzzle/Moves.h"

namespace tessix {

static void clearCells(Board& board) {
    for (auto& row : board.board) row.fill(0);
    for (auto& row : board.homeBoard) row.fill(0);
}

void setUpFromString(Board& board, int n, std::string_view challengeBoard) {
    clearCells(board);
    board.boardSize = n;
    board.emptyRow = 0;
    board.emptyCol = 0;
    for (int row = 1; row <= n; ++row) {
        for (int col = 1; col <= n; ++col) {
            int cellNo = (row - 1) * n + col;
            auto index = static_cast<std::size_t>(cellNo - 1);
            int value = index < challengeBoard.size()
                            ? static_cast<unsigned char>(challengeBoard[index]) - boardStringOffset
                            : 0;
            board.homeBoard[row][col] = cellNo;
            board.board[row][col] = value;
            if (value == 0) {
                board.emptyRow = row;
                board.emptyCol = col;
            }
        }
    }
    board.homeBoard[n][n] = 0;
    recountHome(board);
}

std::string boardToString(const Board& board) {
    int n = board.boardSize;
    std::string text;
    text.reserve(static_cast<std::size_t>(n * n));
    for (int row = 1; row <= n; ++row) {
        for (int col = 1; col <= n; ++col) {
            text += static_cast<char>(boardStringOffset + board.board[row][col]);
        }
    }
    return text;
}

void setUpSolved(Board& board, int n) {
    clearCells(board);
    board.boardSize = n;
    for (int row = 1; row <= n; ++row) {
        for (int col = 1; col <= n; ++col) {
            board.board[row][col] = board.homeBoard[row][col] = (row - 1) * n + col;
        }
    }
    board.board[n][n] = board.homeBoard[n][n] = 0;
    board.emptyRow = n;
    board.emptyCol = n;
    board.homeCount = tileCount(board);
}

void scrambleBurst(Board& board, RandomSource& random,
                   const std::function<void(int tileValue)>& onSwap) {
    for (int made = 0; made < 3; ++made) {
        std::array<Move, 4> choices{};
        int count = 0;
        for (Move move : allMoves) {
            if (board.lastScrambleMove && move == opposite(*board.lastScrambleMove)) continue;
            if (isLegal(board, move)) choices[static_cast<std::size_t>(count++)] = move;
        }
        auto pick = static_cast<std::size_t>(count * random.next());
        MoveChange change = slideTile(board, choices[pick]);
        board.lastScrambleMove = change.move;
        if (onSwap) onSwap(change.tileValue);
    }
}

}  // namespace tessix

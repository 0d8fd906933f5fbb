#include "puzzle/Scramble.h"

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
}

namespace {
struct Step {
    int dRow;
    int dCol;
};
// Indexed by direction; entry 0 is unused.
constexpr Step scrambleSteps[5] = {{0, 0}, {-1, 0}, {0, -1}, {1, 0}, {0, 1}};
}  // namespace

void scrambleBurst(Board& board, Random& random, const std::function<void(int tileValue)>& onSwap) {
    const int n = board.boardSize;
    int barred = reverseScrambleDir(board.lastScrambleDir);
    for (int made = 0; made < 3;) {
        int dir = 1 + static_cast<int>(4.0 * random.next());
        if (dir == barred) continue;
        int row = board.emptyRow + scrambleSteps[dir].dRow;
        int col = board.emptyCol + scrambleSteps[dir].dCol;
        if (row < 1 || row > n || col < 1 || col > n) continue;
        int tile = board.board[row][col];
        board.board[board.emptyRow][board.emptyCol] = tile;
        board.board[row][col] = 0;
        board.emptyRow = row;
        board.emptyCol = col;
        board.lastScrambleDir = dir;
        barred = reverseScrambleDir(dir);
        ++made;
        if (onSwap) onSwap(tile);
    }
}

}  // namespace tessix

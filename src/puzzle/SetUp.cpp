#include "puzzle/SetUp.h"

#include <utility>

#include "puzzle/Scramble.h"

namespace tessix {

namespace {

// The 24 letters but the missing two, in order, with the empty cell at (5, 5).
void setUpLetters(Board& board, const MissingLetters& missing) {
    const int n = board.boardSize;
    for (auto& row : board.board) row.fill(0);
    for (auto& row : board.homeBoard) row.fill(0);
    int k = 1;
    for (int row = 1; row <= n; ++row) {
        for (int col = 1; col <= n; ++col) {
            while (k == missing.first || k == missing.second) ++k;
            board.board[row][col] = board.homeBoard[row][col] = k;
            ++k;
        }
    }
    board.board[n][n] = board.homeBoard[n][n] = 0;
    board.emptyRow = n;
    board.emptyCol = n;
    board.homeCount = tileCount(board);
}

}  // namespace

void setUpBoard(Board& board, PuzzleKind kind, const MissingLetters& missing) {
    switch (kind) {
        case PuzzleKind::practice:
            setUpSolved(board, board.boardSize);
            break;
        case PuzzleKind::letters:
            setUpLetters(board, missing);
            break;
        case PuzzleKind::challenge:
            setUpFromString(board, board.boardSize, board.challengeBoard);
            break;
    }
}

bool isValidStoredBoard(std::string_view challengeBoard, int n) {
    if (challengeBoard.size() != static_cast<std::size_t>(n * n)) return false;
    int empties = 0;
    for (char byte : challengeBoard) {
        int value = static_cast<unsigned char>(byte) - boardStringOffset;
        if (value < 0 || value > n * n) return false;
        if (value == 0) ++empties;
    }
    return empties == 1;
}

MissingLetters chooseMissingLetters(RandomSource& random) {
    auto draw = [&] { return 1 + static_cast<int>(26 * random.next()); };
    MissingLetters missing;
    missing.first = draw();
    do {
        missing.second = draw();
    } while (missing.second == missing.first);
    if (missing.second < missing.first) std::swap(missing.first, missing.second);
    return missing;
}

}  // namespace tessix

/*
 * Compares the cells with the home layout; the solved test and the fraction read the stored
 * homeCount, so it must be current.
 */
#include "puzzle/Board.h"

namespace tessix {

bool isHome(const Board& board, int row, int col) {
    int value = board.board[row][col];
    return value != 0 && value == board.homeBoard[row][col];
}

void recountHome(Board& board) {
    int count = 0;
    for (int row = 1; row <= board.boardSize; ++row) {
        for (int col = 1; col <= board.boardSize; ++col) count += isHome(board, row, col) ? 1 : 0;
    }
    board.homeCount = count;
}

bool isSolved(const Board& board) {
    return board.homeCount == tileCount(board);
}

double pctDone(const Board& board) {
    // The empty cell is never home, so a solved size 4 board would otherwise give 15/16, or
    // 0.9375.
    if (isSolved(board)) return 1.0;
    int cells = board.boardSize * board.boardSize;
    return static_cast<double>(board.homeCount) / cells;
}

}  // namespace tessix

/*
 * Writes a position as one byte per cell, and mixes a board with slideTile directly, so no move
 * record is involved.
 */
#include "puzzle/Scramble.h"

#include <array>

#include "puzzle/Moves.h"

namespace tessix {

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

void scrambleBurst(Board& board, RandomSource& random,
                   const std::function<void(int tileValue)>& onSwap) {
    for (int made = 0; made < 3; ++made) {
        std::array<Move, 4> choices{};
        int count = 0;
        for (Move move : allMoves) {
            // Even in a corner, with two legal moves, one choice remains after the undoing one is
            // left out, given a board of at least 2 x 2.
            if (board.lastScrambleMove && move == opposite(*board.lastScrambleMove)) continue;
            if (isLegal(board, move)) choices[static_cast<std::size_t>(count++)] = move;
        }
        // next() stays below 1, so pick stays below count: 3 choices and 0.5 give index 1.
        auto pick = static_cast<std::size_t>(count * random.next());
        MoveChange change = slideTile(board, choices[pick]);
        board.lastScrambleMove = change.move;
        if (onSwap) onSwap(change.tileValue);
    }
}

}  // namespace tessix

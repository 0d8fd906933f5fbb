// The one puzzle state: the cells, their HOME layout and the empty cell.
#pragma once

#include <array>
#include <optional>

#include "puzzle/Move.h"

namespace tessix {

constexpr int maxBoardSize = 6;

struct BoardCell {
    int row = 0;
    int col = 0;
    bool operator==(const BoardCell&) const = default;
};

struct Board {
    int boardSize = 4;
    // Indexed [row][col] with rows and columns 1..6; index 0 is unused. 0 is the empty cell.
    std::array<std::array<int, maxBoardSize + 1>, maxBoardSize + 1> board{};
    std::array<std::array<int, maxBoardSize + 1>, maxBoardSize + 1> homeBoard{};
    int emptyRow = 0;
    int emptyCol = 0;
    // Tiles standing on their HOME cell; kept by every move, counted afresh by recountHome.
    int homeCount = 0;
    // The last scramble move made, which the next scramble move may not undo.
    std::optional<Move> lastScrambleMove;
};

// Tiles 1..n²-1 of a board; the completion count.
constexpr int tileCount(const Board& board) {
    return board.boardSize * board.boardSize - 1;
}

bool isHome(const Board& board, int row, int col);
// Counts the HOME tiles afresh.
void recountHome(Board& board);
// Every tile HOME.
bool isSolved(const Board& board);
// The fraction of the cells holding their HOME tile, and exactly 1 once every tile is HOME.
double pctDone(const Board& board);

}  // namespace tessix

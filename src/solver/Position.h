// A board as the solver sees it: its size and the cell values in reading order, 0 for the empty
// cell. HOME has tiles 1 .. n*n-1 in reading order and the empty cell bottom right.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tessix::solver {

constexpr int minSolverSize = 3;
constexpr int maxSolverSize = 6;

struct Position {
    int size = 0;
    std::vector<std::uint8_t> cells;
};

Position homePosition(int size);

enum class Problem {
    none,
    badSize,          // not 3 x 3 .. 6 x 6
    wrongCellCount,   // cells.size() is not size * size
    valueOutOfRange,  // a value of n * n or more
    noEmptyCell,
    severalEmptyCells,
    repeatedTile,
    wrongParity,  // a proper position, but half of all positions cannot reach HOME
};

struct PositionCheck {
    Problem problem = Problem::none;
    int value = 0;  // the value out of range or repeated, or the number of empty cells

    bool solvable() const { return problem == Problem::none; }
};

// What stands between the position and a solution, if anything. A position passes when every
// value 0 .. n*n-1 occurs once and the permutation parity (for an even n together with the row
// of the empty cell) matches HOME's.
PositionCheck checkPosition(const Position& position);

// The reason in plain words, e.g. "tile 5 appears twice"; empty for Problem::none.
std::string problemText(const PositionCheck& check, int size);

// The number of the empty cell (0-based, reading order); the position must have one.
int emptyCell(const Position& position);

// The position after the moves, as the letters D, L, R, U name them (the direction in which the
// tile slides into the empty cell). False, leaving the position part-way, at the first move that
// would leave the board or at a letter that is no move.
bool applyMoves(Position& position, const std::string& moves);

// Reflected in the main diagonal: the tile at (r, c) goes to (c, r) and becomes the tile whose
// HOME is there, so HOME stays HOME and the distance to it is kept. A solution of the reflected
// position turned back with transposeMoves solves the original.
Position transposed(const Position& position);
std::string transposeMoves(const std::string& moves);

}  // namespace tessix::solver

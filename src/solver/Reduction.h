// A short solution of the 5 x 5 and 6 x 6 boards, found fast: the top row and the left column
// go HOME a few tiles at a time (the row first or the column first, whichever promises less),
// each group by the shortest way that leaves the tiles already placed alone, until a 4 x 4
// board is left, which is solved optimally.
#pragma once

#include <string>

#include "solver/FifteenSolver.h"
#include "solver/Position.h"

namespace tessix::solver {

struct ReductionResult {
    std::string moves;
    std::uint64_t nodes = 0;
};

// The position must be solvable and 5 x 5 or 6 x 6 (a 4 x 4 one goes straight to the solver).
ReductionResult solveByReduction(const Position& position, const FifteenSolver& fifteen);

struct PartialReduction {
    std::string moves;  // those that bring the top rows and the left columns HOME
    Position corner;    // the size x size corner left, numbered as a board of its own
    std::uint64_t nodes = 0;
};

// The reduction's stages down to a corner of `size` (4 or more, less than the position's).
PartialReduction reduceTo(const Position& position, int size);

}  // namespace tessix::solver

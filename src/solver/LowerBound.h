// A lower bound for any board size: the Manhattan distance of every tile plus two moves for each
// tile that must step out of its HOME row or column to let another pass.
#pragma once

#include "solver/Position.h"

namespace tessix::solver {

// The position must be solvable.
int manhattanWithConflicts(const Position& position);

}  // namespace tessix::solver

// The 3 x 3 board solved outright: one breadth-first search from HOME gives the distance of every
// one of the 181,440 positions that can reach it, and an optimal solution walks down the table.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "solver/Position.h"

namespace tessix::solver {

class EightPuzzleTable {
public:
    EightPuzzleTable();

    // The fewest moves that bring the position HOME; the position must be solvable.
    int distance(const Position& position) const;
    // An optimal solution as move letters.
    std::string solve(const Position& position) const;

    // Entry d: how many positions lie exactly d moves from HOME.
    const std::vector<std::uint32_t>& countsByDistance() const { return counts_; }
    // The positions at the greatest distance.
    std::vector<Position> farthest() const;

private:
    std::vector<std::uint8_t> distances_;  // by permutation rank; 255 for the unsolvable half
    std::vector<std::uint32_t> counts_;
};

}  // namespace tessix::solver

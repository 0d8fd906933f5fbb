// Optimal solutions of the 4 x 4 board: iterative-deepening A* guided by additive pattern
// databases, taking the larger of the lookup of the position and of its reflection in the main
// diagonal (the reflection meets the same tables with other tiles in each group). The long
// iterations are shared among threads; the solution is the one a single thread would find.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "solver/FifteenTables.h"
#include "solver/PackedTable.h"
#include "solver/PatternLayout.h"
#include "solver/Position.h"

namespace tessix::solver {

struct SearchResult {
    std::string moves;
    std::uint64_t nodes = 0;   // positions the search looked at
    int sharedIterations = 0;  // iterations shared among threads
};

class FifteenSolver {
public:
    // threads 0: as many as the machine runs at once.
    explicit FifteenSolver(const FifteenTables& tables, bool useReflection = true, int threads = 0);

    // The lower bound the search starts from.
    int estimate(const Position& position) const;
    // An optimal solution; the position must be a solvable 4 x 4 one.
    SearchResult solve(const Position& position) const;

    using Layout = PatternLayout<4, 4>;

private:
    Layout layout_;
    bool useReflection_;
    int threads_;
};

}  // namespace tessix::solver

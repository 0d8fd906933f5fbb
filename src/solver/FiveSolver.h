// Short solutions of the 5 x 5 board, and a lower bound, from additive pattern databases: a
// weighted iterative-deepening A* (each node's estimate counted `weight` times) whose
// solutions are at most `weight` times the optimum, and in practice much closer; each solution
// found sets a bound for the next, lighter-weighted search of its schedule, as long as the node
// budget lasts. Several schedules run side by side and the best answer is kept.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "solver/FifteenTables.h"
#include "solver/PatternLayout.h"
#include "solver/Position.h"

namespace tessix::solver {

struct FiveSearch {
    std::string moves;        // empty when no solution was found within the budget
    int lowerBound = 0;       // from the tables, the larger of the position and its reflection
    bool optimal = false;     // the last search ran unweighted to its end
    std::uint64_t nodes = 0;  // all the schedules' together
};

class FiveSolver {
public:
    // A schedule is the weight of each search in turn, in hundredths (150: 1.5), heaviest
    // first; a schedule stops once it has looked at `nodeBudget` nodes. The schedules run side by
    // side on up to `threads` threads (0: as many as the machine runs at once), and the shortest
    // solution of any wins.
    FiveSolver(const FifteenTables& tables, std::vector<std::vector<int>> schedules,
               std::uint64_t nodeBudget, int threads = 0);

    int estimate(const Position& position) const;
    // `known`, when given, is a solution found another way: the searches only look for shorter.
    FiveSearch solve(const Position& position, const std::string& known = {}) const;

    using Layout = PatternLayout<5, 6>;

private:
    Layout layout_;
    std::vector<std::vector<int>> schedules_;
    std::uint64_t nodeBudget_;
    int threads_;
};

}  // namespace tessix::solver

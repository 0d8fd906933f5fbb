#include "solver/Solver.h"

#include "solver/LowerBound.h"
#include "solver/Reduction.h"
#include "solver/Replay.h"

namespace tessix::solver {

std::string describe(const Solution& solution) {
    if (solution.optimal) return "optimal";
    return "found " + std::to_string(solution.length()) + ", at least " +
           std::to_string(solution.lowerBound);
}

Solver::Solver(Files* tableFolder, TableObserver& observer)
    : tableFolder_(tableFolder), observer_(observer) {}

Solver::~Solver() = default;

const FifteenSolver& Solver::fifteen() {
    if (!fifteen_) {
        tables_ = std::make_unique<FifteenTables>(
            FifteenTables::obtain(standardPartition(), tableFolder_, observer_));
        fifteen_ = std::make_unique<FifteenSolver>(*tables_);
    }
    return *fifteen_;
}

Solution Solver::solve(const Position& position) {
    Solution solution;
    solution.check = checkPosition(position);
    if (!solution.check.solvable()) return solution;
    if (position.cells == homePosition(position.size).cells) {
        // Nothing to do, and no reason to build tables for it.
    } else if (position.size == 3) {
        if (!eight_) eight_.emplace();
        solution.moves = eight_->solve(position);
        solution.optimal = true;
    } else if (position.size == 4) {
        SearchResult found = fifteen().solve(position);
        solution.moves = std::move(found.moves);
        solution.nodes = found.nodes;
        solution.optimal = true;
    } else {
        ReductionResult found = solveByReduction(position, fifteen());
        solution.moves = std::move(found.moves);
        solution.nodes = found.nodes;
    }
    if (!solution.optimal) {
        solution.lowerBound = manhattanWithConflicts(position);
        solution.optimal = solution.length() == solution.lowerBound;
    }
    if (solution.optimal) solution.lowerBound = solution.length();
    if (!replaySolves(position, solution.moves)) {
        throw SolverFault("the solution found does not bring the board HOME when replayed");
    }
    return solution;
}

}  // namespace tessix::solver

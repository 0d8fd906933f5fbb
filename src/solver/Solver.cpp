#include "solver/Solver.h"

#include <algorithm>

#include "solver/BeamSearch.h"
#include "solver/LowerBound.h"
#include "solver/Reduction.h"
#include "solver/Replay.h"

namespace tessix::solver {

std::string describe(const Solution& solution) {
    if (solution.optimal) return "optimal";
    return "found " + std::to_string(solution.length()) + ", at least " +
           std::to_string(solution.lowerBound);
}

Solver::Solver(Files* tableFolder, TableObserver& observer, SolverEffort effort)
    : tableFolder_(tableFolder), observer_(observer), effort_(effort) {}

Solver::~Solver() = default;

const FifteenSolver& Solver::fifteen() {
    if (!fifteen_) {
        tables_ = std::make_unique<FifteenTables>(
            FifteenTables::obtain(standardPartition(), tableFolder_, observer_));
        fifteen_ = std::make_unique<FifteenSolver>(*tables_);
    }
    return *fifteen_;
}

const FiveSolver& Solver::five() {
    if (!five_) {
        fiveTables_ = std::make_unique<FifteenTables>(
            FifteenTables::obtain(effort_.fiveGroups, tableFolder_, observer_));
        five_ =
            std::make_unique<FiveSolver>(*fiveTables_, effort_.fiveSchedules, effort_.fiveNodes);
    }
    return *five_;
}

// The reduction's solution, made shorter by the weighted search where it can within the
// budget; the bound is the larger of the tables' and the Manhattan distance with conflicts.
Solution Solver::solveFive(const Position& position) {
    Solution solution;
    ReductionResult reduced = solveByReduction(position, fifteen());
    solution.moves = std::move(reduced.moves);
    solution.nodes = reduced.nodes;
    solution.lowerBound = manhattanWithConflicts(position);
    if (effort_.fiveNodes > 0) {
        FiveSearch found = five().solve(position, solution.moves);
        solution.moves = std::move(found.moves);
        solution.nodes += found.nodes;
        solution.lowerBound = std::max(solution.lowerBound, found.lowerBound);
        solution.optimal = found.optimal;
    }
    return solution;
}

// The beam search's solution; without a budget, or where a narrow beam gives up, the shorter of
// the whole reduction and of its first stage with the reduction of the 5 x 5 corner it leaves,
// which need no 5 x 5 tables.
Solution Solver::solveSix(const Position& position) {
    Solution solution;
    solution.lowerBound = manhattanWithConflicts(position);
    if (effort_.fiveNodes > 0) {
        BeamResult beam = beamSearch(position, effort_.beamWidth());
        solution.nodes = beam.nodes;
        solution.moves = std::move(beam.moves);
        if (!solution.moves.empty()) return solution;
    }
    ReductionResult whole = solveByReduction(position, fifteen());
    PartialReduction first = reduceTo(position, 5);
    ReductionResult corner = solveByReduction(first.corner, fifteen());
    solution.moves = first.moves + corner.moves;
    if (whole.moves.size() < solution.moves.size()) solution.moves = std::move(whole.moves);
    solution.nodes += whole.nodes + first.nodes + corner.nodes;
    return solution;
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
    } else if (position.size == 5) {
        Solution five = solveFive(position);
        five.check = solution.check;
        solution = std::move(five);
    } else {
        Solution six = solveSix(position);
        six.check = solution.check;
        solution = std::move(six);
    }
    if (!solution.optimal) solution.optimal = solution.length() == solution.lowerBound;
    if (solution.optimal) solution.lowerBound = solution.length();
    if (!replaySolves(position, solution.moves)) {
        throw SolverFault("the solution found does not bring the board HOME when replayed");
    }
    return solution;
}

}  // namespace tessix::solver

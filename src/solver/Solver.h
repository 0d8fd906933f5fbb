// The solver for every board size the game has: exact for 3 x 3 and 4 x 4, a short solution with
// a lower bound for 5 x 5 and 6 x 6. Each solution is replayed on the game's board model before
// it is handed out.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "solver/EightPuzzle.h"
#include "solver/FifteenSolver.h"
#include "solver/FiveSolver.h"
#include "solver/Position.h"
#include "solver/TableFile.h"

namespace tessix::solver {

// The version of the solver's answers: raised with every change that can give another solution
// for a board, so that the pars kept in the cache from an older solver are found again.
inline constexpr int solverVersion = 1;

struct Solution {
    PositionCheck check;  // when the position cannot be solved, the only field that counts
    std::string moves;
    bool optimal = false;
    int lowerBound = 0;  // equal to the length when optimal
    std::uint64_t nodes = 0;

    int length() const { return static_cast<int>(moves.size()); }
};

// "optimal", or "found N, at least L".
std::string describe(const Solution& solution);

// A solution that does not solve its board: a fault of the program, never of the input.
class SolverFault : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// How hard the solver works where it cannot be exact.
struct SolverEffort {
    // The nodes each schedule of the 5 x 5 search may look at for one board, beyond the
    // reduction's solution it starts from: about 4 s on one core of a
    // machine of 2026, the four schedules side by side where there are cores for them. The
    // answer depends on the budget only, never on the machine or the number of threads.
    std::uint64_t fiveNodes = 50'000'000;
    // Its schedules: the weights of the searches of each in turn, in hundredths, heaviest
    // first, each schedule with the budget above; by measurement (bench/solver/SolverBench.cpp,
    // --five-only).
    std::vector<std::vector<int>> fiveSchedules = {
        {180, 140, 125, 115}, {150, 125, 112}, {170, 135, 120, 110}, {200, 150, 130, 120}};
    // The groups of its tables: four of six tiles, 255 MB.
    std::vector<Pattern> fiveGroups = fiveSixPartition();

    // The positions the beam search of a 6 x 6 board keeps at each depth, about 1.4 KB of memory
    // each; 0: one for every 250 nodes of the budget above (200,000), so that the one setting
    // scales both sizes. By measurement (bench/solver/SolverBench.cpp, --six-width).
    std::size_t sixWidth = 0;

    std::size_t beamWidth() const {
        if (sixWidth > 0) return sixWidth;
        return static_cast<std::size_t>(std::max<std::uint64_t>(1, fiveNodes / 250));
    }
};

class Solver {
public:
    // tableFolder keeps the 4 x 4 and 5 x 5 tables between runs; null builds them in memory when
    // needed.
    Solver(Files* tableFolder, TableObserver& observer, SolverEffort effort = {});
    ~Solver();

    // Never runs for ever: an unsolvable position is answered at once with check set.
    Solution solve(const Position& position);

private:
    const FifteenSolver& fifteen();
    const FiveSolver& five();
    Solution solveFive(const Position& position);
    Solution solveSix(const Position& position);

    Files* tableFolder_;
    TableObserver& observer_;
    std::optional<EightPuzzleTable> eight_;
    std::unique_ptr<FifteenTables> tables_;
    std::unique_ptr<FifteenSolver> fifteen_;
    SolverEffort effort_;
    std::unique_ptr<FifteenTables> fiveTables_;
    std::unique_ptr<FiveSolver> five_;
};

}  // namespace tessix::solver

// tessix-archive solve, and the par that show prints under each challenge puzzle.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "solver/ParCache.h"
#include "solver/Solver.h"

namespace tessix::archivetool {

constexpr int statusFault = 3;  // a solution failed its replay: a fault of the program

// What is wrong with TESSIX_SOLVER_NODES, in a line; empty when it is unset or good. The
// commands that solve refuse to run on a wrong value rather than take the default for it.
std::string solverSettingProblem();

// The arguments after "solve": the cell values (as separate words or joined by commas) and
// --json. Returns the exit status.
int solveCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// Finds the par of challenge puzzles, building or loading the solver's tables on first use, with
// a progress line on err while they are built.
class ParFinder {
public:
    explicit ParFinder(std::ostream& err);
    ~ParFinder();
    // E.g. "52 moves, optimal" or "found 142, at least 98"; puzzle holds n * n stored bytes.
    std::string par(const std::uint8_t* puzzle, int n);
    // The fewest moves that solve the puzzle, where the solver knows them (3 x 3 and 4 x 4).
    std::optional<int> optimum(const std::uint8_t* puzzle, int n);
    // A solution failed its replay: show must end with statusFault.
    bool failed() const { return failed_; }

private:
    std::optional<solver::Solution> solve(const std::uint8_t* puzzle, int n, std::string& why);
    // The par kept from an earlier run, or the search's, kept for the next.
    std::optional<solver::KeptPar> keptOrSearched(const solver::Position& position,
                                                  std::string& why);

    bool failed_ = false;
    bool unkeptSaid_ = false;  // a par that could not be kept is said once a run
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

}  // namespace tessix::archivetool

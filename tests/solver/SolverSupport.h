// What the solver tests share: positions written as lists, a seeded generator of positions and
// the 4 x 4 tables.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "solver/FifteenSolver.h"
#include "solver/Position.h"
#include "solver/Solver.h"

namespace tessix::testing {

solver::Position board(int n, std::initializer_list<int> values);

// A board given in the convention where HOME has the empty cell top left (0, 1, ..., 15), as
// published positions often are: turned half round with each tile v renamed 16 - v, which keeps
// the distance.
solver::Position fromEmptyFirst(std::initializer_list<int> values);

// Uniform among the solvable n x n positions, the same on every machine for a seed.
class PositionSource {
public:
    explicit PositionSource(std::uint64_t seed) : state_(seed) {}
    solver::Position next(int n);
    // Uniform in 0 .. bound - 1.
    std::uint64_t below(std::uint64_t bound);

private:
    std::uint64_t state_;
};

// The solver's groups of 7, 7 and 1 with their tables, built by the first test that needs them and
// kept for the others in the build tree.
const solver::FifteenTables& standardTables();
// The folder that holds them and the tables of smallFiveGroups(), once they are there.
Files& standardTableFolder();

// Six groups of four tiles of the 5 x 5 board: 1.8 MB of tables, built in a moment.
const std::vector<solver::Pattern>& smallFiveGroups();
// The solver's effort with those groups and the budget given.
solver::SolverEffort smallFiveEffort(std::uint64_t nodes);
// Groups of 4, 4, 4 and 3: built in milliseconds, enough for short searches.
const solver::FifteenTables& smallTables();

}  // namespace tessix::testing

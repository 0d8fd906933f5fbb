// The solver as the tool uses it: every size, the answer for boards that cannot be solved, and
// the check of each solution on the game's board model.
#include <gtest/gtest.h>

#include "solver/EightPuzzle.h"
#include "solver/LowerBound.h"
#include "solver/Replay.h"
#include "solver/Solver.h"
#include "solver/SolverSupport.h"

namespace tessix {
namespace {

using solver::Position;
using solver::Solution;

struct Watch : solver::TableObserver {
    void building(int, int, double) override { ++updates; }
    void notice(const std::string& text) override { notices.push_back(text); }
    int updates = 0;
    std::vector<std::string> notices;
};

TEST(Solver, BoardsThatCannotBeSolvedAreAnsweredAtOnce) {
    Watch watch;
    solver::Solver solver(nullptr, watch);
    const Position refused[] = {
        testing::board(4, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15, 14, 0}),
        testing::board(5, std::initializer_list<int>{}),
        testing::board(6, {0, 0}),
    };
    for (const Position& position : refused) {
        Solution solution = solver.solve(position);
        EXPECT_FALSE(solution.check.solvable());
        EXPECT_EQ(solution.moves, "");
    }
    // None of it needed the tables.
    EXPECT_EQ(watch.updates, 0);
}

TEST(Solver, HomeNeedsNoMovesAndNoTables) {
    Watch watch;
    solver::Solver solver(nullptr, watch);
    for (int n = 3; n <= 6; ++n) {
        Solution solution = solver.solve(solver::homePosition(n));
        EXPECT_TRUE(solution.check.solvable());
        EXPECT_EQ(solution.moves, "");
        EXPECT_TRUE(solution.optimal);
        EXPECT_EQ(solver::describe(solution), "optimal");
    }
    EXPECT_EQ(watch.updates, 0);
}

TEST(Solver, EverySizeIsSolvedAndSaysHowGoodTheSolutionIs) {
    Watch watch;
    // A small budget: the search's own tests look at its answers more closely.
    solver::Solver solver(&testing::standardTableFolder(), watch,
                          testing::smallFiveEffort(2'000'000));
    testing::PositionSource source(2026);

    Solution three = solver.solve(testing::board(3, {8, 6, 7, 2, 5, 4, 3, 0, 1}));
    EXPECT_EQ(three.length(), 31);
    EXPECT_TRUE(three.optimal);

    Solution four = solver.solve(
        testing::fromEmptyFirst({13, 5, 4, 10, 9, 12, 8, 14, 2, 3, 7, 1, 0, 15, 11, 6}));
    EXPECT_EQ(four.length(), 55);
    EXPECT_TRUE(four.optimal);
    EXPECT_EQ(four.lowerBound, 55);
    EXPECT_GT(four.nodes, 0u);

    for (int n : {5, 6}) {
        for (int k = 0; k < 3; ++k) {
            Position position = source.next(n);
            Solution solution = solver.solve(position);
            SCOPED_TRACE(solution.moves);
            EXPECT_TRUE(solver::replaySolves(position, solution.moves));
            EXPECT_GE(solution.lowerBound, solver::manhattanWithConflicts(position));
            EXPECT_GE(solution.length(), solution.lowerBound);
            // Every move takes the empty cell to a cell of the other colour, and the bound has
            // the parity of the distance.
            EXPECT_EQ((solution.length() - solution.lowerBound) % 2, 0);
            EXPECT_EQ(solution.optimal, solution.length() == solution.lowerBound);
            if (!solution.optimal) {
                EXPECT_EQ(solver::describe(solution), "found " + std::to_string(solution.length()) +
                                                          ", at least " +
                                                          std::to_string(solution.lowerBound));
            }
        }
    }
    // The tables were there already: nothing was built or reported.
    EXPECT_EQ(watch.updates, 0);
    EXPECT_TRUE(watch.notices.empty());
}

// Where the tables' bound meets the solution found, the answer is called optimal, for 5 x 5 as
// for 4 x 4; where the budget leaves the reduction's solution alone, it is still an answer.
TEST(Solver, AFiveByFiveSolutionAsLongAsTheBoundIsOptimal) {
    Watch watch;
    solver::Solver solver(&testing::standardTableFolder(), watch,
                          testing::smallFiveEffort(2'000'000));
    // A few tiles turned round squares of four cells, close to HOME.
    Position near = solver::homePosition(5);
    ASSERT_TRUE(solver::applyMoves(near,
                                   "DRUL"
                                   "DDRRLLUU"
                                   "RRDDLLUU"
                                   "DRUL"));
    ASSERT_TRUE(solver::checkPosition(near).solvable());
    const Solution solution = solver.solve(near);
    EXPECT_TRUE(solver::replaySolves(near, solution.moves));
    EXPECT_TRUE(solution.optimal) << solution.moves << " against " << solution.lowerBound;
    EXPECT_EQ(solution.lowerBound, solution.length());
    EXPECT_EQ(solver::describe(solution), "optimal");

    solver::Solver reductionOnly(&testing::standardTableFolder(), watch,
                                 testing::smallFiveEffort(0));
    const Solution plain = reductionOnly.solve(near);
    EXPECT_TRUE(solver::replaySolves(near, plain.moves));
    EXPECT_GE(plain.length(), solution.length());
    EXPECT_EQ(watch.updates, 0);
}

TEST(Solver, TheLowerBoundNeverExceedsTheDistance) {
    solver::EightPuzzleTable exact;
    testing::PositionSource source(9);
    for (int k = 0; k < 3000; ++k) {
        Position position = source.next(3);
        ASSERT_LE(solver::manhattanWithConflicts(position), exact.distance(position));
    }
    // 3 1 2 in the top row: Manhattan distance 4, and one of the three must leave the row.
    EXPECT_EQ(solver::manhattanWithConflicts(testing::board(3, {3, 1, 2, 4, 5, 6, 7, 8, 0})), 6);
    EXPECT_EQ(solver::manhattanWithConflicts(solver::homePosition(6)), 0);
}

TEST(Solver, TheBoardModelAcceptsOnlyRealSolutions) {
    Position position = solver::homePosition(4);
    ASSERT_TRUE(solver::applyMoves(position, "DDRU"));
    EXPECT_TRUE(solver::replaySolves(position, "DLUU"));
    EXPECT_FALSE(solver::replaySolves(position, "DLU"));    // one move short
    EXPECT_FALSE(solver::replaySolves(position, "DLUUU"));  // off the board
    EXPECT_FALSE(solver::replaySolves(position, "DLUX"));
    EXPECT_TRUE(solver::replaySolves(solver::homePosition(6), ""));
}

}  // namespace
}  // namespace tessix

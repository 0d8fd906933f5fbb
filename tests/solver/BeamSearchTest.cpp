// The beam search of large boards: its solutions on the game's board model, the same answer on
// any number of threads, the shortest way where the beam holds every position, and short ways
// where it must choose.
#include <gtest/gtest.h>

#include "solver/BeamBoard.h"
#include "solver/BeamSearch.h"
#include "solver/EightPuzzle.h"
#include "solver/LowerBound.h"
#include "solver/RecentPositions.h"
#include "solver/Replay.h"
#include "solver/Solver.h"
#include "solver/SolverSupport.h"

namespace tessix {
namespace {

using solver::Position;

// The estimate kept up move by move is the one worked out afresh, on every size, along long
// random walks that bring tiles into and out of their HOME lines in every way.
TEST(BeamSearch, TheEstimateFollowsEveryMove) {
    testing::PositionSource source(3);
    for (int n = 3; n <= 6; ++n) {
        const solver::beam::Board board(n);
        solver::beam::Node node = board.start(source.next(n));
        for (int step = 0; step < 20'000; ++step) {
            const int move = static_cast<int>(source.below(4));
            const int to = board.target(node, move);
            if (to < 0) continue;
            node = board.play(node, move, to);
            Position position{
                n, std::vector<std::uint8_t>(node.cells.begin(), node.cells.begin() + n * n)};
            const solver::beam::Node fresh = board.start(position);
            ASSERT_EQ(node.estimate, solver::manhattanWithConflicts(position))
                << n << " x " << n << ", move " << step;
            ASSERT_EQ(node.hash, fresh.hash);
            ASSERT_EQ(node.conflicts, fresh.conflicts);
        }
    }
}

// A 3 x 3 board has 181,440 positions: a beam that wide drops none and is a breadth-first search.
TEST(BeamSearch, ABeamWiderThanEveryDepthFindsTheShortestWay) {
    solver::EightPuzzleTable exact;
    testing::PositionSource source(31);
    for (int k = 0; k < 12; ++k) {
        const Position position = source.next(3);
        const solver::BeamResult found = solver::beamSearch(position, 200'000, 2);
        SCOPED_TRACE(found.moves);
        EXPECT_TRUE(solver::replaySolves(position, found.moves));
        EXPECT_EQ(static_cast<int>(found.moves.size()), exact.distance(position));
    }
}

TEST(BeamSearch, TheAnswerIsTheSameOnAnyNumberOfThreads) {
    testing::PositionSource source(36);
    for (int n : {4, 6}) {
        const Position position = source.next(n);
        const solver::BeamResult one = solver::beamSearch(position, 3000, 1);
        EXPECT_TRUE(solver::replaySolves(position, one.moves)) << one.moves;
        for (unsigned threads : {2u, 7u}) {
            const solver::BeamResult many = solver::beamSearch(position, 3000, threads);
            EXPECT_EQ(many.moves, one.moves) << threads << " threads, " << n << " x " << n;
            EXPECT_EQ(many.nodes, one.nodes);
        }
    }
}

// Keeping the positions of least estimate, and each only once, the beam finds ways far shorter
// than a random choice would (those of a beam that keeps the worst run to thousands of moves).
// The first of these boards draws a beam that forgets where it has been into circles for ever.
TEST(BeamSearch, ANarrowBeamStillFindsShortWays) {
    testing::PositionSource source(36);
    source.next(4);
    for (int k = 0; k < 3; ++k) {
        const Position position = source.next(6);
        const solver::BeamResult found = solver::beamSearch(position, 2000, 4);
        const int bound = solver::manhattanWithConflicts(position);
        SCOPED_TRACE(found.moves);
        EXPECT_TRUE(solver::replaySolves(position, found.moves));
        EXPECT_LE(static_cast<double>(found.moves.size()), 1.75 * bound);
        EXPECT_GT(found.nodes, found.moves.size());
    }
}

// The solver answers a 6 x 6 board by the beam, with no tables at all, far shorter than the
// reduction does.
TEST(BeamSearch, TheSolverSolvesSixBySixBoardsByTheBeamWithoutTables) {
    struct Watch : solver::TableObserver {
        void building(int, int, double) override { ++updates; }
        int updates = 0;
    } watch;
    solver::SolverEffort effort;
    effort.sixWidth = 2000;
    solver::Solver solver(nullptr, watch, effort);
    testing::PositionSource source(8);
    const Position position = source.next(6);
    const solver::Solution solution = solver.solve(position);
    EXPECT_TRUE(solver::replaySolves(position, solution.moves));
    EXPECT_EQ(solution.moves, solver::beamSearch(position, 2000).moves);
    EXPECT_EQ(solution.lowerBound, solver::manhattanWithConflicts(position));
    EXPECT_EQ(watch.updates, 0);
}

TEST(BeamSearch, GivesUpAfterTheDepthAllowedAndOnHome) {
    testing::PositionSource source(7);
    const solver::BeamResult cut = solver::beamSearch(source.next(6), 10, 1, 40);
    EXPECT_EQ(cut.moves, "");
    EXPECT_GT(cut.nodes, 40u);
    // One position a depth soon has nowhere to go that it has not been: it gives up.
    EXPECT_EQ(solver::beamSearch(source.next(6), 1, 1).moves, "");
    const solver::BeamResult home = solver::beamSearch(solver::homePosition(5), 10);
    EXPECT_EQ(home.moves, "");
    EXPECT_EQ(home.nodes, 0u);
    EXPECT_THROW(solver::beamSearch(testing::board(4, {0, 0}), 10), std::invalid_argument);
}

// What the beam remembers: every key for its span of depths, none for long after, and few keys
// never added.
TEST(RecentPositions, AKeyIsFoundForItsSpanAndForgottenLater) {
    testing::PositionSource keys(12);
    std::vector<std::uint64_t> added, others;
    for (int k = 0; k < 4000; ++k) {
        added.push_back(keys.below(UINT64_MAX));
        others.push_back(keys.below(UINT64_MAX));
    }
    solver::RecentPositions recent(1000, 4);
    for (std::uint64_t key : added) recent.add(key);
    for (int depth = 0; depth < 7; ++depth) {
        recent.nextDepth();
        for (std::uint64_t key : added) ASSERT_TRUE(recent.mayHold(key)) << "after " << depth;
    }
    int falseFinds = 0;
    for (std::uint64_t key : others) falseFinds += recent.mayHold(key) ? 1 : 0;
    EXPECT_LT(falseFinds, 80);  // about one in a hundred
    recent.nextDepth();
    int kept = 0;
    for (std::uint64_t key : added) kept += recent.mayHold(key) ? 1 : 0;
    EXPECT_LT(kept, 80);
}

}  // namespace
}  // namespace tessix

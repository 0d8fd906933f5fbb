// The beam search of large boards: its solutions on the game's board model, the same answer on
// any number of threads, the shortest way where the beam holds every position, and short ways
// where it must choose.
#include <gtest/gtest.h>

#include "solver/BeamSearch.h"
#include "solver/EightPuzzle.h"
#include "solver/LowerBound.h"
#include "solver/RecentPositions.h"
#include "solver/Replay.h"
#include "solver/SolverSupport.h"

namespace tessix {
namespace {

using solver::Position;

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

TEST(BeamSearch, GivesUpAfterTheDepthAllowedAndOnHome) {
    testing::PositionSource source(7);
    const solver::BeamResult cut = solver::beamSearch(source.next(6), 10, 1, 40);
    EXPECT_EQ(cut.moves, "");
    EXPECT_GT(cut.nodes, 40u);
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

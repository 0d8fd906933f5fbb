// The 3 x 3 table from its breadth-first search, and optimal solutions walked down it.
#include <gtest/gtest.h>

#include <numeric>

#include "solver/EightPuzzle.h"
#include "solver/Replay.h"
#include "solver/SolverSupport.h"

namespace tessix {
namespace {

using solver::EightPuzzleTable;
using solver::Position;

// Builds the 3 x 3 distance table once, on the first call, and hands the same const object to the
// tests below. They check it from three sides: how many positions lie at each distance, which ones
// lie farthest, and whether the move strings it gives have the length of the distance and reach
// HOME when replayed.
const EightPuzzleTable& table() {
    static const EightPuzzleTable built;
    return built;
}

TEST(EightPuzzle, CountsByDistanceAreThePublishedSequence) {
    const std::vector<std::uint32_t> published = {
        1,     2,     4,     8,     16,    20,   39,   62,   116,   152,   286,
        396,   748,   1024,  1893,  2512,  4485, 5638, 9529, 10878, 16993, 17110,
        23952, 20224, 24047, 15578, 14560, 6274, 3910, 760,  221,   2};
    EXPECT_EQ(table().countsByDistance(), published);
    // Checks the literal list itself: half of the 9! = 362,880 arrangements can reach HOME, which
    // is 181,440.
    EXPECT_EQ(std::accumulate(published.begin(), published.end(), 0u), 181440u);
}

TEST(EightPuzzle, TheTwoFarthestPositionsTake31Moves) {
    std::vector<Position> farthest = table().farthest();
    ASSERT_EQ(farthest.size(), 2u);
    for (const Position& position : farthest) {
        std::string moves = table().solve(position);
        EXPECT_EQ(moves.size(), 31u);
        EXPECT_TRUE(solver::replaySolves(position, moves)) << moves;
    }
    // One of them, as it is usually printed.
    Position known = testing::board(3, {8, 6, 7, 2, 5, 4, 3, 0, 1});
    EXPECT_EQ(table().distance(known), 31);
}

TEST(EightPuzzle, SolutionsAreAsLongAsTheDistanceAndReplay) {
    testing::PositionSource source(3);
    for (int k = 0; k < 200; ++k) {
        Position position = source.next(3);
        std::string moves = table().solve(position);
        // The length alone would not show that the moves lead HOME, so the replay below is needed
        // too.
        EXPECT_EQ(static_cast<int>(moves.size()), table().distance(position));
        EXPECT_TRUE(solver::replaySolves(position, moves));
    }
    EXPECT_EQ(table().solve(solver::homePosition(3)), "");
}

}  // namespace
}  // namespace tessix

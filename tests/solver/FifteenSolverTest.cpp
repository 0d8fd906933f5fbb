// Optimal 4 x 4 solutions: against a plain breadth-first search near HOME, and on deep positions
// whose lengths are known from two independent methods.
#include <gtest/gtest.h>

#include <unordered_map>

#include "solver/FifteenSolver.h"
#include "solver/Replay.h"
#include "solver/SolverSupport.h"

namespace tessix {
namespace {

using solver::Position;

std::uint64_t packed(const Position& position) {
    std::uint64_t code = 0;
    for (std::uint8_t value : position.cells) code = code << 4 | value;
    return code;
}

// Every position within `depth` moves of HOME with its distance.
std::vector<std::pair<Position, int>> nearHome(int depth) {
    std::vector<std::pair<Position, int>> found = {{solver::homePosition(4), 0}};
    std::unordered_map<std::uint64_t, int> seen = {{packed(found[0].first), 0}};
    for (std::size_t at = 0; at < found.size(); ++at) {
        if (found[at].second == depth) continue;
        for (const char* move : {"D", "L", "R", "U"}) {
            Position next = found[at].first;
            if (!solver::applyMoves(next, move)) continue;
            if (seen.emplace(packed(next), found[at].second + 1).second) {
                found.emplace_back(next, found[at].second + 1);
            }
        }
    }
    return found;
}

struct Configuration {
    const char* name;
    bool standard;
    bool reflection;
};

class NearHome : public ::testing::TestWithParam<Configuration> {};

TEST_P(NearHome, LengthsMatchABreadthFirstSearchWithin12Moves) {
    const solver::FifteenTables& tables =
        GetParam().standard ? testing::standardTables() : testing::smallTables();
    solver::FifteenSolver solver(tables, GetParam().reflection);
    std::vector<std::pair<Position, int>> positions = nearHome(12);
    // The published counts of positions at distances 0 to 12 add up to this.
    ASSERT_EQ(positions.size(),
              1u + 2 + 4 + 10 + 24 + 54 + 107 + 212 + 446 + 946 + 1948 + 3938 + 7808);
    for (const auto& [position, distance] : positions) {
        ASSERT_LE(solver.estimate(position), distance);
        std::string moves = solver.solve(position).moves;
        ASSERT_EQ(static_cast<int>(moves.size()), distance);
        ASSERT_TRUE(solver::replaySolves(position, moves)) << moves;
    }
}

INSTANTIATE_TEST_SUITE_P(Tables, NearHome,
                         ::testing::Values(Configuration{"Groups663Reflected", true, true},
                                           Configuration{"Groups4443Reflected", false, true},
                                           Configuration{"Groups4443Plain", false, false}),
                         [](const auto& param) { return std::string(param.param.name); });

// Published optimal lengths (the first of them also found by an IDA* search with Manhattan
// distance and linear conflicts only, `tessix-solver-bench --check`), given with the empty cell
// first.
TEST(FifteenSolver, DeepPositionsGetTheirKnownOptimalLengths) {
    struct Deep {
        Position position;
        int length;
    };
    const Deep deep[] = {
        {testing::fromEmptyFirst({14, 13, 15, 7, 11, 12, 9, 5, 6, 0, 2, 1, 4, 8, 10, 3}), 57},
    };
    solver::FifteenSolver solver(testing::standardTables());
    for (const Deep& d : deep) {
        std::string moves = solver.solve(d.position).moves;
        EXPECT_EQ(static_cast<int>(moves.size()), d.length);
        EXPECT_TRUE(solver::replaySolves(d.position, moves));
    }
}

}  // namespace
}  // namespace tessix

// Optimal 4 x 4 solutions: against a plain breadth-first search near HOME, against a search met in
// the middle farther out, and on published positions.
#include <gtest/gtest.h>

#include <algorithm>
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

void PrintTo(const Configuration& c, std::ostream* os) {
    *os << c.name;
}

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
                         ::testing::Values(Configuration{"Groups771Reflected", true, true},
                                           Configuration{"Groups4443Reflected", false, true},
                                           Configuration{"Groups4443Plain", false, false}),
                         [](const auto& param) { return std::string(param.param.name); });

// The distance from HOME by a search that needs no estimate at all: every position within
// `radius` moves of HOME and of the position, met in the middle. Exact up to 2 * radius; -1
// beyond.
int meetInTheMiddle(const Position& position, int radius) {
    auto layersFrom = [&](const Position& start) {
        std::vector<std::vector<std::uint64_t>> layers = {{packed(start)}};
        std::vector<Position> frontier = {start};
        for (int depth = 1; depth <= radius; ++depth) {
            std::vector<std::pair<std::uint64_t, Position>> next;
            for (const Position& p : frontier) {
                for (const char* move : {"D", "L", "R", "U"}) {
                    Position q = p;
                    if (solver::applyMoves(q, move)) next.emplace_back(packed(q), q);
                }
            }
            std::sort(next.begin(), next.end(),
                      [](const auto& a, const auto& b) { return a.first < b.first; });
            // Each move changes the colour of the empty cell's square, so a neighbour of layer d
            // lies in layer d - 1 or d + 1.
            const std::vector<std::uint64_t>& before =
                depth >= 2 ? layers[static_cast<std::size_t>(depth - 2)]
                           : std::vector<std::uint64_t>{};
            std::vector<std::uint64_t> layer;
            frontier.clear();
            for (const auto& [code, q] : next) {
                if (!layer.empty() && layer.back() == code) continue;
                if (std::binary_search(before.begin(), before.end(), code)) continue;
                layer.push_back(code);
                frontier.push_back(q);
            }
            layers.push_back(std::move(layer));
        }
        return layers;
    };
    const auto fromHome = layersFrom(solver::homePosition(4));
    const auto fromPosition = layersFrom(position);
    for (int distance = 0; distance <= 2 * radius; ++distance) {
        for (int a = std::max(0, distance - radius); a <= std::min(distance, radius); ++a) {
            const auto& near = fromHome[static_cast<std::size_t>(a)];
            for (std::uint64_t code : fromPosition[static_cast<std::size_t>(distance - a)]) {
                if (std::binary_search(near.begin(), near.end(), code)) return distance;
            }
        }
    }
    return -1;
}

TEST(FifteenSolver, DeepPositionsAgreeWithASearchMetInTheMiddle) {
    solver::FifteenSolver solver(testing::standardTables());
    // Long random walks from HOME, kept when they end far from it.
    testing::PositionSource source(12);
    int checked = 0;
    for (int walk = 0; checked < 3; ++walk) {
        ASSERT_LT(walk, 40);
        Position position = solver::homePosition(4);
        std::string path;
        while (path.size() < 40) {
            const char letter = "DLRU"[source.below(4)];
            // Never straight back.
            if (!path.empty() &&
                std::string("URLD")[std::string("DLRU").find(letter)] == path.back()) {
                continue;
            }
            if (solver::applyMoves(position, std::string(1, letter))) path += letter;
        }
        std::string moves = solver.solve(position).moves;
        if (moves.size() < 24 || moves.size() > 30) continue;
        ++checked;
        EXPECT_EQ(static_cast<int>(moves.size()), meetInTheMiddle(position, 15)) << path;
        EXPECT_TRUE(solver::replaySolves(position, moves));
    }
}

// Positions from the literature with the optimal lengths published for them (found there by
// IDA* with the Manhattan distance), given with the empty cell first.
TEST(FifteenSolver, PublishedPositionsGetTheirPublishedOptimalLengths) {
    struct Published {
        Position position;
        int length;
    };
    const Published published[] = {
        {testing::fromEmptyFirst({14, 13, 15, 7, 11, 12, 9, 5, 6, 0, 2, 1, 4, 8, 10, 3}), 57},
        {testing::fromEmptyFirst({13, 5, 4, 10, 9, 12, 8, 14, 2, 3, 7, 1, 0, 15, 11, 6}), 55},
        {testing::fromEmptyFirst({14, 7, 8, 2, 13, 11, 10, 4, 9, 12, 5, 0, 3, 6, 1, 15}), 59},
        {testing::fromEmptyFirst({5, 12, 10, 7, 15, 11, 14, 0, 8, 2, 1, 13, 3, 4, 9, 6}), 56},
        {testing::fromEmptyFirst({4, 7, 14, 13, 10, 3, 9, 12, 11, 5, 6, 15, 1, 2, 8, 0}), 56},
        {testing::fromEmptyFirst({14, 7, 1, 9, 12, 3, 6, 15, 8, 11, 2, 5, 10, 0, 4, 13}), 52},
        {testing::fromEmptyFirst({2, 11, 15, 5, 13, 4, 6, 7, 12, 8, 10, 1, 9, 3, 14, 0}), 52},
        {testing::fromEmptyFirst({12, 11, 15, 3, 8, 0, 4, 2, 6, 13, 9, 5, 14, 1, 10, 7}), 50},
        {testing::fromEmptyFirst({3, 14, 9, 11, 5, 4, 8, 2, 13, 12, 6, 7, 10, 1, 15, 0}), 46},
        {testing::fromEmptyFirst({13, 11, 8, 9, 0, 15, 7, 10, 4, 3, 6, 14, 5, 12, 2, 1}), 59},
    };
    solver::FifteenSolver shared(testing::standardTables(), true, 4);
    solver::FifteenSolver single(testing::standardTables(), true, 1);
    int sharedIterations = 0;
    for (const Published& p : published) {
        solver::SearchResult found = shared.solve(p.position);
        EXPECT_EQ(static_cast<int>(found.moves.size()), p.length);
        EXPECT_TRUE(solver::replaySolves(p.position, found.moves));
        // Threads share the long iterations, yet the answer is the one a single thread finds.
        sharedIterations += found.sharedIterations;
        EXPECT_EQ(single.solve(p.position).moves, found.moves);
    }
    EXPECT_GT(sharedIterations, 0);
}

// Two of the positions farthest from HOME, known from searches of the whole space: the worst
// case of the search, and the hardest test that the threads give an optimal answer.
TEST(FifteenSolver, TheFarthestPositionsAreEightyMovesAway) {
    solver::FifteenSolver solver(testing::standardTables());
    for (const Position& far :
         {testing::board(4, {0, 12, 9, 13, 15, 11, 10, 14, 3, 7, 2, 5, 4, 8, 6, 1}),
          testing::board(4, {0, 12, 10, 13, 15, 11, 14, 9, 3, 7, 2, 5, 4, 8, 6, 1})}) {
        std::string moves = solver.solve(far).moves;
        EXPECT_EQ(moves.size(), 80u);
        EXPECT_TRUE(solver::replaySolves(far, moves));
    }
}

}  // namespace
}  // namespace tessix

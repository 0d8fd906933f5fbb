// The 5 x 5 tables and search, with small groups so that the tables take a moment to build: the
// entries against a plain breadth-first search, the bound against the true distance of every
// position near HOME, and the solutions on the game's board model.
#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <random>

#include "solver/FiveSolver.h"
#include "solver/Moves.h"
#include "solver/Replay.h"
#include "solver/SolverSupport.h"

namespace tessix {
namespace {

using solver::Pattern;
using solver::Position;

// The fewest moves of the group's tiles that bring them HOME, from every placement, by a plain
// breadth-first search over the placements and the empty cell (0-1: moving another tile is
// free), then the least over the empty cell's cells.
std::map<std::vector<int>, int> plainDistances(const Pattern& pattern) {
    const int n = pattern.boardSize, cells = n * n;
    const int count = static_cast<int>(pattern.tiles.size());
    using State = std::vector<int>;  // the tiles' cells, then the empty cell
    std::map<State, int> distance;
    std::deque<State> queue;
    State home;
    for (int tile : pattern.tiles) home.push_back(tile - 1);
    home.push_back(cells - 1);  // HOME: the empty cell at the bottom right
    distance[home] = 0;
    queue.push_back(home);
    while (!queue.empty()) {
        const State state = queue.front();
        queue.pop_front();
        const int here = distance[state];
        const int empty = state.back();
        for (int move = 0; move < 4; ++move) {
            const int row = empty / n + solver::emptyRowStep[static_cast<std::size_t>(move)];
            const int col = empty % n + solver::emptyColStep[static_cast<std::size_t>(move)];
            if (row < 0 || row >= n || col < 0 || col >= n) continue;
            State next = state;
            next.back() = row * n + col;
            int cost = 0;
            for (int i = 0; i < count; ++i) {
                if (next[static_cast<std::size_t>(i)] == row * n + col) {
                    next[static_cast<std::size_t>(i)] = empty;
                    cost = 1;
                }
            }
            auto found = distance.find(next);
            if (found != distance.end() && found->second <= here + cost) continue;
            distance[next] = here + cost;
            if (cost == 0) {
                queue.push_front(next);
            } else {
                queue.push_back(next);
            }
        }
    }
    std::map<State, int> best;
    for (const auto& [state, moves] : distance) {
        const State placement(state.begin(), state.end() - 1);
        auto at = best.find(placement);
        if (at == best.end() || moves < at->second) best[placement] = moves;
    }
    return best;
}

TEST(FiveTables, EntriesAgreeWithAPlainBreadthFirstSearch) {
    for (const Pattern& group : {Pattern{5, {1, 7, 13}}, Pattern{5, {20, 24}}}) {
        const std::vector<std::uint8_t> table = solver::buildPatternTable(group, {}, 2);
        const auto packed = solver::PackedTable::pack(group, table);
        ASSERT_TRUE(packed);
        const auto plain = plainDistances(group);
        ASSERT_EQ(plain.size(), table.size());
        for (const auto& [placement, moves] : plain) {
            std::array<std::uint8_t, 8> cells{};
            int manhattan = 0;
            for (std::size_t i = 0; i < placement.size(); ++i) {
                cells[i] = static_cast<std::uint8_t>(placement[i]);
                manhattan += solver::boardManhattan(5, group.tiles[i], placement[i]);
            }
            const std::uint32_t k =
                solver::placementIndex(cells.data(), static_cast<int>(placement.size()), 25);
            ASSERT_EQ(table[k], moves);
            ASSERT_EQ(packed->entry(k, manhattan), moves);
        }
    }
}

// Groups of four: six tables of 303,600 entries.
const std::vector<Pattern> smallGroups = {{5, {1, 2, 6, 7}},     {5, {3, 4, 5, 8}},
                                          {5, {9, 10, 14, 15}},  {5, {11, 12, 16, 17}},
                                          {5, {13, 18, 19, 20}}, {5, {21, 22, 23, 24}}};

const solver::FifteenTables& smallFiveTables() {
    static const solver::FifteenTables tables = solver::FifteenTables::build(smallGroups);
    return tables;
}

std::string key(const Position& position) {
    return std::string(position.cells.begin(), position.cells.end());
}

Position moved(const Position& position, int move) {
    const int n = position.size;
    const auto empty = static_cast<int>(std::find(position.cells.begin(), position.cells.end(), 0) -
                                        position.cells.begin());
    const int row = empty / n + solver::emptyRowStep[static_cast<std::size_t>(move)];
    const int col = empty % n + solver::emptyColStep[static_cast<std::size_t>(move)];
    if (row < 0 || row >= n || col < 0 || col >= n) return {};
    Position next = position;
    std::swap(next.cells[static_cast<std::size_t>(empty)],
              next.cells[static_cast<std::size_t>(row * n + col)]);
    return next;
}

// Every position within 14 moves of HOME, by breadth-first search: the bound never exceeds the
// distance, and says 0 only at HOME. Some of them are solved too: the weighted search and the
// proof after it give the distance and call it optimal.
TEST(FiveSolver, TheBoundIsNeverAboveTheDistanceNearHome) {
    const solver::FiveSolver solver(smallFiveTables(), {{100}}, 1);
    const solver::FiveSolver weighted(smallFiveTables(), {{150}}, 1'000'000);
    int solved = 0;
    std::map<std::string, int> distance{{key(solver::homePosition(5)), 0}};
    std::vector<Position> layer{solver::homePosition(5)};
    std::size_t checked = 0;
    for (int depth = 0; depth <= 14; ++depth) {
        std::vector<Position> next;
        for (const Position& position : layer) {
            const int bound = solver.estimate(position);
            ASSERT_LE(bound, depth);
            ASSERT_EQ(bound == 0, depth == 0);
            if (depth >= 10 && checked % 997 == 0) {
                const solver::FiveSearch found = weighted.solve(position);
                ASSERT_TRUE(found.optimal) << "depth " << depth;
                ASSERT_EQ(static_cast<int>(found.moves.size()), depth);
                ASSERT_TRUE(solver::replaySolves(position, found.moves));
                ++solved;
            }
            ++checked;
            if (depth == 14) continue;
            for (int move = 0; move < 4; ++move) {
                Position child = moved(position, move);
                if (child.cells.empty() || !distance.emplace(key(child), depth + 1).second) {
                    continue;
                }
                next.push_back(std::move(child));
            }
        }
        layer = std::move(next);
    }
    EXPECT_GT(checked, 100000u);
    EXPECT_GT(solved, 50);
}

// Random walks from HOME: the search finds a way no longer than the walk back, which the board
// model confirms, and its bound is no more than the length.
TEST(FiveSolver, SolutionsReplayOnTheBoardAndBeatTheWayBack) {
    const solver::FiveSolver solver(smallFiveTables(), {{150, 120, 100}, {130}}, 2'000'000);
    std::mt19937 random(20261221);
    for (int walk = 0; walk < 6; ++walk) {
        Position position = solver::homePosition(5);
        std::string back;
        for (int step = 0; step < 20 + 8 * walk; ++step) {
            const int move = static_cast<int>(random() % 4);
            Position next = moved(position, move);
            if (next.cells.empty()) continue;
            position = std::move(next);
            back.insert(back.begin(),
                        solver::moveLetter[solver::inverseMove[static_cast<std::size_t>(move)]]);
        }
        ASSERT_TRUE(solver::replaySolves(position, back));
        const solver::FiveSearch found = solver.solve(position, back);
        EXPECT_TRUE(solver::replaySolves(position, found.moves)) << walk;
        EXPECT_LE(found.moves.size(), back.size());
        EXPECT_LE(found.lowerBound, static_cast<int>(found.moves.size()));
    }
}

}  // namespace
}  // namespace tessix

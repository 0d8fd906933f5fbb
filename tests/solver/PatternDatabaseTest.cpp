// The pattern-table builder against what is known independently of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>

#include "solver/EightPuzzle.h"
#include "solver/LowerBound.h"
#include "solver/PatternDatabase.h"
#include "solver/Position.h"

namespace tessix {
namespace {

using solver::Pattern;
using solver::Position;

std::uint8_t entryFor(const Pattern& pattern, const std::vector<std::uint8_t>& table,
                      const Position& position) {
    std::array<std::uint8_t, 16> cells{};
    for (std::size_t k = 0; k < pattern.tiles.size(); ++k) {
        auto at = std::find(position.cells.begin(), position.cells.end(), pattern.tiles[k]);
        cells[k] = static_cast<std::uint8_t>(at - position.cells.begin());
    }
    return table[solver::placementIndex(cells.data(), static_cast<int>(pattern.tiles.size()),
                                        position.size * position.size)];
}

// Every 3 x 3 permutation, solvable or not.
template <typename Visit>
void forEveryEightPosition(Visit visit) {
    Position position = solver::homePosition(3);
    std::sort(position.cells.begin(), position.cells.end());
    do {
        visit(position);
    } while (std::next_permutation(position.cells.begin(), position.cells.end()));
}

// With all eight tiles in the group every move counts, so the table is the distance itself.
TEST(PatternDatabase, TheWholeThreeByThreeGroupGivesTheExactDistances) {
    const Pattern all{3, {1, 2, 3, 4, 5, 6, 7, 8}};
    std::vector<std::uint8_t> table = solver::buildPatternTable(all);
    solver::EightPuzzleTable exact;
    int solvable = 0;
    forEveryEightPosition([&](const Position& position) {
        std::uint8_t entry = entryFor(all, table, position);
        if (solver::checkPosition(position).solvable()) {
            ++solvable;
            ASSERT_EQ(entry, exact.distance(position));
        } else {
            ASSERT_EQ(entry, solver::unreachedEntry);
        }
    });
    EXPECT_EQ(solvable, 181440);
}

// Disjoint groups add up to no more than the distance and to no less than the Manhattan
// distance, which they refine.
TEST(PatternDatabase, DisjointGroupsLieBetweenManhattanAndTheDistance) {
    const Pattern first{3, {1, 2, 4, 5}}, second{3, {3, 6, 7, 8}};
    std::vector<std::uint8_t> a = solver::buildPatternTable(first);
    std::vector<std::uint8_t> b = solver::buildPatternTable(second);
    EXPECT_EQ(std::count(a.begin(), a.end(), solver::unreachedEntry), 0);
    solver::EightPuzzleTable exact;
    int tighter = 0;
    forEveryEightPosition([&](const Position& position) {
        if (!solver::checkPosition(position).solvable()) return;
        int sum = entryFor(first, a, position) + entryFor(second, b, position);
        int manhattan = 0;
        for (int cell = 0; cell < 9; ++cell) {
            int value = position.cells[static_cast<std::size_t>(cell)];
            if (value != 0) {
                manhattan +=
                    std::abs(cell / 3 - (value - 1) / 3) + std::abs(cell % 3 - (value - 1) % 3);
            }
        }
        ASSERT_LE(sum, exact.distance(position));
        ASSERT_GE(sum, manhattan);
        tighter += sum > manhattan ? 1 : 0;
    });
    EXPECT_GT(tighter, 0);
}

// A single tile with the empty cell free to go round it: its Manhattan distance.
TEST(PatternDatabase, OneTileOfTheFourByFourNeedsItsManhattanDistance) {
    for (int tile = 1; tile <= 15; ++tile) {
        std::vector<std::uint8_t> table = solver::buildPatternTable({4, {tile}});
        ASSERT_EQ(table.size(), 16u);
        for (int cell = 0; cell < 16; ++cell) {
            int manhattan =
                std::abs(cell / 4 - (tile - 1) / 4) + std::abs(cell % 4 - (tile - 1) % 4);
            EXPECT_EQ(table[static_cast<std::size_t>(cell)], manhattan) << "tile " << tile;
        }
    }
}

// The threads share out the states of each depth; a placement's depth does not depend on which
// of them gets there first, so neither does the table.
TEST(PatternDatabase, TheTableIsTheSameWhateverTheNumberOfThreads) {
    const Pattern group{4, {10, 11, 12, 13, 14, 15}};
    const std::vector<std::uint8_t> alone = solver::buildPatternTable(group, {}, 1);
    EXPECT_EQ(std::count(alone.begin(), alone.end(), solver::unreachedEntry), 0);
    EXPECT_TRUE(solver::buildPatternTable(group, {}, 4) == alone);
}

TEST(PatternDatabase, PatternsItCannotTakeAreRefused) {
    for (const Pattern& bad :
         {Pattern{4, {}}, Pattern{4, {0}}, Pattern{4, {16}}, Pattern{4, {3, 3}}, Pattern{6, {1}},
          Pattern{4, {1, 2, 3, 4, 5, 6, 7, 8, 9}}}) {
        EXPECT_THROW(solver::buildPatternTable(bad), std::invalid_argument);
    }
}

}  // namespace
}  // namespace tessix

// Tables in half a byte an entry give back every entry they were packed from.
#include <gtest/gtest.h>

#include "solver/PackedTable.h"

namespace tessix {
namespace {

using solver::Pattern;

// Builds a table, packs it two entries to a byte, and reads each entry back through a recursive
// walk over the placements; a second test spoils one entry at a time and expects packing to fail.
// Reading needs the placement's index and its Manhattan distance, so the walk carries both the
// cells and the running sum.
TEST(PackedTable, EveryPlacementGetsBackItsEntry) {
    for (const Pattern& group : {Pattern{4, {2, 3, 4}}, Pattern{4, {1, 5, 6, 9, 10}}}) {
        const std::vector<std::uint8_t> entries = solver::buildPatternTable(group);
        const auto packed = solver::PackedTable::pack(group, entries);
        ASSERT_TRUE(packed);
        EXPECT_EQ(packed->bytes().size(), (entries.size() + 1) / 2);
        const int count = static_cast<int>(group.tiles.size());
        std::array<std::uint8_t, 8> cells{};
        std::size_t checked = 0;
        // Every placement of the group's tiles, through the same numbering the search uses.
        auto visit = [&](auto&& self, int i, std::uint32_t occupied, int manhattan) -> void {
            if (i == count) {
                const std::uint32_t k = solver::placementIndex(cells.data(), count, 16);
                ASSERT_EQ(packed->entry(k, manhattan), entries[k]);
                ++checked;
                return;
            }
            for (int cell = 0; cell < 16; ++cell) {
                // Bit `cell` of `occupied` marks a cell held by an earlier tile; 0b101 means that
                // cells 0 and 2 are taken.
                if ((occupied >> cell) & 1u) continue;
                cells[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(cell);
                self(self, i + 1, occupied | 1u << cell,
                     manhattan +
                         solver::fourManhattan(group.tiles[static_cast<std::size_t>(i)], cell));
            }
        };
        visit(visit, 0, 0, 0);
        // For the three tiles this is 16 * 15 * 14 = 3,360, so a walk that skipped placements
        // would fail here.
        EXPECT_EQ(checked, entries.size());
    }
}

TEST(PackedTable, EntriesThatCannotBeTheGroupsAreRefused) {
    const Pattern group{4, {2, 3, 4}};
    const std::vector<std::uint8_t> entries = solver::buildPatternTable(group);
    struct Case {
        const char* what;
        int change;
    };
    // Adding 1 breaks the even excess over the Manhattan distance; adding 32 keeps it even but
    // takes it past 30. The unreached mark replaces the entry instead of being added to it.
    for (const Case& c : {Case{"odd excess", 1}, Case{"over 30 moves of excess", 32},
                          Case{"unreached", solver::unreachedEntry}}) {
        std::vector<std::uint8_t> wrong = entries;
        wrong[100] = c.change == solver::unreachedEntry
                         ? solver::unreachedEntry
                         : static_cast<std::uint8_t>(wrong[100] + c.change);
        EXPECT_FALSE(solver::PackedTable::pack(group, wrong)) << c.what;
    }
    EXPECT_FALSE(solver::PackedTable::pack({3, {1, 2}}, entries)) << "not a 4 x 4 group";
}

}  // namespace
}  // namespace tessix

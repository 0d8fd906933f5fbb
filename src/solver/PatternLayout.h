// Which table each tile's group has, and the tile's place in its group: what the pattern-table
// searches look their entries up by.
#pragma once

#include <stdexcept>

#include "solver/FifteenTables.h"
#include "solver/PackedTable.h"

namespace tessix::solver {

// For an n x n board and at most `maxGroups` groups.
template <int n, int maxGroups>
struct PatternLayout {
    int groups = 0;
    int groupOf[n * n] = {};  // by tile
    int slotOf[n * n] = {};   // the tile's place in its group
    int sizes[maxGroups] = {};
    const PackedTable* table[maxGroups] = {};

    explicit PatternLayout(const FifteenTables& tables) {
        groups = static_cast<int>(tables.partition().size());
        if (groups > maxGroups || tables.partition()[0].boardSize != n) {
            throw std::invalid_argument("tables the search cannot take");
        }
        for (int g = 0; g < groups; ++g) {
            const Pattern& pattern = tables.partition()[static_cast<std::size_t>(g)];
            sizes[g] = static_cast<int>(pattern.tiles.size());
            table[g] = &tables.tables()[static_cast<std::size_t>(g)];
            for (int k = 0; k < sizes[g]; ++k) {
                const int tile = pattern.tiles[static_cast<std::size_t>(k)];
                groupOf[tile] = g;
                slotOf[tile] = k;
            }
        }
    }
};

}  // namespace tessix::solver

// Optimal solutions of the 4 x 4 board: iterative-deepening A* guided by additive pattern
// databases, taking the larger of the lookup of the position and of its reflection in the main
// diagonal (the reflection meets the same tables with other tiles in each group).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "solver/PatternDatabase.h"
#include "solver/Position.h"
#include "solver/TableFile.h"

namespace tessix::solver {

// Groups of 6, 6 and 3 tiles: the first two take the left and the right of the lower three rows,
// the third the top row but tile 1.
std::vector<Pattern> standardPartition();

class FifteenTables {
public:
    // Disjoint groups that together hold every tile 1 .. 15, with one table each.
    FifteenTables(std::vector<Pattern> partition, std::vector<std::vector<std::uint8_t>> tables);

    // Each table from the folder, or built (and kept there) when it is missing or damaged.
    static FifteenTables obtain(const std::vector<Pattern>& partition, Files* folder,
                                TableObserver& observer);

    const std::vector<Pattern>& partition() const { return partition_; }
    const std::vector<std::vector<std::uint8_t>>& tables() const { return tables_; }
    std::size_t totalEntries() const;

private:
    std::vector<Pattern> partition_;
    std::vector<std::vector<std::uint8_t>> tables_;
};

struct SearchResult {
    std::string moves;
    std::uint64_t nodes = 0;  // positions the search looked at
};

class FifteenSolver {
public:
    explicit FifteenSolver(const FifteenTables& tables, bool useReflection = true);

    // The lower bound the search starts from.
    int estimate(const Position& position) const;
    // An optimal solution; the position must be a solvable 4 x 4 one.
    SearchResult solve(const Position& position) const;

    struct Layout {
        int groups = 0;
        int groupOf[16] = {};  // by tile
        int slotOf[16] = {};   // the tile's place in its group
        int sizes[4] = {};
        int tiles[4][8] = {};
        const std::uint8_t* table[4] = {};
    };

private:
    Layout layout_;
    bool useReflection_;
};

}  // namespace tessix::solver

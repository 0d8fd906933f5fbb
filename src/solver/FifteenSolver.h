// Optimal solutions of the 4 x 4 board: iterative-deepening A* guided by additive pattern
// databases, taking the larger of the lookup of the position and of its reflection in the main
// diagonal (the reflection meets the same tables with other tiles in each group). The long
// iterations are shared among threads; the solution is the one a single thread would find.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "solver/PackedTable.h"
#include "solver/PatternDatabase.h"
#include "solver/Position.h"
#include "solver/TableFile.h"

namespace tessix::solver {

// Groups of 7, 7 and 1 tiles: the top two rows but tile 8, the bottom two rows, and tile 8.
std::vector<Pattern> standardPartition();

class FifteenTables {
public:
    // Disjoint groups that together hold every tile 1 .. 15, with one table each.
    FifteenTables(std::vector<Pattern> partition, std::vector<PackedTable> tables);

    // Every table built in memory, none kept.
    static FifteenTables build(const std::vector<Pattern>& partition);

    // Each table from the folder, or built (and kept there) when it is missing or damaged.
    static FifteenTables obtain(const std::vector<Pattern>& partition, Files* folder,
                                TableObserver& observer);

    const std::vector<Pattern>& partition() const { return partition_; }
    const std::vector<PackedTable>& tables() const { return tables_; }
    std::size_t totalEntries() const;
    std::size_t totalBytes() const;

private:
    std::vector<Pattern> partition_;
    std::vector<PackedTable> tables_;
};

struct SearchResult {
    std::string moves;
    std::uint64_t nodes = 0;   // positions the search looked at
    int sharedIterations = 0;  // iterations shared among threads
};

class FifteenSolver {
public:
    // threads 0: as many as the machine runs at once.
    explicit FifteenSolver(const FifteenTables& tables, bool useReflection = true, int threads = 0);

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
        const PackedTable* table[4] = {};
    };

private:
    Layout layout_;
    bool useReflection_;
    int threads_;
};

}  // namespace tessix::solver

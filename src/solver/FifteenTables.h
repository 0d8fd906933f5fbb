// The pattern tables of the 4 x 4 search and of the 5 x 5 one: one for each group of a partition
// of the board's tiles, kept in a folder between runs.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/Platform.h"
#include "solver/PackedTable.h"
#include "solver/PatternDatabase.h"
#include "solver/TableFile.h"

namespace tessix::solver {

// Groups of 7, 7 and 1 tiles: the top two rows but tile 8, the bottom two rows, and tile 8.
std::vector<Pattern> standardPartition();
// The 5 x 5 groups: four of 5 tiles and one of 4, each a compact patch of the board.
std::vector<Pattern> fivePartition();
// Four groups of 6 tiles: 255 MB of tables.
std::vector<Pattern> fiveSixPartition();

class FifteenTables {
public:
    // Disjoint groups of one board size (4 or 5) that together hold every tile, with one table
    // each, at most six.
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

}  // namespace tessix::solver

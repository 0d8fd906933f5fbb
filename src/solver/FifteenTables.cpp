/*
 * Holds the tile groups of a 4 x 4 or 5 x 5 board with one packed table for each, group g and
 * table g sharing an index. The tables are either computed in memory by build, or gathered one at
 * a time by obtain, which works with a folder and reports to an observer. Both end in the
 * constructor, which rejects tables that do not match their groups and groups that do not cover
 * the board exactly once.
 */
#include "solver/FifteenTables.h"

#include <cstdint>
#include <optional>
#include <stdexcept>

namespace tessix::solver {

// The order of tiles within a group fixes the numbering of its table's entries, the last tile's
// cell changing fastest, so a reordered group needs a new table.
std::vector<Pattern> standardPartition() {
    return {{4, {1, 2, 3, 4, 5, 6, 7}}, {4, {9, 10, 11, 12, 13, 14, 15}}, {4, {8}}};
}

std::vector<Pattern> fivePartition() {
    return {{5, {1, 2, 3, 6, 7}},
            {5, {4, 5, 8, 9, 10}},
            {5, {11, 12, 16, 17, 21}},
            {5, {13, 14, 15, 19, 20}},
            {5, {18, 22, 23, 24}}};
}

std::vector<Pattern> fiveSixPartition() {
    return {{5, {1, 2, 3, 6, 7, 8}},
            {5, {4, 5, 9, 10, 14, 15}},
            {5, {11, 12, 16, 17, 21, 22}},
            {5, {13, 18, 19, 20, 23, 24}}};
}

FifteenTables::FifteenTables(std::vector<Pattern> partition, std::vector<PackedTable> tables)
    : partition_(std::move(partition)), tables_(std::move(tables)) {
    // The members are checked because the parameters have been moved from, and emptiness must be
    // ruled out before partition_[0] is read.
    if (partition_.size() != tables_.size() || partition_.empty() || partition_.size() > 6) {
        throw std::invalid_argument("one table for each of up to six groups");
    }
    const int n = partition_[0].boardSize;
    std::uint32_t covered = 0;
    for (std::size_t g = 0; g < partition_.size(); ++g) {
        const Pattern& pattern = partition_[g];
        if (pattern.boardSize != n || (n != 4 && n != 5) ||
            tables_[g].entries() != patternEntryCount(pattern)) {
            throw std::invalid_argument("a table of the wrong size");
        }
        for (int tile : pattern.tiles) {
            if ((covered >> tile) & 1u) throw std::invalid_argument("groups that overlap");
            covered |= 1u << tile;
        }
    }
    // Tile t sets bit t, so a full 4 x 4 board gives 65536 - 2: bits 1 to 15, with bit 0 clear.
    if (covered != (std::uint32_t{1} << (n * n)) - 2) {
        throw std::invalid_argument("groups that leave a tile out");
    }
}

FifteenTables FifteenTables::obtain(const std::vector<Pattern>& partition, Files* folder,
                                    TableObserver& observer) {
    std::vector<PackedTable> tables;
    bool anyBuilt = false;
    // An empty partition has no board size to report; it falls through to the constructor, which
    // throws.
    if (!partition.empty()) observer.boardSize(partition[0].boardSize);
    const int count = static_cast<int>(partition.size());
    for (int g = 0; g < count; ++g) {
        tables.push_back(obtainTable(folder, partition[static_cast<std::size_t>(g)], g + 1, count,
                                     observer, anyBuilt));
    }
    if (anyBuilt) {
        if (folder != nullptr) removeRetiredTables(*folder, partition);
        observer.built();
    }
    return FifteenTables(partition, std::move(tables));
}

FifteenTables FifteenTables::build(const std::vector<Pattern>& partition) {
    std::vector<PackedTable> tables;
    for (const Pattern& pattern : partition) {
        std::optional<PackedTable> packed = PackedTable::pack(pattern, buildPatternTable(pattern));
        if (!packed) throw std::logic_error("a pattern table that does not pack");
        tables.push_back(std::move(*packed));
    }
    return FifteenTables(partition, std::move(tables));
}

std::size_t FifteenTables::totalEntries() const {
    std::size_t total = 0;
    for (const auto& table : tables_) total += table.entries();
    return total;
}

// The standard partition has two tables of 57657600 entries and one of 16, which makes 57657608
// bytes.
std::size_t FifteenTables::totalBytes() const {
    std::size_t total = 0;
    for (const auto& table : tables_) total += table.bytes().size();
    return total;
}

}  // namespace tessix::solver

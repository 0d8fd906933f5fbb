#include "solver/FifteenTables.h"

#include <cstdint>
#include <optional>
#include <stdexcept>

namespace tessix::solver {

std::vector<Pattern> standardPartition() {
    return {{4, {1, 2, 3, 4, 5, 6, 7}}, {4, {9, 10, 11, 12, 13, 14, 15}}, {4, {8}}};
}

FifteenTables::FifteenTables(std::vector<Pattern> partition, std::vector<PackedTable> tables)
    : partition_(std::move(partition)), tables_(std::move(tables)) {
    if (partition_.size() != tables_.size() || partition_.empty() || partition_.size() > 4) {
        throw std::invalid_argument("one table for each of up to four groups");
    }
    std::uint32_t covered = 0;
    for (std::size_t g = 0; g < partition_.size(); ++g) {
        const Pattern& pattern = partition_[g];
        if (pattern.boardSize != 4 || tables_[g].entries() != patternEntryCount(pattern)) {
            throw std::invalid_argument("a 4 x 4 table of the wrong size");
        }
        for (int tile : pattern.tiles) {
            if ((covered >> tile) & 1u) throw std::invalid_argument("groups that overlap");
            covered |= 1u << tile;
        }
    }
    if (covered != 0xfffeu) throw std::invalid_argument("groups that leave a tile out");
}

FifteenTables FifteenTables::obtain(const std::vector<Pattern>& partition, Files* folder,
                                    TableObserver& observer) {
    std::vector<PackedTable> tables;
    bool anyBuilt = false;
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

std::size_t FifteenTables::totalBytes() const {
    std::size_t total = 0;
    for (const auto& table : tables_) total += table.bytes().size();
    return total;
}

}  // namespace tessix::solver

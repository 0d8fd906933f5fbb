// A 4 x 4 or 5 x 5 pattern table in half a byte an entry. An entry counts moves of the group's
// tiles, each of which changes the group's Manhattan distance by one, so it is that distance plus
// an even excess; half the excess fits in four bits for every group the solver uses.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "platform/Platform.h"
#include "solver/PatternDatabase.h"

namespace tessix::solver {

class PackedTable {
public:
    PackedTable() = default;
    // nibbles holds entry k in bits 4 * (k % 2) of byte k / 2.
    PackedTable(std::vector<std::uint8_t> nibbles, std::size_t entries);
    // The nibbles of `entries` entries at byte `at` of storage, which the table keeps alive: a
    // mapped file serves the search without a copy.
    PackedTable(std::shared_ptr<const FileView> storage, std::size_t at, std::size_t entries);

    // The table of a 4 x 4 or 5 x 5 group, or nothing when an entry does not fit (an unreached
    // placement, or an excess of more than 30 moves).
    static std::optional<PackedTable> pack(const Pattern& pattern,
                                           const std::vector<std::uint8_t>& entries);

    // Half the excess of entry k over the group's Manhattan distance.
    int halfExcess(std::uint32_t k) const { return (nibbles_[k >> 1] >> ((k & 1u) * 4)) & 15; }
    int entry(std::uint32_t k, int manhattan) const { return manhattan + 2 * halfExcess(k); }

    std::size_t entries() const { return entries_; }
    std::span<const std::uint8_t> bytes() const { return {nibbles_, byteCount(entries_)}; }

    static std::size_t byteCount(std::size_t entries) { return (entries + 1) / 2; }

private:
    std::shared_ptr<const FileView> storage_;
    const std::uint8_t* nibbles_ = nullptr;
    std::size_t entries_ = 0;
};

// How far tile t in cell c of the n x n board stands from its HOME, in rows and columns.
constexpr int boardManhattan(int n, int tile, int cell) {
    const int home = tile - 1;
    const int rows = home / n - cell / n, cols = home % n - cell % n;
    return (rows < 0 ? -rows : rows) + (cols < 0 ? -cols : cols);
}

constexpr int fourManhattan(int tile, int cell) {
    return boardManhattan(4, tile, cell);
}

}  // namespace tessix::solver

// Additive pattern databases: for a group of tiles, the fewest moves OF THOSE TILES that bring
// them HOME from every placement, the other tiles taken as interchangeable. Tables of disjoint
// groups add up to a lower bound on the distance.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tessix::solver {

struct Pattern {
    int boardSize = 4;       // 3 to 5
    std::vector<int> tiles;  // the group's tile values, 1 .. n*n-1, at most 8 of them
};

constexpr std::uint8_t unreachedEntry = 255;

// The number of placements: cells! / (cells - tiles)!.
std::size_t patternEntryCount(const Pattern& pattern);

// The table entry of a placement; positions[i] is the cell (0-based, reading order) of tile i of
// the group. The ordered placements are numbered in the mixed radix cells, cells - 1, ...
template <int count>
inline std::uint32_t placementIndexOf(const std::uint8_t* positions, int cells) {
    // Digit i counts the free cells below tile i's cell: its cell less the group's tiles before
    // it that stand lower. (Comparisons, since a population count is slow without POPCNT.)
    std::uint32_t index = 0;
    for (int i = 0; i < count; ++i) {
        std::uint32_t cell = positions[i];
        std::uint32_t digit = cell;
        for (int j = 0; j < i; ++j) digit -= positions[j] < cell ? 1u : 0u;
        index = index * static_cast<std::uint32_t>(cells - i) + digit;
    }
    return index;
}

inline std::uint32_t placementIndex(const std::uint8_t* positions, int count, int cells) {
    switch (count) {
        case 1:
            return placementIndexOf<1>(positions, cells);
        case 2:
            return placementIndexOf<2>(positions, cells);
        case 3:
            return placementIndexOf<3>(positions, cells);
        case 4:
            return placementIndexOf<4>(positions, cells);
        case 5:
            return placementIndexOf<5>(positions, cells);
        case 6:
            return placementIndexOf<6>(positions, cells);
        case 7:
            return placementIndexOf<7>(positions, cells);
        default:
            return placementIndexOf<8>(positions, cells);
    }
}

// Breadth-first search from HOME over the group's placements together with the region of cells
// the empty cell can reach without moving a tile of the group: moving the other tiles costs
// nothing, moving one of the group costs one. progress receives the share of entries filled,
// after each depth, on the calling thread. The states of a depth are shared among `threads`
// threads (0: as many as the machine runs at once); the table is the same whatever their number.
std::vector<std::uint8_t> buildPatternTable(const Pattern& pattern,
                                            const std::function<void(double)>& progress = {},
                                            unsigned threads = 0);

}  // namespace tessix::solver

#include "solver/PatternDatabase.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "solver/Moves.h"

namespace tessix::solver {

namespace {

constexpr int maxPatternTiles = 8;
// Beyond this a table would not fit comfortably in memory while it is built.
constexpr std::size_t maxEntries = std::size_t{60} << 20;

void checkPattern(const Pattern& pattern) {
    const int n = pattern.boardSize;
    const int count = static_cast<int>(pattern.tiles.size());
    if (n < 3 || n > 4 || count < 1 || count > maxPatternTiles || count >= n * n) {
        throw std::invalid_argument("no pattern the table builder can take");
    }
    std::uint32_t seen = 0;
    for (int tile : pattern.tiles) {
        if (tile < 1 || tile >= n * n || (seen >> tile) & 1u) {
            throw std::invalid_argument("a pattern needs distinct tiles of the board");
        }
        seen |= 1u << tile;
    }
}

// The cells the empty cell reaches from seed through free cells, as a bit mask.
struct Flood {
    explicit Flood(int size) : n(size) {
        all = (1u << (n * n)) - 1;
        for (int row = 0; row < n; ++row) {
            firstColumn |= 1u << (row * n);
            lastColumn |= 1u << (row * n + n - 1);
        }
    }
    std::uint32_t operator()(std::uint32_t seed, std::uint32_t free) const {
        std::uint32_t region = seed;
        for (;;) {
            std::uint32_t grown = region | ((region << 1) & ~firstColumn) |
                                  ((region >> 1) & ~lastColumn) | (region << n) | (region >> n);
            grown &= free;
            if (grown == region) return region;
            region = grown;
        }
    }
    int n;
    std::uint32_t all = 0;
    std::uint32_t firstColumn = 0;
    std::uint32_t lastColumn = 0;
};

// A search state: the cells of the group's tiles, 4 bits each, and the empty cell's region above.
using Packed = std::uint64_t;

struct Candidate {
    Packed moved;  // the cells after the move, without the region
    std::uint32_t index;
    int from;  // where the empty cell now stands
    int to;
};

constexpr std::size_t batchSize = 256;

}  // namespace

std::size_t patternEntryCount(const Pattern& pattern) {
    std::size_t entries = 1;
    const int cells = pattern.boardSize * pattern.boardSize;
    for (int i = 0; i < static_cast<int>(pattern.tiles.size()); ++i) {
        entries *= static_cast<std::size_t>(cells - i);
    }
    return entries;
}

namespace {

// A search state: the cells of the group's tiles, 4 bits each; the empty cell's region from bit
// 32; from bit 48 the cells a tile just left and entered, and a flag at bit 56, so that the move
// straight back, which always leads to a state already seen, is not looked at.
constexpr int regionShift = 32;
constexpr int lastMoveShift = 48;
constexpr Packed lastMoveFlag = Packed{1} << 56;

template <int count>
void search(const Pattern& pattern, std::vector<std::uint8_t>& table, std::size_t& filled,
            const std::function<void(double)>& progress) {
    const int n = pattern.boardSize;
    const int cells = n * n;
    const std::size_t entries = table.size();
    // For each placement, the empty-cell positions already reached, one bit per cell.
    std::vector<std::uint16_t> seen(entries, 0);
    const Flood flood(n);
    std::array<std::array<int, 4>, 16> neighbours{};
    std::array<int, 16> neighbourCount{};
    for (int cell = 0; cell < cells; ++cell) {
        for (int move = 0; move < 4; ++move) {
            int row = cell / n + emptyRowStep[static_cast<std::size_t>(move)];
            int col = cell % n + emptyColStep[static_cast<std::size_t>(move)];
            if (row < 0 || row >= n || col < 0 || col >= n) continue;
            auto& k = neighbourCount[static_cast<std::size_t>(cell)];
            neighbours[static_cast<std::size_t>(cell)][static_cast<std::size_t>(k++)] =
                row * n + col;
        }
    }

    std::array<std::uint8_t, count> positions{};
    std::uint32_t occupied = 0;
    Packed start = 0;
    for (int i = 0; i < count; ++i) {
        positions[static_cast<std::size_t>(i)] =
            static_cast<std::uint8_t>(pattern.tiles[static_cast<std::size_t>(i)] - 1);
        occupied |= 1u << positions[static_cast<std::size_t>(i)];
        start |= Packed{positions[static_cast<std::size_t>(i)]} << (4 * i);
    }
    std::uint32_t startIndex = placementIndexOf<count>(positions.data(), cells);
    std::uint32_t region = flood(1u << (cells - 1), flood.all & ~occupied);
    seen[startIndex] = static_cast<std::uint16_t>(region);
    table[startIndex] = 0;
    filled = 1;

    std::vector<Packed> layer = {start | (Packed{region} << regionShift)};
    std::vector<Packed> next;
    std::vector<Candidate> candidates(batchSize * count * 4);
    for (int depth = 0; !layer.empty(); ++depth) {
        if (depth + 1 >= unreachedEntry) throw std::logic_error("a pattern table ran too deep");
        next.clear();
        auto reached = static_cast<std::uint8_t>(depth + 1);
        // The successors of a batch of states are listed first and their entries fetched ahead,
        // so that the many cache misses of the table overlap instead of following one another.
        for (std::size_t batchStart = 0; batchStart < layer.size(); batchStart += batchSize) {
            std::size_t batchEnd = std::min(layer.size(), batchStart + batchSize);
            std::size_t listed = 0;
            for (std::size_t s = batchStart; s < batchEnd; ++s) {
                const Packed state = layer[s];
                for (int i = 0; i < count; ++i) {
                    positions[static_cast<std::size_t>(i)] =
                        static_cast<std::uint8_t>((state >> (4 * i)) & 15u);
                }
                region = static_cast<std::uint32_t>(state >> regionShift);
                const int barredFrom =
                    (state & lastMoveFlag) ? static_cast<int>((state >> lastMoveShift) & 15u) : -1;
                const int barredTo = static_cast<int>((state >> (lastMoveShift + 4)) & 15u);
                for (int i = 0; i < count; ++i) {
                    const int from = positions[static_cast<std::size_t>(i)];
                    const auto& around = neighbours[static_cast<std::size_t>(from)];
                    for (int k = 0; k < neighbourCount[static_cast<std::size_t>(from)]; ++k) {
                        const int to = around[static_cast<std::size_t>(k)];
                        if (((region >> to) & 1u) == 0) continue;
                        if (from == barredFrom && to == barredTo) continue;
                        positions[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(to);
                        std::uint32_t index = placementIndexOf<count>(positions.data(), cells);
                        __builtin_prefetch(&seen[index]);
                        __builtin_prefetch(&table[index]);
                        Packed moved = (state & ~(Packed{15} << (4 * i)) & 0xffffffffu) |
                                       (Packed{static_cast<std::uint32_t>(to)} << (4 * i));
                        candidates[listed++] = {moved, index, from, to};
                        positions[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(from);
                    }
                }
            }
            for (std::size_t k = 0; k < listed; ++k) {
                const Candidate& c = candidates[k];
                if ((seen[c.index] >> c.from) & 1u) continue;
                occupied = 0;
                for (int i = 0; i < count; ++i) occupied |= 1u << ((c.moved >> (4 * i)) & 15u);
                std::uint32_t grown = flood(1u << c.from, flood.all & ~occupied);
                seen[c.index] = static_cast<std::uint16_t>(seen[c.index] | grown);
                if (table[c.index] == unreachedEntry) {
                    table[c.index] = reached;
                    ++filled;
                }
                // The move back: the tile now at `to` returning to `from`.
                Packed last = (Packed{static_cast<std::uint32_t>(c.to)} << lastMoveShift) |
                              (Packed{static_cast<std::uint32_t>(c.from)} << (lastMoveShift + 4)) |
                              lastMoveFlag;
                next.push_back(c.moved | (Packed{grown} << regionShift) | last);
            }
        }
        std::swap(layer, next);
        if (progress) progress(static_cast<double>(filled) / static_cast<double>(entries));
    }
}

}  // namespace

std::vector<std::uint8_t> buildPatternTable(const Pattern& pattern,
                                            const std::function<void(double)>& progress) {
    checkPattern(pattern);
    const std::size_t entries = patternEntryCount(pattern);
    if (entries > maxEntries) throw std::invalid_argument("the pattern table would be too big");
    std::vector<std::uint8_t> table(entries, unreachedEntry);
    std::size_t filled = 0;
    switch (pattern.tiles.size()) {
        case 1:
            search<1>(pattern, table, filled, progress);
            break;
        case 2:
            search<2>(pattern, table, filled, progress);
            break;
        case 3:
            search<3>(pattern, table, filled, progress);
            break;
        case 4:
            search<4>(pattern, table, filled, progress);
            break;
        case 5:
            search<5>(pattern, table, filled, progress);
            break;
        case 6:
            search<6>(pattern, table, filled, progress);
            break;
        case 7:
            search<7>(pattern, table, filled, progress);
            break;
        default:
            search<8>(pattern, table, filled, progress);
            break;
    }
    return table;
}

}  // namespace tessix::solver

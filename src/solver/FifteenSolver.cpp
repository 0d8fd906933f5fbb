#include "solver/FifteenSolver.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "solver/Moves.h"

namespace tessix::solver {

namespace {

constexpr int cells = 16;
constexpr int greatestDistance = 80;  // the farthest 4 x 4 positions are 80 moves from HOME
constexpr auto targets = emptyCellTargets<4>();

constexpr int transposeCell(int cell) {
    return (cell % 4) * 4 + cell / 4;
}
// The tile whose HOME is the reflection of tile t's HOME.
constexpr int mirrorTile(int tile) {
    return transposeCell(tile - 1) + 1;
}

using Layout = FifteenSolver::Layout;

class Search {
public:
    Search(const Layout& layout, bool reflect, const Position& position)
        : layout_(layout), reflect_(reflect) {
        for (int cell = 0; cell < cells; ++cell) {
            int tile = position.cells[static_cast<std::size_t>(cell)];
            cells_[static_cast<std::size_t>(cell)] = static_cast<std::uint8_t>(tile);
            if (tile == 0) {
                empty_ = cell;
                continue;
            }
            regular_[group(tile)][slot(tile)] = static_cast<std::uint8_t>(cell);
            int mirrored = mirrorTile(tile);
            reflected_[group(mirrored)][slot(mirrored)] =
                static_cast<std::uint8_t>(transposeCell(cell));
        }
        for (int g = 0; g < layout_.groups; ++g) {
            hRegular_[g] = lookup(g, regular_[g]);
            hReflected_[g] = lookup(g, reflected_[g]);
            sumRegular_ += hRegular_[g];
            sumReflected_ += hReflected_[g];
        }
    }

    int estimate() const { return reflect_ ? std::max(sumRegular_, sumReflected_) : sumRegular_; }

    SearchResult run() {
        // Every move takes the empty cell to a cell of the other colour of a chessboard, so the
        // length of every solution has the parity of its distance from the corner.
        const int parity = (3 - empty_ / 4 + 3 - empty_ % 4) % 2;
        bound_ = estimate();
        if ((bound_ - parity) % 2 != 0) ++bound_;
        for (;;) {
            nextBound_ = greatestDistance + 2;
            if (descend(0, 4)) break;
            bound_ = nextBound_;
            if ((bound_ - parity) % 2 != 0) ++bound_;
            if (bound_ > greatestDistance) {
                throw std::logic_error("the 4 x 4 search went past 80 moves");
            }
        }
        SearchResult result;
        for (int k = 0; k < length_; ++k)
            result.moves += moveLetter[path_[static_cast<std::size_t>(k)]];
        result.nodes = nodes_;
        return result;
    }

private:
    std::size_t group(int tile) const { return static_cast<std::size_t>(layout_.groupOf[tile]); }
    std::size_t slot(int tile) const { return static_cast<std::size_t>(layout_.slotOf[tile]); }
    int lookup(int g, const std::array<std::uint8_t, 8>& positions) const {
        return layout_.table[g][placementIndex(positions.data(), layout_.sizes[g], cells)];
    }

    bool descend(int depth, int lastMove) {
        ++nodes_;
        const int h = estimate();
        const int f = depth + h;
        if (f > bound_) {
            nextBound_ = std::min(nextBound_, f);
            return false;
        }
        if (h == 0) {
            length_ = depth;
            return true;
        }
        const int from = empty_;
        const int barred = lastMove < 4 ? inverseMove[static_cast<std::size_t>(lastMove)] : -1;
        for (int move = 0; move < 4; ++move) {
            const int to = targets[static_cast<std::size_t>(from)][static_cast<std::size_t>(move)];
            if (to < 0 || move == barred) continue;
            const int tile = cells_[static_cast<std::size_t>(to)];
            cells_[static_cast<std::size_t>(from)] = static_cast<std::uint8_t>(tile);
            cells_[static_cast<std::size_t>(to)] = 0;
            empty_ = to;

            const std::size_t g = group(tile);
            const int oldRegular = hRegular_[g];
            regular_[g][slot(tile)] = static_cast<std::uint8_t>(from);
            hRegular_[g] = lookup(static_cast<int>(g), regular_[g]);
            sumRegular_ += hRegular_[g] - oldRegular;

            const int mirrored = mirrorTile(tile);
            const std::size_t gm = group(mirrored);
            const int oldReflected = hReflected_[gm];
            if (reflect_) {
                reflected_[gm][slot(mirrored)] = static_cast<std::uint8_t>(transposeCell(from));
                hReflected_[gm] = lookup(static_cast<int>(gm), reflected_[gm]);
                sumReflected_ += hReflected_[gm] - oldReflected;
            }

            path_[static_cast<std::size_t>(depth)] = static_cast<std::uint8_t>(move);
            if (descend(depth + 1, move)) return true;

            if (reflect_) {
                reflected_[gm][slot(mirrored)] = static_cast<std::uint8_t>(transposeCell(to));
                sumReflected_ += oldReflected - hReflected_[gm];
                hReflected_[gm] = oldReflected;
            }
            regular_[g][slot(tile)] = static_cast<std::uint8_t>(to);
            sumRegular_ += oldRegular - hRegular_[g];
            hRegular_[g] = oldRegular;
            cells_[static_cast<std::size_t>(to)] = static_cast<std::uint8_t>(tile);
            cells_[static_cast<std::size_t>(from)] = 0;
            empty_ = from;
        }
        return false;
    }

    const Layout& layout_;
    const bool reflect_;
    std::array<std::uint8_t, cells> cells_{};
    int empty_ = 0;
    std::array<std::array<std::uint8_t, 8>, 4> regular_{};
    std::array<std::array<std::uint8_t, 8>, 4> reflected_{};
    std::array<int, 4> hRegular_{};
    std::array<int, 4> hReflected_{};
    int sumRegular_ = 0;
    int sumReflected_ = 0;
    int bound_ = 0;
    int nextBound_ = 0;
    int length_ = 0;
    std::uint64_t nodes_ = 0;
    std::array<std::uint8_t, greatestDistance + 1> path_{};
};

void checkFifteen(const Position& position) {
    if (position.size != 4 || !checkPosition(position).solvable()) {
        throw std::invalid_argument("not a solvable 4 x 4 position");
    }
}

}  // namespace

std::vector<Pattern> standardPartition() {
    return {{4, {1, 5, 6, 9, 10, 13}}, {4, {7, 8, 11, 12, 14, 15}}, {4, {2, 3, 4}}};
}

FifteenTables::FifteenTables(std::vector<Pattern> partition,
                             std::vector<std::vector<std::uint8_t>> tables)
    : partition_(std::move(partition)), tables_(std::move(tables)) {
    if (partition_.size() != tables_.size() || partition_.empty() || partition_.size() > 4) {
        throw std::invalid_argument("one table for each of up to four groups");
    }
    std::uint32_t covered = 0;
    for (std::size_t g = 0; g < partition_.size(); ++g) {
        const Pattern& pattern = partition_[g];
        if (pattern.boardSize != 4 || tables_[g].size() != patternEntryCount(pattern)) {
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
    std::vector<std::vector<std::uint8_t>> tables;
    bool anyBuilt = false;
    const int count = static_cast<int>(partition.size());
    for (int g = 0; g < count; ++g) {
        tables.push_back(obtainTable(folder, partition[static_cast<std::size_t>(g)], g + 1, count,
                                     observer, anyBuilt));
    }
    if (anyBuilt) observer.built();
    return FifteenTables(partition, std::move(tables));
}

std::size_t FifteenTables::totalEntries() const {
    std::size_t total = 0;
    for (const auto& table : tables_) total += table.size();
    return total;
}

FifteenSolver::FifteenSolver(const FifteenTables& tables, bool useReflection)
    : useReflection_(useReflection) {
    layout_.groups = static_cast<int>(tables.partition().size());
    for (int g = 0; g < layout_.groups; ++g) {
        const Pattern& pattern = tables.partition()[static_cast<std::size_t>(g)];
        layout_.sizes[g] = static_cast<int>(pattern.tiles.size());
        layout_.table[g] = tables.tables()[static_cast<std::size_t>(g)].data();
        for (int k = 0; k < layout_.sizes[g]; ++k) {
            int tile = pattern.tiles[static_cast<std::size_t>(k)];
            layout_.tiles[g][k] = tile;
            layout_.groupOf[tile] = g;
            layout_.slotOf[tile] = k;
        }
    }
}

int FifteenSolver::estimate(const Position& position) const {
    checkFifteen(position);
    return Search(layout_, useReflection_, position).estimate();
}

SearchResult FifteenSolver::solve(const Position& position) const {
    checkFifteen(position);
    return Search(layout_, useReflection_, position).run();
}

}  // namespace tessix::solver

#include "solver/FifteenSolver.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <limits>
#include <mutex>
#include <optional>
#include <stdexcept>

#include "solver/Moves.h"
#include "solver/Threads.h"

namespace tessix::solver {

namespace {

constexpr int cells = 16;
constexpr int greatestDistance = 80;  // the farthest 4 x 4 positions are 80 moves from HOME
constexpr auto targets = emptyCellTargets<4>();
constexpr int noMove = 4;

constexpr int transposeCell(int cell) {
    return (cell % 4) * 4 + cell / 4;
}
// The tile whose HOME is the reflection of tile t's HOME.
constexpr int mirrorTile(int tile) {
    return transposeCell(tile - 1) + 1;
}

using Layout = FifteenSolver::Layout;

// A position as the search holds it: the board, and the placement and table entry of every group
// for the position and for its reflection, kept up to date move by move.
struct Node {
    std::array<std::uint8_t, cells> board{};
    int empty = 0;
    std::array<std::array<std::uint8_t, 8>, 4> regular{};
    std::array<std::array<std::uint8_t, 8>, 4> reflected{};
    std::array<int, 4> mdRegular{};  // each group's Manhattan distance
    std::array<int, 4> mdReflected{};
    std::array<int, 4> hRegular{};
    std::array<int, 4> hReflected{};
    int sumRegular = 0;
    int sumReflected = 0;
};

// What a move changed, so that it can be taken back.
struct Undo {
    int from, to, tile;
    std::size_t group, mirroredGroup;
    int oldRegular, oldReflected;
    int manhattanChange;
};

// By tile and cell; a tile's reflection in its reflected cell is as far from HOME.
constexpr auto manhattan = [] {
    std::array<std::array<std::int8_t, cells>, cells> table{};
    for (int tile = 1; tile < cells; ++tile) {
        for (int cell = 0; cell < cells; ++cell) {
            table[static_cast<std::size_t>(tile)][static_cast<std::size_t>(cell)] =
                static_cast<std::int8_t>(fourManhattan(tile, cell));
        }
    }
    return table;
}();

int distanceOf(int tile, int cell) {
    return manhattan[static_cast<std::size_t>(tile)][static_cast<std::size_t>(cell)];
}

class Rules {
public:
    Rules(const Layout& layout, bool reflect) : layout_(layout), reflect_(reflect) {}

    Node start(const Position& position) const {
        Node node;
        for (int cell = 0; cell < cells; ++cell) {
            int tile = position.cells[static_cast<std::size_t>(cell)];
            node.board[static_cast<std::size_t>(cell)] = static_cast<std::uint8_t>(tile);
            if (tile == 0) {
                node.empty = cell;
                continue;
            }
            node.regular[group(tile)][slot(tile)] = static_cast<std::uint8_t>(cell);
            node.mdRegular[group(tile)] += distanceOf(tile, cell);
            int mirrored = mirrorTile(tile);
            node.reflected[group(mirrored)][slot(mirrored)] =
                static_cast<std::uint8_t>(transposeCell(cell));
            node.mdReflected[group(mirrored)] += distanceOf(tile, cell);
        }
        for (int g = 0; g < layout_.groups; ++g) {
            const auto k = static_cast<std::size_t>(g);
            node.hRegular[k] = lookup(g, node.regular[k], node.mdRegular[k]);
            node.hReflected[k] = lookup(g, node.reflected[k], node.mdReflected[k]);
            node.sumRegular += node.hRegular[static_cast<std::size_t>(g)];
            node.sumReflected += node.hReflected[static_cast<std::size_t>(g)];
        }
        return node;
    }

    int estimate(const Node& node) const {
        return reflect_ ? std::max(node.sumRegular, node.sumReflected) : node.sumRegular;
    }

    // Where move k takes the empty cell, or -1 when it would leave the board.
    static int target(const Node& node, int move) {
        return targets[static_cast<std::size_t>(node.empty)][static_cast<std::size_t>(move)];
    }

    Undo play(Node& node, int to) const {
        const int from = node.empty;
        const int tile = node.board[static_cast<std::size_t>(to)];
        node.board[static_cast<std::size_t>(from)] = static_cast<std::uint8_t>(tile);
        node.board[static_cast<std::size_t>(to)] = 0;
        node.empty = to;

        Undo undo{from,
                  to,
                  tile,
                  group(tile),
                  group(mirrorTile(tile)),
                  0,
                  0,
                  distanceOf(tile, from) - distanceOf(tile, to)};
        undo.oldRegular = node.hRegular[undo.group];
        node.regular[undo.group][slot(tile)] = static_cast<std::uint8_t>(from);
        node.mdRegular[undo.group] += undo.manhattanChange;
        node.hRegular[undo.group] = lookup(static_cast<int>(undo.group), node.regular[undo.group],
                                           node.mdRegular[undo.group]);
        node.sumRegular += node.hRegular[undo.group] - undo.oldRegular;
        if (reflect_) {
            const std::size_t gm = undo.mirroredGroup;
            undo.oldReflected = node.hReflected[gm];
            node.reflected[gm][slot(mirrorTile(tile))] =
                static_cast<std::uint8_t>(transposeCell(from));
            node.mdReflected[gm] += undo.manhattanChange;
            node.hReflected[gm] =
                lookup(static_cast<int>(gm), node.reflected[gm], node.mdReflected[gm]);
            node.sumReflected += node.hReflected[gm] - undo.oldReflected;
        }
        return undo;
    }

    void takeBack(Node& node, const Undo& undo) const {
        if (reflect_) {
            const std::size_t gm = undo.mirroredGroup;
            node.reflected[gm][slot(mirrorTile(undo.tile))] =
                static_cast<std::uint8_t>(transposeCell(undo.to));
            node.mdReflected[gm] -= undo.manhattanChange;
            node.sumReflected += undo.oldReflected - node.hReflected[gm];
            node.hReflected[gm] = undo.oldReflected;
        }
        node.regular[undo.group][slot(undo.tile)] = static_cast<std::uint8_t>(undo.to);
        node.mdRegular[undo.group] -= undo.manhattanChange;
        node.sumRegular += undo.oldRegular - node.hRegular[undo.group];
        node.hRegular[undo.group] = undo.oldRegular;
        node.board[static_cast<std::size_t>(undo.to)] = static_cast<std::uint8_t>(undo.tile);
        node.board[static_cast<std::size_t>(undo.from)] = 0;
        node.empty = undo.from;
    }

private:
    std::size_t group(int tile) const { return static_cast<std::size_t>(layout_.groupOf[tile]); }
    std::size_t slot(int tile) const { return static_cast<std::size_t>(layout_.slotOf[tile]); }
    int lookup(int g, const std::array<std::uint8_t, 8>& positions, int groupManhattan) const {
        return layout_.table[g]->entry(placementIndex(positions.data(), layout_.sizes[g], cells),
                                       groupManhattan);
    }

    const Layout& layout_;
    const bool reflect_;
};

using Path = std::array<std::uint8_t, greatestDistance + 1>;

// A depth-first search under one bound from one node: the part of an iteration one thread takes.
class Descent {
public:
    Descent(const Rules& rules, int bound) : rules_(rules), bound_(bound) {}

    // Gives up once `stop` says that work no longer counts.
    template <class Stop>
    bool run(Node node, int depth, int lastMove, const Stop& stop) {
        node_ = node;
        firstDepth_ = depth;
        return descend(depth, lastMove, stop);
    }

    int nextBound() const { return nextBound_; }
    std::uint64_t nodes() const { return nodes_; }
    // The moves from the start node to HOME after a run that succeeded.
    std::string moves() const {
        std::string letters;
        for (int k = firstDepth_; k < length_; ++k)
            letters += moveLetter[path_[static_cast<std::size_t>(k)]];
        return letters;
    }

private:
    template <class Stop>
    bool descend(int depth, int lastMove, const Stop& stop) {
        ++nodes_;
        const int h = rules_.estimate(node_);
        const int f = depth + h;
        if (f > bound_) {
            nextBound_ = std::min(nextBound_, f);
            return false;
        }
        if (h == 0) {
            length_ = depth;
            return true;
        }
        if ((nodes_ & 1023u) == 0 && stop()) return false;
        const int barred = lastMove < noMove ? inverseMove[static_cast<std::size_t>(lastMove)] : -1;
        for (int move = 0; move < 4; ++move) {
            const int to = Rules::target(node_, move);
            if (to < 0 || move == barred) continue;
            const Undo undo = rules_.play(node_, to);
            path_[static_cast<std::size_t>(depth)] = static_cast<std::uint8_t>(move);
            const bool found = descend(depth + 1, move, stop);
            rules_.takeBack(node_, undo);
            if (found) return true;
        }
        return false;
    }

    const Rules& rules_;
    const int bound_;
    Node node_;
    int firstDepth_ = 0;
    int nextBound_ = std::numeric_limits<int>::max();
    int length_ = 0;
    std::uint64_t nodes_ = 0;
    Path path_{};
};

// A node where an iteration's work is split: the moves that lead there from the position.
struct Branch {
    Node node;
    std::string moves;
    int lastMove = noMove;
};

// The nodes within the bound at the first depth where there are at least `wanted`, in the
// order a depth-first search meets them, so that the first of them to hold a solution holds the
// one that search would find. HOME, should it come up, stays a branch of its own. Empty when the
// bound leaves none. `nodes` counts the nodes looked at on the way, the branches not included.
std::vector<Branch> branches(const Rules& rules, const Node& start, int bound, std::size_t wanted,
                             int& nextBound, std::uint64_t& nodes) {
    std::vector<Branch> layer = {{start, "", noMove}};
    for (int depth = 0; layer.size() < wanted && depth < 12; ++depth) {
        std::vector<Branch> next;
        for (Branch& branch : layer) {
            if (rules.estimate(branch.node) == 0) {
                next.push_back(std::move(branch));
                continue;
            }
            ++nodes;
            const int barred = branch.lastMove < noMove
                                   ? inverseMove[static_cast<std::size_t>(branch.lastMove)]
                                   : -1;
            for (int move = 0; move < 4; ++move) {
                const int to = Rules::target(branch.node, move);
                if (to < 0 || move == barred) continue;
                Branch child = branch;
                rules.play(child.node, to);
                const int f = depth + 1 + rules.estimate(child.node);
                if (f > bound) {
                    ++nodes;
                    nextBound = std::min(nextBound, f);
                    continue;
                }
                child.moves += moveLetter[move];
                child.lastMove = move;
                next.push_back(std::move(child));
            }
        }
        layer = std::move(next);
    }
    return layer;
}

constexpr std::size_t noBranch = std::numeric_limits<std::size_t>::max();

// One iteration shared among threads: each takes the next branch; a solution in a branch makes
// every later branch pointless, and the earliest branch with one gives the answer.
struct SharedIteration {
    SharedIteration(const Rules& searchRules, const std::vector<Branch>& branches, int limit)
        : rules(searchRules), work(branches), bound(limit) {}

    const Rules& rules;
    const std::vector<Branch>& work;
    int bound;
    std::atomic<std::size_t> next{0};
    std::atomic<std::size_t> solvedAt{noBranch};
    std::mutex mutex;
    std::string solution;
    int nextBound = std::numeric_limits<int>::max();
    std::uint64_t nodes = 0;

    void worker() {
        int bestNext = std::numeric_limits<int>::max();
        std::uint64_t counted = 0;
        for (;;) {
            const std::size_t index = next.fetch_add(1);
            if (index >= work.size() || index > solvedAt.load()) break;
            Descent descent(rules, bound);
            const Branch& branch = work[index];
            const bool found =
                descent.run(branch.node, static_cast<int>(branch.moves.size()), branch.lastMove,
                            [&] { return solvedAt.load(std::memory_order_relaxed) < index; });
            bestNext = std::min(bestNext, descent.nextBound());
            counted += descent.nodes();
            if (found) {
                std::lock_guard lock(mutex);
                if (index < solvedAt.load()) {
                    solvedAt.store(index);
                    solution = branch.moves + descent.moves();
                }
            }
        }
        std::lock_guard lock(mutex);
        nextBound = std::min(nextBound, bestNext);
        nodes += counted;
    }
};

void checkFifteen(const Position& position) {
    if (position.size != 4 || !checkPosition(position).solvable()) {
        throw std::invalid_argument("not a solvable 4 x 4 position");
    }
}

// Below this many nodes in the iteration before, the next is not worth starting threads for.
constexpr std::uint64_t sharedIterationNodes = 20000;

}  // namespace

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

FifteenSolver::FifteenSolver(const FifteenTables& tables, bool useReflection, int threads)
    : useReflection_(useReflection),
      threads_(threads > 0 ? threads : static_cast<int>(machineThreads())) {
    layout_.groups = static_cast<int>(tables.partition().size());
    for (int g = 0; g < layout_.groups; ++g) {
        const Pattern& pattern = tables.partition()[static_cast<std::size_t>(g)];
        layout_.sizes[g] = static_cast<int>(pattern.tiles.size());
        layout_.table[g] = &tables.tables()[static_cast<std::size_t>(g)];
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
    Rules rules(layout_, useReflection_);
    return rules.estimate(rules.start(position));
}

SearchResult FifteenSolver::solve(const Position& position) const {
    checkFifteen(position);
    const Rules rules(layout_, useReflection_);
    const Node start = rules.start(position);
    // Every move takes the empty cell to a cell of the other colour of a chessboard, so the
    // length of every solution has the parity of its distance from the corner.
    const int parity = (3 - start.empty / 4 + 3 - start.empty % 4) % 2;
    auto withParity = [parity](int bound) { return (bound - parity) % 2 != 0 ? bound + 1 : bound; };

    SearchResult result;
    std::uint64_t lastIteration = 0;
    for (int bound = withParity(rules.estimate(start));;) {
        if (bound > greatestDistance) {
            throw std::logic_error("the 4 x 4 search went past 80 moves");
        }
        int nextBound = std::numeric_limits<int>::max();
        std::uint64_t nodes = 0;
        bool found = false;
        if (threads_ > 1 && lastIteration >= sharedIterationNodes) {
            const std::vector<Branch> work = branches(
                rules, start, bound, 256 * static_cast<std::size_t>(threads_), nextBound, nodes);
            SharedIteration shared(rules, work, bound);
            runTogether(static_cast<unsigned>(threads_), [&shared](unsigned) { shared.worker(); });
            ++result.sharedIterations;
            nodes += shared.nodes;
            nextBound = std::min(nextBound, shared.nextBound);
            found = shared.solvedAt.load() != noBranch;
            if (found) result.moves = shared.solution;
        } else {
            Descent descent(rules, bound);
            found = descent.run(start, 0, noMove, [] { return false; });
            nodes = descent.nodes();
            nextBound = descent.nextBound();
            if (found) result.moves = descent.moves();
        }
        result.nodes += nodes;
        lastIteration = nodes;
        if (found) return result;
        bound = withParity(nextBound);
    }
}

}  // namespace tessix::solver

#include "solver/FiveSolver.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <limits>
#include <stdexcept>

#include "solver/Moves.h"
#include "solver/PackedTable.h"
#include "solver/Threads.h"

namespace tessix::solver {

namespace {

constexpr int n = 5;
constexpr int cells = n * n;
constexpr auto targets = emptyCellTargets<n>();
constexpr int noMove = 4;
// Longer than any solution the searches are asked to beat.
constexpr int longestPath = 400;
// The least by which a weighted bound grows from one iteration to the next, in hundredths of a
// move: the weighted estimates take values far closer together than the moves do, and bounds
// that grow by less than a move would search each iteration again almost whole.
constexpr long minimumStep = 100;
// The most moves between a solution and the bound for which its optimality is worth trying to
// prove: the unweighted search grows about tenfold with every two moves of the gap.
constexpr int proofGap = 12;

constexpr int transposeCell(int cell) {
    return (cell % n) * n + cell / n;
}
constexpr int mirrorTile(int tile) {
    return transposeCell(tile - 1) + 1;
}

using Layout = FiveSolver::Layout;

// The position and its reflection in the main diagonal, each with every group's placement,
// Manhattan distance and table entry, kept up to date move by move.
struct Node {
    std::array<std::uint8_t, cells> board{};
    int empty = 0;
    std::array<std::array<std::uint8_t, 8>, 6> regular{}, reflected{};
    std::array<int, 6> mdRegular{}, mdReflected{}, hRegular{}, hReflected{};
    int sumRegular = 0, sumReflected = 0;
};

struct Undo {
    int from, to, tile;
    int oldRegular, oldReflected;
    int manhattanChange;
};

class Rules {
public:
    explicit Rules(const Layout& layout) : layout_(layout) {}

    Node start(const Position& position) const {
        Node node;
        for (int cell = 0; cell < cells; ++cell) {
            const int tile = position.cells[static_cast<std::size_t>(cell)];
            node.board[static_cast<std::size_t>(cell)] = static_cast<std::uint8_t>(tile);
            if (tile == 0) {
                node.empty = cell;
                continue;
            }
            const int mirrored = mirrorTile(tile);
            node.regular[group(tile)][slot(tile)] = static_cast<std::uint8_t>(cell);
            node.mdRegular[group(tile)] += boardManhattan(n, tile, cell);
            node.reflected[group(mirrored)][slot(mirrored)] =
                static_cast<std::uint8_t>(transposeCell(cell));
            node.mdReflected[group(mirrored)] += boardManhattan(n, tile, cell);
        }
        for (int g = 0; g < layout_.groups; ++g) {
            const auto k = static_cast<std::size_t>(g);
            node.hRegular[k] = lookup(g, node.regular[k], node.mdRegular[k]);
            node.hReflected[k] = lookup(g, node.reflected[k], node.mdReflected[k]);
            node.sumRegular += node.hRegular[k];
            node.sumReflected += node.hReflected[k];
        }
        return node;
    }

    static int estimate(const Node& node) { return std::max(node.sumRegular, node.sumReflected); }

    Undo play(Node& node, int to) const {
        const int from = node.empty;
        const int tile = node.board[static_cast<std::size_t>(to)];
        node.board[static_cast<std::size_t>(from)] = static_cast<std::uint8_t>(tile);
        node.board[static_cast<std::size_t>(to)] = 0;
        node.empty = to;
        Undo undo{from, to, tile,
                  0,    0,  boardManhattan(n, tile, from) - boardManhattan(n, tile, to)};
        const std::size_t g = group(tile);
        undo.oldRegular = node.hRegular[g];
        node.regular[g][slot(tile)] = static_cast<std::uint8_t>(from);
        node.mdRegular[g] += undo.manhattanChange;
        node.hRegular[g] = lookup(static_cast<int>(g), node.regular[g], node.mdRegular[g]);
        node.sumRegular += node.hRegular[g] - undo.oldRegular;
        const int mirrored = mirrorTile(tile);
        const std::size_t gm = group(mirrored);
        undo.oldReflected = node.hReflected[gm];
        node.reflected[gm][slot(mirrored)] = static_cast<std::uint8_t>(transposeCell(from));
        node.mdReflected[gm] += undo.manhattanChange;
        node.hReflected[gm] =
            lookup(static_cast<int>(gm), node.reflected[gm], node.mdReflected[gm]);
        node.sumReflected += node.hReflected[gm] - undo.oldReflected;
        return undo;
    }

    void takeBack(Node& node, const Undo& undo) const {
        const int mirrored = mirrorTile(undo.tile);
        const std::size_t gm = group(mirrored);
        node.reflected[gm][slot(mirrored)] = static_cast<std::uint8_t>(transposeCell(undo.to));
        node.mdReflected[gm] -= undo.manhattanChange;
        node.sumReflected += undo.oldReflected - node.hReflected[gm];
        node.hReflected[gm] = undo.oldReflected;
        const std::size_t g = group(undo.tile);
        node.regular[g][slot(undo.tile)] = static_cast<std::uint8_t>(undo.to);
        node.mdRegular[g] -= undo.manhattanChange;
        node.sumRegular += undo.oldRegular - node.hRegular[g];
        node.hRegular[g] = undo.oldRegular;
        node.board[static_cast<std::size_t>(undo.to)] = static_cast<std::uint8_t>(undo.tile);
        node.board[static_cast<std::size_t>(undo.from)] = 0;
        node.empty = undo.from;
    }

private:
    std::size_t group(int tile) const { return static_cast<std::size_t>(layout_.groupOf[tile]); }
    std::size_t slot(int tile) const { return static_cast<std::size_t>(layout_.slotOf[tile]); }
    int lookup(int g, const std::array<std::uint8_t, 8>& positions, int manhattan) const {
        return layout_.table[g]->entry(placementIndex(positions.data(), layout_.sizes[g], cells),
                                       manhattan);
    }

    const Layout& layout_;
};

// One depth-first pass under a bound on weight * estimate + 100 * depth (both in hundredths),
// never deeper than `shorterThan` - 1 moves, nor where even the unweighted estimate says a
// solution through the node cannot be shorter than that.
class Pass {
public:
    Pass(const Rules& rules, int weight, long bound, int shorterThan, std::uint64_t budget)
        : rules_(rules),
          weight_(weight),
          bound_(bound),
          shorterThan_(shorterThan),
          budget_(budget) {}

    bool run(Node node) {
        node_ = node;
        return descend(0, noMove);
    }
    long nextBound() const { return nextBound_; }
    std::uint64_t nodes() const { return nodes_; }
    bool exhausted() const { return nodes_ >= budget_; }
    std::string moves() const {
        std::string letters;
        for (int k = 0; k < length_; ++k) letters += moveLetter[path_[static_cast<std::size_t>(k)]];
        return letters;
    }

private:
    bool descend(int depth, int lastMove) {
        if (++nodes_ >= budget_) return false;
        const int h = Rules::estimate(node_);
        if (h == 0) {
            length_ = depth;
            return true;
        }
        if (depth + h >= shorterThan_) return false;
        const long f = 100L * depth + static_cast<long>(weight_) * h;
        if (f > bound_) {
            nextBound_ = std::min(nextBound_, f);
            return false;
        }
        // The children in the order of their estimates, the most promising first.
        std::array<std::pair<int, int>, 4> order{};
        int count = 0;
        const int barred = lastMove < noMove ? inverseMove[static_cast<std::size_t>(lastMove)] : -1;
        for (int move = 0; move < 4; ++move) {
            const int to =
                targets[static_cast<std::size_t>(node_.empty)][static_cast<std::size_t>(move)];
            if (to < 0 || move == barred) continue;
            const Undo undo = rules_.play(node_, to);
            order[static_cast<std::size_t>(count++)] = {Rules::estimate(node_), move};
            rules_.takeBack(node_, undo);
        }
        for (int k = 1; k < count; ++k) {  // at most four: an insertion sort
            for (int j = k; j > 0 && order[static_cast<std::size_t>(j)] <
                                         order[static_cast<std::size_t>(j - 1)];
                 --j) {
                std::swap(order[static_cast<std::size_t>(j)],
                          order[static_cast<std::size_t>(j - 1)]);
            }
        }
        for (int k = 0; k < count; ++k) {
            const int move = order[static_cast<std::size_t>(k)].second;
            const int to =
                targets[static_cast<std::size_t>(node_.empty)][static_cast<std::size_t>(move)];
            const Undo undo = rules_.play(node_, to);
            path_[static_cast<std::size_t>(depth)] = static_cast<std::uint8_t>(move);
            const bool found = descend(depth + 1, move);
            rules_.takeBack(node_, undo);
            if (found) return true;
            if (nodes_ >= budget_) return false;
        }
        return false;
    }

    const Rules& rules_;
    const int weight_;
    const long bound_;
    const int shorterThan_;
    const std::uint64_t budget_;
    Node node_;
    long nextBound_ = std::numeric_limits<long>::max();
    int length_ = 0;
    std::uint64_t nodes_ = 0;
    std::array<std::uint8_t, longestPath + 1> path_{};
};

void checkFive(const Position& position) {
    if (position.size != n || !checkPosition(position).solvable()) {
        throw std::invalid_argument("not a solvable 5 x 5 position");
    }
}

}  // namespace

FiveSolver::FiveSolver(const FifteenTables& tables, std::vector<std::vector<int>> schedules,
                       std::uint64_t nodeBudget, int threads)
    : schedules_(std::move(schedules)),
      nodeBudget_(nodeBudget),
      threads_(threads > 0 ? threads : static_cast<int>(machineThreads())) {
    layout_.groups = static_cast<int>(tables.partition().size());
    if (tables.partition()[0].boardSize != n) {
        throw std::invalid_argument("the 5 x 5 search takes 5 x 5 tables");
    }
    for (int g = 0; g < layout_.groups; ++g) {
        const Pattern& pattern = tables.partition()[static_cast<std::size_t>(g)];
        layout_.sizes[g] = static_cast<int>(pattern.tiles.size());
        layout_.table[g] = &tables.tables()[static_cast<std::size_t>(g)];
        for (int k = 0; k < layout_.sizes[g]; ++k) {
            const int tile = pattern.tiles[static_cast<std::size_t>(k)];
            layout_.groupOf[tile] = g;
            layout_.slotOf[tile] = k;
        }
    }
}

int FiveSolver::estimate(const Position& position) const {
    checkFive(position);
    return Rules::estimate(Rules(layout_).start(position));
}

namespace {

// One schedule of weighted searches, each looking for a solution shorter than the best so far.
FiveSearch runSchedule(const Rules& rules, const Node& start, const std::vector<int>& weights,
                       const std::string& known, std::uint64_t budget) {
    FiveSearch result;
    result.lowerBound = Rules::estimate(start);
    result.moves = known;
    int shortest = known.empty() ? longestPath : static_cast<int>(known.size());
    for (int weight : weights) {
        long bound = static_cast<long>(weight) * result.lowerBound;
        for (;;) {
            if (result.nodes >= budget) return result;
            Pass pass(rules, weight, bound, shortest, budget - result.nodes);
            const bool found = pass.run(start);
            result.nodes += pass.nodes();
            if (found) {
                result.moves = pass.moves();
                shortest = static_cast<int>(result.moves.size());
                break;
            }
            if (pass.exhausted()) return result;
            // Nothing under any bound: no solution shorter than the one known.
            if (pass.nextBound() == std::numeric_limits<long>::max()) {
                if (weight == 100) result.optimal = true;
                break;
            }
            bound = std::max(pass.nextBound(), bound + minimumStep);
        }
        if (weight == 100 && !result.moves.empty()) result.optimal = true;
    }
    return result;
}

}  // namespace

FiveSearch FiveSolver::solve(const Position& position, const std::string& known) const {
    checkFive(position);
    const Rules rules(layout_);
    const Node start = rules.start(position);
    if (Rules::estimate(start) == 0) return {"", 0, true, 0};
    // The schedules side by side, each with its own budget; the shortest answer of the first
    // schedule to find it wins, whichever thread ran it, so that the answer is the same on any
    // machine.
    std::vector<FiveSearch> found(schedules_.size());
    std::atomic<std::size_t> next{0};
    const auto threads = static_cast<unsigned>(
        std::min<std::size_t>(static_cast<std::size_t>(threads_), schedules_.size()));
    runTogether(std::max(1u, threads), [&](unsigned) {
        for (std::size_t k = next++; k < schedules_.size(); k = next++) {
            found[k] = runSchedule(rules, start, schedules_[k], known, nodeBudget_);
        }
    });
    FiveSearch best = found.empty() ? runSchedule(rules, start, {}, known, 0) : found[0];
    best.nodes = 0;
    for (const FiveSearch& one : found) {
        if (one.moves.size() < best.moves.size() ||
            (one.optimal && !best.optimal && one.moves.size() == best.moves.size())) {
            best.moves = one.moves;
            best.optimal = one.optimal;
        }
        best.nodes += one.nodes;
    }
    // Close to the bound, an unweighted search may prove that nothing shorter exists, within a
    // quarter of a schedule's budget.
    if (!best.optimal && !best.moves.empty() &&
        static_cast<int>(best.moves.size()) - best.lowerBound <= proofGap) {
        const FiveSearch proof = runSchedule(rules, start, {100}, best.moves, nodeBudget_ / 4);
        best.nodes += proof.nodes;
        best.optimal = proof.optimal;
        best.moves = proof.moves;
    }
    return best;
}

}  // namespace tessix::solver

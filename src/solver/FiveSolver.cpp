#include "solver/FiveSolver.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <limits>
#include <stdexcept>

#include "solver/FifteenNode.h"
#include "solver/Moves.h"
#include "solver/PackedTable.h"
#include "solver/Threads.h"

namespace tessix::solver {

namespace {

constexpr int n = 5;
// Longer than any solution the searches are asked to beat.
constexpr int longestPath = 400;
// The least by which a weighted bound grows from one iteration to the next, in hundredths of a
// move: the weighted estimates take values far closer together than the moves do, and bounds
// that grow by less than a move would search each iteration again almost whole.
constexpr long minimumStep = 100;
// The most moves between a solution and the bound for which its optimality is worth trying to
// prove: the unweighted search grows about tenfold with every two moves of the gap.
constexpr int proofGap = 12;

using Rules = patterns::Rules<n, 6>;
using Node = Rules::Node;
using patterns::noMove;
using patterns::Undo;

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

    bool run(const Node& node) {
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
        const int h = rules_.estimate(node_);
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
            const int to = Rules::target(node_, move);
            if (to < 0 || move == barred) continue;
            const Undo undo = rules_.play(node_, to);
            order[static_cast<std::size_t>(count++)] = {rules_.estimate(node_), move};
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
            const int to = Rules::target(node_, move);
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
    : layout_(tables),
      schedules_(std::move(schedules)),
      nodeBudget_(nodeBudget),
      threads_(threads > 0 ? threads : static_cast<int>(machineThreads())) {}

int FiveSolver::estimate(const Position& position) const {
    checkFive(position);
    const Rules rules(layout_, true);
    return rules.estimate(rules.start(position));
}

namespace {

// One schedule of weighted searches, each looking for a solution shorter than the best so far.
FiveSearch runSchedule(const Rules& rules, const Node& start, const std::vector<int>& weights,
                       const std::string& known, std::uint64_t budget) {
    FiveSearch result;
    result.lowerBound = rules.estimate(start);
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
    const Rules rules(layout_, true);
    const Node start = rules.start(position);
    if (rules.estimate(start) == 0) return {"", 0, true, 0};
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

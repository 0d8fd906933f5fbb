#include "solver/FifteenSolver.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <limits>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "solver/FifteenNode.h"
#include "solver/Moves.h"
#include "solver/Threads.h"

namespace tessix::solver {

namespace {

using namespace fifteen;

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

FifteenSolver::FifteenSolver(const FifteenTables& tables, bool useReflection, int threads)
    : layout_(tables),
      useReflection_(useReflection),
      threads_(threads > 0 ? threads : static_cast<int>(machineThreads())) {}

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

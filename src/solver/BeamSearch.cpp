#include "solver/BeamSearch.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>
#include <stdexcept>
#include <vector>

#include "solver/BeamBoard.h"
#include "solver/Moves.h"
#include "solver/RecentPositions.h"
#include "solver/Threads.h"

namespace tessix::solver {

namespace {

using beam::Board;
using beam::Node;

// Above any estimate of a 6 x 6 board: 35 tiles at most 10 apart, two moves for each of at most
// 5 tiles in conflict in each of the 12 lines.
constexpr int estimateLimit = 512;
// Parents a thread takes at a time.
constexpr std::size_t chunkSize = 2048;

// A move of a position of the current depth, as the selection sees it.
struct Child {
    std::uint64_t hash = 0;
    std::uint32_t parent = 0;
    std::uint16_t estimate = 0;
    std::uint8_t move = 0;
};

bool operator<(const Child& a, const Child& b) {
    if (a.hash != b.hash) return a.hash < b.hash;
    if (a.parent != b.parent) return a.parent < b.parent;
    return a.move < b.move;
}

// The children of a depth are placed in runs by estimate (counted from the least a child can
// have, one less than the least of the parents', the last run taking all higher ones) and by the
// top bits of their keys, so that sorting them is shared among many threads however the
// estimates fall.
constexpr int estimateRuns = 64;
constexpr int keyBits = 4;
constexpr int runCount = estimateRuns << keyBits;
constexpr std::size_t noGoal = SIZE_MAX;
// The depths over which a position kept is remembered, beyond the shortest ways round of the
// board (twelve moves round a square of four cells).
constexpr int recentDepths = 64;

// Runs body(chunk) for every chunk, shared among the threads.
template <typename Body>
void eachChunk(unsigned threads, std::size_t chunks, const Body& body) {
    std::atomic<std::size_t> next{0};
    const auto wanted = static_cast<unsigned>(std::min<std::size_t>(threads, chunks));
    runTogether(std::max(1u, wanted), [&](unsigned) {
        for (std::size_t chunk = next++; chunk < chunks; chunk = next++) body(chunk);
    });
}

std::size_t chunksOf(std::size_t items) {
    return (items + chunkSize - 1) / chunkSize;
}

class Beam {
public:
    Beam(const Board& board, std::size_t width, unsigned threads)
        : board_(board), width_(width), threads_(threads), recent_(width, recentDepths) {}

    BeamResult run(const Node& start, int maxDepth) {
        BeamResult result;
        level_.assign(1, start);
        recent_.add(start.hash);
        for (int moves = 1; moves <= maxDepth; ++moves) {
            const std::size_t goal = expand(result.nodes);
            if (goal != noGoal) {
                result.moves = pathTo(static_cast<std::uint32_t>(goal));
                return result;
            }
            select();
            playChosen();
            // Every way on leads to a position kept lately: a beam this narrow is stuck.
            if (level_.empty()) break;
        }
        return result;
    }

private:
    int runOf(const Child& child) const {
        const int above = std::clamp(child.estimate - base_, 0, estimateRuns - 1);
        return (above << keyBits) | static_cast<int>(child.hash >> (64 - keyBits));
    }

    // Every move of every position of the depth; the slot of the first that brings the board
    // HOME, if any, so that the answer is the same whatever the threads.
    std::size_t expand(std::uint64_t& nodes) {
        const std::size_t chunks = chunksOf(level_.size());
        children_.resize(level_.size() * 4);
        counts_.resize(chunks);
        goals_.assign(chunks, noGoal);
        chunkNodes_.assign(chunks, 0);
        int least = estimateLimit;
        for (const Node& node : level_) least = std::min<int>(least, node.estimate);
        base_ = least - 1;
        eachChunk(threads_, chunks, [&](std::size_t chunk) {
            auto& counts = counts_[chunk];
            counts.fill(0);
            const std::size_t end = std::min(level_.size(), (chunk + 1) * chunkSize);
            for (std::size_t parent = chunk * chunkSize; parent < end; ++parent) {
                for (int move = 0; move < 4; ++move) {
                    const std::size_t slot = parent * 4 + static_cast<std::size_t>(move);
                    Child& child = children_[slot];
                    child.estimate = estimateLimit;
                    const int to = board_.target(level_[parent], move);
                    if (to < 0) continue;
                    const Node node = board_.play(level_[parent], move, to);
                    if (node.estimate < 0 || node.estimate >= estimateLimit) {
                        throw std::logic_error("a beam estimate out of range");
                    }
                    child = {node.hash, static_cast<std::uint32_t>(parent),
                             static_cast<std::uint16_t>(node.estimate),
                             static_cast<std::uint8_t>(move)};
                    ++counts[static_cast<std::size_t>(runOf(child))];
                    ++chunkNodes_[chunk];
                    // No distance left: every tile is HOME.
                    if (node.estimate == 0 && goals_[chunk] == noGoal) goals_[chunk] = slot;
                }
            }
        });
        for (std::uint64_t count : chunkNodes_) nodes += count;
        for (std::size_t goal : goals_) {
            if (goal != noGoal) return goal;
        }
        return noGoal;
    }

    // The `width` different positions of least estimate, ties broken by their keys; each as its
    // parent times four plus its move.
    void select() {
        const std::size_t chunks = counts_.size();
        // The runs up to the last estimate that takes part, all of whose keys take part.
        int runs = 0;
        for (std::size_t total = 0; runs < runCount && total < width_;) {
            for (int end = runs + (1 << keyBits); runs < end; ++runs) {
                for (const auto& counts : counts_) total += counts[static_cast<std::size_t>(runs)];
            }
        }
        // Each chunk's children of each run go to a stretch of their own in that run, so that
        // the chunks are placed side by side.
        runStarts_.assign(static_cast<std::size_t>(runs) + 1, 0);
        places_.resize(chunks);
        std::size_t at = 0;
        for (int run = 0; run < runs; ++run) {
            runStarts_[static_cast<std::size_t>(run)] = at;
            for (std::size_t chunk = 0; chunk < chunks; ++chunk) {
                places_[chunk][static_cast<std::size_t>(run)] = at;
                at += counts_[chunk][static_cast<std::size_t>(run)];
            }
        }
        runStarts_[static_cast<std::size_t>(runs)] = at;
        runs_.resize(at);
        eachChunk(threads_, chunks, [&](std::size_t chunk) {
            auto& place = places_[chunk];
            const std::size_t end = std::min(children_.size(), (chunk + 1) * chunkSize * 4);
            for (std::size_t k = chunk * chunkSize * 4; k < end; ++k) {
                const Child& child = children_[k];
                if (child.estimate == estimateLimit) continue;
                const auto run = static_cast<std::size_t>(runOf(child));
                if (run < static_cast<std::size_t>(runs)) runs_[place[run]++] = child;
            }
        });
        // A position reached twice has one estimate and one key: its copies share a run, and lie
        // side by side once it is sorted.
        eachChunk(threads_, static_cast<std::size_t>(runs), [&](std::size_t run) {
            std::sort(runs_.begin() + static_cast<std::ptrdiff_t>(runStarts_[run]),
                      runs_.begin() + static_cast<std::ptrdiff_t>(runStarts_[run + 1]));
        });
        // A position kept at one of the last depths is not kept again: a beam that may come back
        // to where it was can go round in circles for ever where every way on looks worse.
        seen_.resize(runs_.size());
        eachChunk(threads_, chunksOf(runs_.size()), [&](std::size_t chunk) {
            const std::size_t end = std::min(runs_.size(), (chunk + 1) * chunkSize);
            for (std::size_t k = chunk * chunkSize; k < end; ++k) {
                seen_[k] = recent_.mayHold(runs_[k].hash) ? 1 : 0;
            }
        });
        std::vector<std::uint32_t> chosen;
        chosen.reserve(std::min(width_, runs_.size()));
        keys_.clear();
        for (std::size_t k = 0; k < runs_.size() && chosen.size() < width_; ++k) {
            if (seen_[k] != 0 || (k > 0 && runs_[k].hash == runs_[k - 1].hash)) continue;
            chosen.push_back(runs_[k].parent * 4 + runs_[k].move);
            keys_.push_back(runs_[k].hash);
        }
        eachChunk(threads_, chunksOf(keys_.size()), [&](std::size_t chunk) {
            const std::size_t end = std::min(keys_.size(), (chunk + 1) * chunkSize);
            for (std::size_t k = chunk * chunkSize; k < end; ++k) recent_.add(keys_[k]);
        });
        recent_.nextDepth();
        steps_.push_back(std::move(chosen));
    }

    void playChosen() {
        const std::vector<std::uint32_t>& chosen = steps_.back();
        next_.resize(chosen.size());
        eachChunk(threads_, chunksOf(chosen.size()), [&](std::size_t chunk) {
            const std::size_t end = std::min(chosen.size(), (chunk + 1) * chunkSize);
            for (std::size_t k = chunk * chunkSize; k < end; ++k) {
                const Node& parent = level_[chosen[k] / 4];
                const int move = static_cast<int>(chosen[k] % 4);
                next_[k] = board_.play(parent, move, board_.target(parent, move));
            }
        });
        std::swap(level_, next_);
    }

    std::string pathTo(std::uint32_t last) const {
        std::string moves(steps_.size() + 1, ' ');
        std::uint32_t step = last;
        for (std::size_t depth = steps_.size() + 1; depth-- > 0;) {
            moves[depth] = moveLetter[step % 4];
            if (depth > 0) step = steps_[depth - 1][step / 4];
        }
        return moves;
    }

    const Board& board_;
    const std::size_t width_;
    const unsigned threads_;
    int base_ = 0;
    std::vector<Node> level_, next_;
    std::vector<Child> children_, runs_;
    std::vector<std::array<std::uint32_t, runCount>> counts_;
    std::vector<std::array<std::size_t, runCount>> places_;
    std::vector<std::size_t> runStarts_, goals_;
    std::vector<std::uint64_t> chunkNodes_, keys_;
    std::vector<std::uint8_t> seen_;
    RecentPositions recent_;
    // For each depth, how each position kept was reached: its parent times four plus its move.
    std::vector<std::vector<std::uint32_t>> steps_;
};

}  // namespace

BeamResult beamSearch(const Position& position, std::size_t width, unsigned threads, int maxDepth) {
    if (!checkPosition(position).solvable()) {
        throw std::invalid_argument("not a solvable position");
    }
    const Board board(position.size);
    const Node start = board.start(position);
    if (start.estimate == 0) return {};
    Beam beam(board, std::clamp<std::size_t>(width, 1, std::size_t{1} << 29),
              threads > 0 ? threads : machineThreads());
    return beam.run(start, maxDepth);
}

}  // namespace tessix::solver

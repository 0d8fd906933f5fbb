#include "solver/PatternDatabase.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <type_traits>

#include "solver/Moves.h"
#include "solver/Threads.h"

namespace tessix::solver {

namespace {

constexpr int maxPatternTiles = 8;
// Beyond this a table would not fit comfortably in memory while it is built.
// (A 6-tile 5 x 5 group has 127.5 million entries: about 640 MB with the reached regions.)
constexpr std::size_t maxEntries = std::size_t{128} << 20;

void checkPattern(const Pattern& pattern) {
    const int n = pattern.boardSize;
    const int count = static_cast<int>(pattern.tiles.size());
    if (n < 3 || n > 5 || count < 1 || count > maxPatternTiles || count >= n * n) {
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

constexpr std::size_t batchSize = 256;

// A search state: the cells of the group's tiles, `bits` bits each (4 on boards of up to 16
// cells, 5 above), and above them one cell of the empty cell's region, from which the region is
// flooded again when the state is expanded. Up to 7 tiles of 4 bits that is 4 bytes, half of
// what keeping the region itself would take: the biggest depths hold tens of millions of states.
template <int count, int bits>
using State = std::conditional_t<(count + 1) * bits <= 32, std::uint32_t, std::uint64_t>;
// The cells of the empty cell's region reached so far, one bit each.
template <int bits>
using Region = std::conditional_t<bits <= 4, std::uint16_t, std::uint32_t>;

// The states of a depth are kept in blocks rather than one vector: a block is handed back as
// soon as its states are expanded and serves the next depth, so the two depths are never both
// whole in memory, nor is a vector's doubled capacity.
constexpr std::size_t blockStates = 8192;

template <class S>
struct Block {
    std::size_t size = 0;
    std::array<S, blockStates> states;
};

template <class S>
using BlockPtr = std::unique_ptr<Block<S>>;

template <class S>
class BlockPool {
public:
    BlockPtr<S> take() {
        {
            std::lock_guard lock(mutex_);
            if (!free_.empty()) {
                BlockPtr<S> block = std::move(free_.back());
                free_.pop_back();
                return block;
            }
        }
        return BlockPtr<S>(new Block<S>);  // the states are written before they are read
    }
    void give(BlockPtr<S> block) {
        block->size = 0;
        std::lock_guard lock(mutex_);
        free_.push_back(std::move(block));
    }

private:
    std::mutex mutex_;
    std::vector<BlockPtr<S>> free_;
};

template <int count, int bits>
class Search {
    using S = State<count, bits>;
    using R = Region<bits>;
    static constexpr int cellShift = bits * count;
    static constexpr S cellMask = (S{1} << bits) - 1;
    static constexpr int maxCells = 1 << bits;
    static constexpr S tileCells = static_cast<S>((S{1} << cellShift) - 1);

    struct Candidate {
        S moved;  // the tiles' cells after the move
        std::uint32_t index;
        R occupied;
        std::uint8_t from;  // where the empty cell now stands
    };

    // One thread's share of a depth: the next depth's states it found and the entries it filled.
    struct Worker {
        std::vector<BlockPtr<S>> found;
        BlockPtr<S> out;
        std::size_t filled = 0;
        std::vector<Candidate> candidates;  // made when the thread first has work
    };

public:
    Search(const Pattern& pattern, std::vector<std::uint8_t>& table)
        : cells_(pattern.boardSize * pattern.boardSize),
          flood_(pattern.boardSize),
          table_(table),
          seen_(table.size(), 0) {
        const int n = pattern.boardSize;
        for (int cell = 0; cell < cells_; ++cell) {
            for (int move = 0; move < 4; ++move) {
                int row = cell / n + emptyRowStep[static_cast<std::size_t>(move)];
                int col = cell % n + emptyColStep[static_cast<std::size_t>(move)];
                if (row < 0 || row >= n || col < 0 || col >= n) continue;
                auto& k = neighbourCount_[static_cast<std::size_t>(cell)];
                neighbours_[static_cast<std::size_t>(cell)][static_cast<std::size_t>(k++)] =
                    row * n + col;
            }
        }
        for (int i = 0; i < count; ++i) {
            home_[static_cast<std::size_t>(i)] =
                static_cast<std::uint8_t>(pattern.tiles[static_cast<std::size_t>(i)] - 1);
        }
    }

    void run(unsigned threads, const std::function<void(double)>& progress) {
        std::uint32_t occupied = 0;
        S start = 0;
        for (int i = 0; i < count; ++i) {
            occupied |= 1u << home_[static_cast<std::size_t>(i)];
            start |= S{home_[static_cast<std::size_t>(i)]} << (bits * i);
        }
        const std::uint32_t startIndex = placementIndexOf<count>(home_.data(), cells_);
        seen_[startIndex] = static_cast<R>(flood_(1u << (cells_ - 1), flood_.all & ~occupied));
        table_[startIndex] = 0;
        std::size_t filled = 1;

        std::vector<BlockPtr<S>> layer;
        layer.push_back(pool_.take());
        layer.back()->states[0] = start | (S(cells_ - 1) << cellShift);
        layer.back()->size = 1;
        std::vector<Worker> workers(std::max(1u, threads));
        for (int depth = 0; !layer.empty(); ++depth) {
            if (depth + 1 >= unreachedEntry) throw std::logic_error("a pattern table ran too deep");
            const auto reached = static_cast<std::uint8_t>(depth + 1);
            std::atomic<std::size_t> nextBlock{0};
            auto work = [&](Worker& worker) {
                for (;;) {
                    std::size_t b = nextBlock.fetch_add(1, std::memory_order_relaxed);
                    if (b >= layer.size()) break;
                    BlockPtr<S> block = std::move(layer[b]);
                    expand(*block, reached, worker);
                    pool_.give(std::move(block));
                }
                if (worker.out) worker.found.push_back(std::move(worker.out));
            };
            // A depth of a few blocks is not worth more threads than blocks.
            runTogether(static_cast<unsigned>(std::min(workers.size(), layer.size())),
                        [&](unsigned k) { work(workers[k]); });
            layer.clear();
            for (Worker& worker : workers) {
                for (BlockPtr<S>& block : worker.found) layer.push_back(std::move(block));
                worker.found.clear();
                filled += worker.filled;
                worker.filled = 0;
            }
            if (progress) progress(static_cast<double>(filled) / static_cast<double>(seen_.size()));
        }
    }

private:
    void expand(const Block<S>& block, std::uint8_t reached, Worker& worker) {
        worker.candidates.resize(batchSize * count * 4);
        std::array<std::uint8_t, count> positions{};
        // The successors of a batch of states are listed first and their entries fetched ahead,
        // so that the many cache misses of the table overlap instead of following one another.
        for (std::size_t batchStart = 0; batchStart < block.size; batchStart += batchSize) {
            const std::size_t batchEnd = std::min(block.size, batchStart + batchSize);
            std::size_t listed = 0;
            for (std::size_t s = batchStart; s < batchEnd; ++s) {
                const S state = block.states[s];
                std::uint32_t occupied = 0;
                for (int i = 0; i < count; ++i) {
                    positions[static_cast<std::size_t>(i)] =
                        static_cast<std::uint8_t>((state >> (bits * i)) & cellMask);
                    occupied |= 1u << positions[static_cast<std::size_t>(i)];
                }
                const auto seed = static_cast<int>((state >> cellShift) & cellMask);
                const std::uint32_t region = flood_(1u << seed, flood_.all & ~occupied);
                const S tiles = state & tileCells;
                for (int i = 0; i < count; ++i) {
                    const int from = positions[static_cast<std::size_t>(i)];
                    const auto& around = neighbours_[static_cast<std::size_t>(from)];
                    for (int k = 0; k < neighbourCount_[static_cast<std::size_t>(from)]; ++k) {
                        const int to = around[static_cast<std::size_t>(k)];
                        if (((region >> to) & 1u) == 0) continue;
                        positions[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(to);
                        const std::uint32_t index =
                            placementIndexOf<count>(positions.data(), cells_);
                        __builtin_prefetch(&seen_[index]);
                        const S moved = (tiles & ~(cellMask << (bits * i))) |
                                        (S(static_cast<unsigned>(to)) << (bits * i));
                        worker.candidates[listed++] = {
                            moved, index, static_cast<R>(occupied ^ (1u << from) ^ (1u << to)),
                            static_cast<std::uint8_t>(from)};
                        positions[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(from);
                    }
                }
            }
            for (std::size_t k = 0; k < listed; ++k) {
                const Candidate& c = worker.candidates[k];
                // Another thread may reach the same region of the same placement meanwhile; both
                // flood the same cells, and the one whose bits land first keeps the state.
                std::atomic_ref<R> reachedCells(seen_[c.index]);
                if ((reachedCells.load(std::memory_order_relaxed) >> c.from) & 1u) continue;
                const std::uint32_t grown =
                    flood_(1u << c.from, flood_.all & ~std::uint32_t{c.occupied});
                const R before =
                    reachedCells.fetch_or(static_cast<R>(grown), std::memory_order_relaxed);
                if ((before >> c.from) & 1u) continue;
                // Only the first region to reach a placement finds no bits there, so each entry
                // has one writer, and nothing reads the table until the search ends.
                if (before == 0) {
                    table_[c.index] = reached;
                    ++worker.filled;
                }
                if (!worker.out || worker.out->size == blockStates) {
                    if (worker.out) worker.found.push_back(std::move(worker.out));
                    worker.out = pool_.take();
                }
                worker.out->states[worker.out->size++] = c.moved | (S{c.from} << cellShift);
            }
        }
    }

    const int cells_;
    const Flood flood_;
    std::array<std::array<int, 4>, maxCells> neighbours_{};
    std::array<int, maxCells> neighbourCount_{};
    std::array<std::uint8_t, count> home_{};
    std::vector<std::uint8_t>& table_;
    // For each placement, the empty-cell positions already reached, one bit per cell.
    std::vector<R> seen_;
    BlockPool<S> pool_;
};

template <int count>
void search(const Pattern& pattern, std::vector<std::uint8_t>& table, unsigned threads,
            const std::function<void(double)>& progress) {
    if (pattern.boardSize <= 4) {
        Search<count, 4>(pattern, table).run(threads, progress);
    } else {
        Search<count, 5>(pattern, table).run(threads, progress);
    }
}

}  // namespace

std::vector<std::uint8_t> buildPatternTable(const Pattern& pattern,
                                            const std::function<void(double)>& progress,
                                            unsigned threads) {
    checkPattern(pattern);
    const std::size_t entries = patternEntryCount(pattern);
    if (entries > maxEntries) throw std::invalid_argument("the pattern table would be too big");
    if (threads == 0) threads = machineThreads();
    std::vector<std::uint8_t> table(entries, unreachedEntry);
    switch (pattern.tiles.size()) {
        case 1:
            search<1>(pattern, table, threads, progress);
            break;
        case 2:
            search<2>(pattern, table, threads, progress);
            break;
        case 3:
            search<3>(pattern, table, threads, progress);
            break;
        case 4:
            search<4>(pattern, table, threads, progress);
            break;
        case 5:
            search<5>(pattern, table, threads, progress);
            break;
        case 6:
            search<6>(pattern, table, threads, progress);
            break;
        case 7:
            search<7>(pattern, table, threads, progress);
            break;
        default:
            search<8>(pattern, table, threads, progress);
            break;
    }
    return table;
}

}  // namespace tessix::solver

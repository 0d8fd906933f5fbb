// The board as the beam search sees it: the cells, a key for the position, and its estimate,
// the Manhattan distance with linear conflicts, kept up to date move by move.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>

#include "solver/Moves.h"
#include "solver/Position.h"

namespace tessix::solver::beam {

inline constexpr int maxCells = maxSolverSize * maxSolverSize;
inline constexpr std::uint8_t noMove = 4;

// A key for each tile in each cell, fixed (splitmix64) so that positions sort the same way on
// every machine.
inline constexpr std::array<std::array<std::uint64_t, maxCells>, maxCells> makeKeys() {
    std::array<std::array<std::uint64_t, maxCells>, maxCells> keys{};
    std::uint64_t state = 0x7e551c5ull;
    for (auto& cell : keys) {
        for (auto& key : cell) {
            std::uint64_t z = (state += 0x9e3779b97f4a7c15ull);
            z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
            z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
            key = z ^ (z >> 31);
        }
    }
    return keys;
}
inline constexpr auto keys = makeKeys();

struct Node {
    std::array<std::uint8_t, maxCells> cells{};
    std::uint64_t hash = 0;
    // The moves the linear conflicts of each row, then of each column, add to the estimate.
    std::array<std::uint8_t, 2 * maxSolverSize> conflicts{};
    std::int16_t estimate = 0;
    std::uint8_t empty = 0;
    std::uint8_t lastMove = noMove;
};

// The number of tiles of a line that can stay in it: its longest increasing run of HOME places.
inline int keepers(const std::array<int, maxSolverSize>& places, int count) {
    std::array<int, maxSolverSize> tails{};
    int length = 0;
    for (int k = 0; k < count; ++k) {
        const int at = static_cast<int>(
            std::lower_bound(tails.begin(), tails.begin() + length, places[k]) - tails.begin());
        tails[static_cast<std::size_t>(at)] = places[static_cast<std::size_t>(k)];
        if (at == length) ++length;
    }
    return length;
}

class Board {
public:
    explicit Board(int n) : n_(n) {
        for (int cell = 0; cell < n * n; ++cell) {
            row_[static_cast<std::size_t>(cell)] = static_cast<std::uint8_t>(cell / n);
            col_[static_cast<std::size_t>(cell)] = static_cast<std::uint8_t>(cell % n);
        }
        for (int value = 1; value < n * n; ++value) {
            for (int cell = 0; cell < n * n; ++cell) {
                distance_[static_cast<std::size_t>(value)][static_cast<std::size_t>(cell)] =
                    static_cast<std::uint8_t>(std::abs(cell / n - (value - 1) / n) +
                                              std::abs(cell % n - (value - 1) % n));
            }
        }
    }

    Node start(const Position& position) const {
        Node node;
        int distance = 0;
        for (int cell = 0; cell < n_ * n_; ++cell) {
            const std::uint8_t value = position.cells[static_cast<std::size_t>(cell)];
            node.cells[static_cast<std::size_t>(cell)] = value;
            node.hash ^= keys[static_cast<std::size_t>(cell)][value];
            if (value == 0) {
                node.empty = static_cast<std::uint8_t>(cell);
            } else {
                distance += distanceOf(value, cell);
            }
        }
        int conflicts = 0;
        for (int line = 0; line < n_; ++line) {
            conflicts += setConflicts(node, line, true) + setConflicts(node, line, false);
        }
        node.estimate = static_cast<std::int16_t>(distance + conflicts);
        return node;
    }

    // The cell the empty cell moves to, or -1 off the board or back the way it came.
    int target(const Node& node, int move) const {
        if (node.lastMove != noMove && move == inverseMove[node.lastMove]) return -1;
        const int row = row_[node.empty] + emptyRowStep[static_cast<std::size_t>(move)];
        const int col = col_[node.empty] + emptyColStep[static_cast<std::size_t>(move)];
        if (row < 0 || row >= n_ || col < 0 || col >= n_) return -1;
        return row * n_ + col;
    }

    Node play(const Node& from, int move, int to) const {
        Node node = from;
        const std::uint8_t tile = node.cells[static_cast<std::size_t>(to)];
        const int empty = from.empty;
        node.cells[static_cast<std::size_t>(empty)] = tile;
        node.cells[static_cast<std::size_t>(to)] = 0;
        node.empty = static_cast<std::uint8_t>(to);
        node.lastMove = static_cast<std::uint8_t>(move);
        node.hash ^=
            keys[static_cast<std::size_t>(to)][tile] ^ keys[static_cast<std::size_t>(empty)][tile] ^
            keys[static_cast<std::size_t>(to)][0] ^ keys[static_cast<std::size_t>(empty)][0];
        int change = distanceOf(tile, empty) - distanceOf(tile, to);
        // The tile changes its row when it slides up or down, its column otherwise; the order of
        // the tiles in its other line stays as it was. Only a line the tile's HOME is in counts it.
        const bool rows = emptyRowStep[static_cast<std::size_t>(move)] != 0;
        const auto& lineOf = rows ? row_ : col_;
        const int home = lineOf[static_cast<std::size_t>(tile - 1)];
        if (home == lineOf[static_cast<std::size_t>(empty)] ||
            home == lineOf[static_cast<std::size_t>(to)]) {
            change += setConflicts(node, home, rows) - from.conflicts[index(home, rows)];
        }
        node.estimate = static_cast<std::int16_t>(from.estimate + change);
        return node;
    }

private:
    int distanceOf(int value, int cell) const {
        return distance_[static_cast<std::size_t>(value)][static_cast<std::size_t>(cell)];
    }
    std::size_t index(int line, bool row) const {
        return static_cast<std::size_t>(row ? line : maxSolverSize + line);
    }
    int setConflicts(Node& node, int line, bool row) const {
        std::array<int, maxSolverSize> places{};
        int count = 0;
        for (int k = 0; k < n_; ++k) {
            const int cell = row ? line * n_ + k : k * n_ + line;
            const int value = node.cells[static_cast<std::size_t>(cell)];
            if (value == 0) continue;
            const int homeRow = row_[static_cast<std::size_t>(value - 1)];
            const int homeCol = col_[static_cast<std::size_t>(value - 1)];
            if (row && homeRow == line) places[static_cast<std::size_t>(count++)] = homeCol;
            if (!row && homeCol == line) places[static_cast<std::size_t>(count++)] = homeRow;
        }
        const int moves = 2 * (count - keepers(places, count));
        node.conflicts[index(line, row)] = static_cast<std::uint8_t>(moves);
        return moves;
    }

    int n_;
    std::array<std::uint8_t, maxCells> row_{}, col_{};
    std::array<std::array<std::uint8_t, maxCells>, maxCells> distance_{};
};

}  // namespace tessix::solver::beam

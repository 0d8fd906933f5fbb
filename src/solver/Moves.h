// The solver's own move encoding, kept apart from the game's board model for speed: move k is
// the letter "DLRU"[k], the direction in which a tile slides into the empty cell; the empty cell
// travels the opposite way.
#pragma once

#include <array>
#include <cstdint>

namespace tessix::solver {

inline constexpr char moveLetter[4] = {'D', 'L', 'R', 'U'};
// The move that takes move k back.
inline constexpr std::array<int, 4> inverseMove = {3, 2, 1, 0};

// The step of the empty cell for each move.
inline constexpr std::array<int, 4> emptyRowStep = {-1, 0, 0, 1};
inline constexpr std::array<int, 4> emptyColStep = {0, 1, -1, 0};

// The move number of a letter, or -1.
constexpr int moveOfLetter(char letter) {
    for (int k = 0; k < 4; ++k) {
        if (moveLetter[k] == letter) return k;
    }
    return -1;
}

// For each cell of an n x n board, the cell the empty cell reaches by each move, or -1.
template <int n>
constexpr std::array<std::array<std::int8_t, 4>, n * n> emptyCellTargets() {
    std::array<std::array<std::int8_t, 4>, n * n> targets{};
    for (int cell = 0; cell < n * n; ++cell) {
        for (int k = 0; k < 4; ++k) {
            int row = cell / n + emptyRowStep[k], col = cell % n + emptyColStep[k];
            bool inside = row >= 0 && row < n && col >= 0 && col < n;
            targets[cell][k] = static_cast<std::int8_t>(inside ? row * n + col : -1);
        }
    }
    return targets;
}

}  // namespace tessix::solver

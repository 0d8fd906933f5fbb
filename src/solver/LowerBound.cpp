#include "solver/LowerBound.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace tessix::solver {

namespace {

// The longest strictly increasing subsequence: the tiles of a line that can stay in it.
int longestIncreasing(const std::vector<int>& values) {
    std::vector<int> tails;
    for (int value : values) {
        auto at = std::lower_bound(tails.begin(), tails.end(), value);
        if (at == tails.end()) {
            tails.push_back(value);
        } else {
            *at = value;
        }
    }
    return static_cast<int>(tails.size());
}

}  // namespace

int manhattanWithConflicts(const Position& position) {
    const int n = position.size;
    int bound = 0;
    for (int cell = 0; cell < n * n; ++cell) {
        int value = position.cells[static_cast<std::size_t>(cell)];
        if (value == 0) continue;
        bound += std::abs(cell / n - (value - 1) / n) + std::abs(cell % n - (value - 1) % n);
    }
    // In a line, the tiles whose HOME is in it and that cannot stay in it in order each make two
    // moves across the line that the Manhattan distance does not count; those across a row and
    // those across a column are different moves.
    for (int line = 0; line < n; ++line) {
        std::vector<int> inRow, inColumn;
        for (int k = 0; k < n; ++k) {
            int rowValue = position.cells[static_cast<std::size_t>(line * n + k)];
            if (rowValue != 0 && (rowValue - 1) / n == line) inRow.push_back((rowValue - 1) % n);
            int columnValue = position.cells[static_cast<std::size_t>(k * n + line)];
            if (columnValue != 0 && (columnValue - 1) % n == line) {
                inColumn.push_back((columnValue - 1) / n);
            }
        }
        bound += 2 * (static_cast<int>(inRow.size()) - longestIncreasing(inRow));
        bound += 2 * (static_cast<int>(inColumn.size()) - longestIncreasing(inColumn));
    }
    return bound;
}

}  // namespace tessix::solver

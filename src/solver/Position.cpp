/*
 * Builds the HOME board, judges whether a board can be brought there, plays move strings on it and
 * reflects boards and move strings in the main diagonal. checkPosition puts its findings in a
 * PositionCheck, which problemText turns into words. The parity test and applyMoves both find the
 * gap through emptyCell, and applyMoves then tracks it itself from move to move.
 */
#include "solver/Position.h"

#include "solver/Moves.h"

namespace tessix::solver {

// The loop stops one short of the last cell, which keeps the 0 the vector was filled with and so
// is the empty cell.
Position homePosition(int size) {
    Position home{size, std::vector<std::uint8_t>(static_cast<std::size_t>(size * size))};
    for (int cell = 0; cell + 1 < size * size; ++cell) {
        home.cells[static_cast<std::size_t>(cell)] = static_cast<std::uint8_t>(cell + 1);
    }
    return home;
}

// The tests run in a fixed order, since later ones rely on earlier ones: the size is bounded
// before it is squared, and the values are known to be below n * n before they index seen. Only
// the first problem met is reported.
PositionCheck checkPosition(const Position& position) {
    const int n = position.size;
    if (n < minSolverSize || n > maxSolverSize) return {Problem::badSize, 0};
    const int cells = n * n;
    if (position.cells.size() != static_cast<std::size_t>(cells)) {
        return {Problem::wrongCellCount, static_cast<int>(position.cells.size())};
    }
    int empties = 0;
    for (std::uint8_t value : position.cells) {
        if (value >= cells) return {Problem::valueOutOfRange, value};
        if (value == 0) ++empties;
    }
    if (empties == 0) return {Problem::noEmptyCell, 0};
    if (empties > 1) return {Problem::severalEmptyCells, empties};
    // Exactly one 0 is left by now, so a repeat can only be a tile. With n * n values in range and
    // none repeated, each occurs once.
    std::vector<bool> seen(static_cast<std::size_t>(cells));
    for (std::uint8_t value : position.cells) {
        if (seen[value]) return {Problem::repeatedTile, value};
        seen[value] = true;
    }
    int inversions = 0;
    for (int i = 0; i < cells; ++i) {
        int a = position.cells[static_cast<std::size_t>(i)];
        if (a == 0) continue;
        for (int j = i + 1; j < cells; ++j) {
            int b = position.cells[static_cast<std::size_t>(j)];
            if (b != 0 && b < a) ++inversions;
        }
    }
    // A vertical move carries a tile past n - 1 others; for an even n that flips the inversion
    // parity while the empty cell changes row, so their sum keeps its parity.
    int parity = inversions;
    // HOME has no inversions and its empty cell in row n - 1, so the sum there is even. On a 4 x 4
    // board, sliding tile 12 down from HOME puts it behind 13, 14 and 15: 3 inversions + row 2 + 3
    // = 8, still even. For an odd n the inversions alone decide.
    if (n % 2 == 0) parity += emptyCell(position) / n + (n - 1);
    if (parity % 2 != 0) return {Problem::wrongParity, 0};
    return {};
}

std::string problemText(const PositionCheck& check, int size) {
    const std::string cells = std::to_string(size * size);
    switch (check.problem) {
        case Problem::none:
            return "";
        case Problem::badSize:
            return "the board must be 3 x 3, 4 x 4, 5 x 5 or 6 x 6";
        case Problem::wrongCellCount:
            return "a " + std::to_string(size) + " x " + std::to_string(size) + " board has " +
                   cells + " cells, not " + std::to_string(check.value);
        case Problem::valueOutOfRange:
            return "the value " + std::to_string(check.value) + " is no cell of a " +
                   std::to_string(size) + " x " + std::to_string(size) +
                   " board (the values are 0 to " + std::to_string(size * size - 1) + ")";
        case Problem::noEmptyCell:
            return "there is no empty cell (0)";
        case Problem::severalEmptyCells:
            return "there are " + std::to_string(check.value) + " empty cells (0); a board has one";
        case Problem::repeatedTile:
            return "tile " + std::to_string(check.value) + " appears more than once";
        case Problem::wrongParity:
            return "it lies in the half of all positions that cannot reach HOME (swapping two "
                   "tiles would mend it)";
    }
    return "";
}

// Gives -1 when no cell holds 0, which applyMoves tests before dividing by n.
int emptyCell(const Position& position) {
    for (std::size_t cell = 0; cell < position.cells.size(); ++cell) {
        if (position.cells[cell] == 0) return static_cast<int>(cell);
    }
    return -1;
}

bool applyMoves(Position& position, const std::string& moves) {
    const int n = position.size;
    int empty = emptyCell(position);
    if (empty < 0) return moves.empty();
    for (char letter : moves) {
        int move = moveOfLetter(letter);
        if (move < 0) return false;
        // The steps are those of the empty cell; the tile slides the opposite way. Row and column
        // are tested apart because a cell number alone would hide a wrap: with n = 4, a step right
        // from cell 3 would give cell 4, the start of the next row.
        int row = empty / n + emptyRowStep[static_cast<std::size_t>(move)];
        int col = empty % n + emptyColStep[static_cast<std::size_t>(move)];
        if (row < 0 || row >= n || col < 0 || col >= n) return false;
        int target = row * n + col;
        position.cells[static_cast<std::size_t>(empty)] =
            position.cells[static_cast<std::size_t>(target)];
        position.cells[static_cast<std::size_t>(target)] = 0;
        empty = target;
    }
    return true;
}

Position transposed(const Position& position) {
    const int n = position.size;
    Position result{n, position.cells};
    for (int row = 0; row < n; ++row) {
        for (int col = 0; col < n; ++col) {
            int value = position.cells[static_cast<std::size_t>(row * n + col)];
            // Tile 2 on a 4 x 4 board has its HOME at row 0, column 1, and becomes 1 * 4 + 0 + 1 =
            // 5; tile 5 becomes 2 again. The 0 is kept apart, as the formula holds only for tiles.
            int mirrored = value == 0 ? 0 : ((value - 1) % n) * n + (value - 1) / n + 1;
            result.cells[static_cast<std::size_t>(col * n + row)] =
                static_cast<std::uint8_t>(mirrored);
        }
    }
    return result;
}

// Reflection exchanges rows and columns, so down pairs with right and up with left. Applying it
// twice gives the moves back, and other characters pass unchanged.
std::string transposeMoves(const std::string& moves) {
    std::string result = moves;
    for (char& letter : result) {
        switch (letter) {
            case 'D':
                letter = 'R';
                break;
            case 'R':
                letter = 'D';
                break;
            case 'L':
                letter = 'U';
                break;
            case 'U':
                letter = 'L';
                break;
            default:
                break;
        }
    }
    return result;
}

}  // namespace tessix::solver

/*
 * Numbers every arrangement of the 3 x 3 board and keeps one byte of distance under each number.
 * The constructor fills the table layer by layer, with rankOf and unrank translating between
 * boards and table places, so its queue holds plain ints. Afterwards the table is only read:
 * distance looks up one entry, solve steps from entry to smaller entry, and farthest scans for the
 * last layer. The ranking needs each of the values 0 to 8 exactly once.
 */
#include "solver/EightPuzzle.h"

#include <array>
#include <stdexcept>

#include "solver/Moves.h"

namespace tessix::solver {

namespace {

constexpr int cells = 9;
constexpr int permutations = 362880;
constexpr std::uint8_t unreached = 255;
// Indexed by the empty cell and then the move; a negative entry means the move would leave the
// board.
constexpr auto targets = emptyCellTargets<3>();

using Cells = std::array<std::uint8_t, cells>;

// The permutation's place in lexicographic order.
int rankOf(const Cells& board) {
    // Builds the rank digit by digit in a mixed radix, 9 for the first place down to 1 for the
    // last. The board 1 0 2 3 4 5 6 7 8 has the digits 1, 0, 0 and so on, giving 1 * 8 * 7 * ... *
    // 1 = 40320.
    int rank = 0;
    unsigned used = 0;
    for (int i = 0; i < cells; ++i) {
        unsigned value = board[static_cast<std::size_t>(i)];
        // The mask keeps the used values below this one: for value 5 with 1 and 7 used, 5 - 1 = 4.
        int smallerUnused =
            static_cast<int>(value) - __builtin_popcount(used & ((1u << value) - 1));
        rank = rank * (cells - i) + smallerUnused;
        used |= 1u << value;
    }
    return rank;
}

Cells unrank(int rank) {
    std::array<int, cells> digits{};
    // Undoes rankOf from the last place back, since the last digit was added last.
    for (int i = cells - 1; i >= 0; --i) {
        digits[static_cast<std::size_t>(i)] = rank % (cells - i);
        rank /= cells - i;
    }
    Cells board{};
    unsigned used = 0;
    for (int i = 0; i < cells; ++i) {
        // The digit counts the unused values below the one at this place.
        int skip = digits[static_cast<std::size_t>(i)];
        int value = 0;
        for (;; ++value) {
            if ((used >> value) & 1u) continue;
            // With digit 2 and value 0 used, 1 and 2 are passed over and 3 is taken.
            if (skip-- == 0) break;
        }
        board[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value);
        used |= 1u << value;
    }
    return board;
}

Cells cellsOf(const Position& position) {
    if (position.size != 3 || position.cells.size() != cells) {
        throw std::invalid_argument("not a 3 x 3 position");
    }
    Cells board{};
    for (int i = 0; i < cells; ++i) {
        board[static_cast<std::size_t>(i)] = position.cells[static_cast<std::size_t>(i)];
    }
    return board;
}

int emptyOf(const Cells& board) {
    for (int i = 0; i < cells; ++i) {
        if (board[static_cast<std::size_t>(i)] == 0) return i;
    }
    return -1;
}

}  // namespace

EightPuzzleTable::EightPuzzleTable() : distances_(permutations, unreached) {
    Cells home = cellsOf(homePosition(3));
    std::vector<int> layer = {rankOf(home)};
    distances_[static_cast<std::size_t>(layer[0])] = 0;
    for (int depth = 0; !layer.empty(); ++depth) {
        // Only non-empty layers are counted, so the index equals the depth and the last entry
        // belongs to the greatest distance.
        counts_.push_back(static_cast<std::uint32_t>(layer.size()));
        std::vector<int> next;
        for (int rank : layer) {
            Cells board = unrank(rank);
            int empty = emptyOf(board);
            for (int move = 0; move < 4; ++move) {
                int target =
                    targets[static_cast<std::size_t>(empty)][static_cast<std::size_t>(move)];
                if (target < 0) continue;
                std::swap(board[static_cast<std::size_t>(empty)],
                          board[static_cast<std::size_t>(target)]);
                int neighbour = rankOf(board);
                // Marking a position when it is found, not when it is expanded, keeps one with
                // several parents from being queued and counted twice.
                if (distances_[static_cast<std::size_t>(neighbour)] == unreached) {
                    distances_[static_cast<std::size_t>(neighbour)] =
                        static_cast<std::uint8_t>(depth + 1);
                    next.push_back(neighbour);
                }
                // The next move must start from the same board, as `empty` has not changed.
                std::swap(board[static_cast<std::size_t>(empty)],
                          board[static_cast<std::size_t>(target)]);
            }
        }
        layer = std::move(next);
    }
}

int EightPuzzleTable::distance(const Position& position) const {
    std::uint8_t d = distances_[static_cast<std::size_t>(rankOf(cellsOf(position)))];
    if (d == unreached) throw std::invalid_argument("the 3 x 3 position cannot be solved");
    return d;
}

std::string EightPuzzleTable::solve(const Position& position) const {
    Cells board = cellsOf(position);
    // Throws for an unsolvable position, so the walk starts from a real distance.
    int d = distance(position);
    std::string moves;
    int empty = emptyOf(board);
    while (d > 0) {
        bool stepped = false;
        for (int move = 0; move < 4 && !stepped; ++move) {
            int target = targets[static_cast<std::size_t>(empty)][static_cast<std::size_t>(move)];
            if (target < 0) continue;
            std::swap(board[static_cast<std::size_t>(empty)],
                      board[static_cast<std::size_t>(target)]);
            // Moves can be reversed, so a position at distance d > 0 has a neighbour at d - 1; the
            // first in move order is taken.
            if (distances_[static_cast<std::size_t>(rankOf(board))] == d - 1) {
                moves += moveLetter[move];
                empty = target;
                --d;
                stepped = true;
            } else {
                std::swap(board[static_cast<std::size_t>(empty)],
                          board[static_cast<std::size_t>(target)]);
            }
        }
        if (!stepped) throw std::logic_error("the 3 x 3 distance table has a gap");
    }
    return moves;
}

std::vector<Position> EightPuzzleTable::farthest() const {
    std::vector<Position> result;
    auto far = static_cast<std::uint8_t>(counts_.size() - 1);
    // Scanning by rank returns the positions in lexicographic order.
    for (int rank = 0; rank < permutations; ++rank) {
        if (distances_[static_cast<std::size_t>(rank)] != far) continue;
        Cells board = unrank(rank);
        result.push_back({3, std::vector<std::uint8_t>(board.begin(), board.end())});
    }
    return result;
}

}  // namespace tessix::solver

#include "solver/Reduction.h"

#include <array>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "solver/Moves.h"

namespace tessix::solver {

namespace {

constexpr int maxGroup = 3;
constexpr std::uint8_t unvisited = 0;
constexpr std::uint8_t startMark = 5;

// The board geometry of one search, with the cells that must not move.
struct Field {
    int n;
    std::vector<bool> locked;
    int target(int cell, int move) const {
        int row = cell / n + emptyRowStep[static_cast<std::size_t>(move)];
        int col = cell % n + emptyColStep[static_cast<std::size_t>(move)];
        if (row < 0 || row >= n || col < 0 || col >= n) return -1;
        int to = row * n + col;
        return locked[static_cast<std::size_t>(to)] ? -1 : to;
    }
};

struct GroupState {
    int empty = 0;
    std::array<int, maxGroup> cells{};
};

// The shortest move sequence that brings the tiles of the group HOME without entering a locked
// cell, by breadth-first search over the empty cell and the group's cells.
std::string placeGroup(const Position& position, const std::vector<int>& tiles, const Field& field,
                       std::uint64_t& nodes) {
    const int n = field.n;
    const int cells = n * n;
    const int count = static_cast<int>(tiles.size());
    GroupState start;
    start.empty = emptyCell(position);
    std::array<int, maxGroup> home{};
    for (int i = 0; i < count; ++i) {
        home[static_cast<std::size_t>(i)] = tiles[static_cast<std::size_t>(i)] - 1;
        for (int cell = 0; cell < cells; ++cell) {
            if (position.cells[static_cast<std::size_t>(cell)] ==
                tiles[static_cast<std::size_t>(i)]) {
                start.cells[static_cast<std::size_t>(i)] = cell;
            }
        }
    }
    auto encode = [&](const GroupState& s) {
        std::uint32_t code = 0;
        for (int i = count - 1; i >= 0; --i) {
            code = code * static_cast<std::uint32_t>(cells) +
                   static_cast<std::uint32_t>(s.cells[static_cast<std::size_t>(i)]);
        }
        return code * static_cast<std::uint32_t>(cells) + static_cast<std::uint32_t>(s.empty);
    };
    auto decode = [&](std::uint32_t code) {
        GroupState s;
        s.empty = static_cast<int>(code % static_cast<std::uint32_t>(cells));
        code /= static_cast<std::uint32_t>(cells);
        for (int i = 0; i < count; ++i) {
            s.cells[static_cast<std::size_t>(i)] =
                static_cast<int>(code % static_cast<std::uint32_t>(cells));
            code /= static_cast<std::uint32_t>(cells);
        }
        return s;
    };
    auto atHome = [&](const GroupState& s) {
        for (int i = 0; i < count; ++i) {
            if (s.cells[static_cast<std::size_t>(i)] != home[static_cast<std::size_t>(i)])
                return false;
        }
        return true;
    };
    if (atHome(start)) return "";

    std::size_t states = static_cast<std::size_t>(cells);
    for (int i = 0; i < count; ++i) states *= static_cast<std::size_t>(cells);
    // The move that first reached each state.
    std::vector<std::uint8_t> reachedBy(states, unvisited);
    std::vector<std::uint32_t> queue = {encode(start)};
    reachedBy[queue[0]] = startMark;
    std::uint32_t goal = 0;
    bool found = false;
    for (std::size_t head = 0; head < queue.size() && !found; ++head) {
        ++nodes;
        const GroupState s = decode(queue[head]);
        for (int move = 0; move < 4 && !found; ++move) {
            int to = field.target(s.empty, move);
            if (to < 0) continue;
            GroupState t = s;
            t.empty = to;
            for (int i = 0; i < count; ++i) {
                if (t.cells[static_cast<std::size_t>(i)] == to)
                    t.cells[static_cast<std::size_t>(i)] = s.empty;
            }
            std::uint32_t code = encode(t);
            if (reachedBy[code] != unvisited) continue;
            reachedBy[code] = static_cast<std::uint8_t>(move + 1);
            queue.push_back(code);
            if (atHome(t)) {
                goal = code;
                found = true;
            }
        }
    }
    if (!found) throw std::logic_error("a group of tiles could not be placed");

    std::string reversed;
    for (std::uint32_t code = goal; reachedBy[code] != startMark;) {
        int move = reachedBy[code] - 1;
        reversed += moveLetter[move];
        GroupState t = decode(code);
        GroupState s = t;
        // The empty cell came from the cell the opposite move leads to; a group tile now standing
        // there stood where the empty cell is now.
        int back = t.empty / n - emptyRowStep[static_cast<std::size_t>(move)];
        int backCol = t.empty % n - emptyColStep[static_cast<std::size_t>(move)];
        s.empty = back * n + backCol;
        for (int i = 0; i < count; ++i) {
            if (t.cells[static_cast<std::size_t>(i)] == s.empty) {
                s.cells[static_cast<std::size_t>(i)] = t.empty;
            }
        }
        code = encode(s);
    }
    return std::string(reversed.rbegin(), reversed.rend());
}

// A line of tiles in groups of at most maxGroup, the larger groups last: the last tiles of a row
// or column need room to turn the corner together.
std::vector<std::vector<int>> groupsOf(const std::vector<int>& line) {
    std::vector<std::vector<int>> groups;
    std::size_t first = line.size() % maxGroup;
    if (first > 0)
        groups.emplace_back(line.begin(), line.begin() + static_cast<std::ptrdiff_t>(first));
    for (std::size_t at = first; at < line.size(); at += maxGroup) {
        groups.emplace_back(line.begin() + static_cast<std::ptrdiff_t>(at),
                            line.begin() + static_cast<std::ptrdiff_t>(at + maxGroup));
    }
    return groups;
}

}  // namespace

ReductionResult solveByReduction(const Position& position, const FifteenSolver& fifteen) {
    const int n = position.size;
    if (n < 5 || n > maxSolverSize || !checkPosition(position).solvable()) {
        throw std::invalid_argument("not a solvable 5 x 5 or 6 x 6 position");
    }
    ReductionResult result;
    Position work = position;
    Field field{n, std::vector<bool>(static_cast<std::size_t>(n * n), false)};
    int offset = 0;
    for (; n - offset > 4; ++offset) {
        std::vector<int> row, column;
        for (int col = offset; col < n; ++col) row.push_back(offset * n + col + 1);
        for (int r = offset + 1; r < n; ++r) column.push_back(r * n + offset + 1);
        for (const auto* line : {&row, &column}) {
            for (const std::vector<int>& group : groupsOf(*line)) {
                std::string moves = placeGroup(work, group, field, result.nodes);
                if (!applyMoves(work, moves)) throw std::logic_error("a placement left the board");
                result.moves += moves;
                for (int tile : group) field.locked[static_cast<std::size_t>(tile - 1)] = true;
            }
        }
    }
    // The 4 x 4 corner left, renumbered as a board of its own: the moves mean the same there.
    Position corner{4, std::vector<std::uint8_t>(16)};
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            int value = work.cells[static_cast<std::size_t>((r + offset) * n + c + offset)];
            int renumbered = 0;
            if (value != 0) {
                renumbered = ((value - 1) / n - offset) * 4 + ((value - 1) % n - offset) + 1;
            }
            corner.cells[static_cast<std::size_t>(r * 4 + c)] =
                static_cast<std::uint8_t>(renumbered);
        }
    }
    SearchResult last = fifteen.solve(corner);
    result.moves += last.moves;
    result.nodes += last.nodes;
    return result;
}

}  // namespace tessix::solver

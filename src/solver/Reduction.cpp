#include "solver/Reduction.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <vector>

#include "solver/LowerBound.h"
#include "solver/Moves.h"

namespace tessix::solver {

namespace {

constexpr int maxGroup = 4;
// The most states one group's search may number: a byte or two each.
constexpr std::size_t maxGroupStates = std::size_t{4} << 20;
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
// cell, by a search over the empty cell and the group's cells, numbered among the free cells.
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
    std::vector<std::uint32_t> slotOf(static_cast<std::size_t>(cells));
    std::vector<int> cellOf;
    for (int cell = 0; cell < cells; ++cell) {
        if (field.locked[static_cast<std::size_t>(cell)]) continue;
        slotOf[static_cast<std::size_t>(cell)] = static_cast<std::uint32_t>(cellOf.size());
        cellOf.push_back(cell);
    }
    const auto free = static_cast<std::uint32_t>(cellOf.size());
    auto encode = [&](const GroupState& s) {
        std::uint32_t code = 0;
        for (int i = count - 1; i >= 0; --i) {
            code = code * free +
                   slotOf[static_cast<std::size_t>(s.cells[static_cast<std::size_t>(i)])];
        }
        return code * free + slotOf[static_cast<std::size_t>(s.empty)];
    };
    auto decode = [&](std::uint32_t code) {
        GroupState s;
        s.empty = cellOf[code % free];
        code /= free;
        for (int i = 0; i < count; ++i) {
            s.cells[static_cast<std::size_t>(i)] = cellOf[code % free];
            code /= free;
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

    // A* with the group's Manhattan distance, which changes by at most one a move and so never
    // overestimates what is left: the first goal taken from the queue is reached the shortest way.
    auto estimate = [&](const GroupState& s) {
        int h = 0;
        for (int i = 0; i < count; ++i) {
            int at = s.cells[static_cast<std::size_t>(i)], to = home[static_cast<std::size_t>(i)];
            h += std::abs(at / n - to / n) + std::abs(at % n - to % n);
        }
        return h;
    };
    std::size_t states = free;
    for (int i = 0; i < count; ++i) states *= free;
    // The move by which each state was best reached, and the moves to it.
    std::vector<std::uint8_t> reachedBy(states, unvisited);
    std::vector<std::uint8_t> cost(states, 255);
    // Open states by estimated total; within one total the deepest first.
    std::vector<std::vector<std::uint32_t>> open(1);
    const std::uint32_t startCode = encode(start);
    reachedBy[startCode] = startMark;
    cost[startCode] = 0;
    std::size_t total = static_cast<std::size_t>(estimate(start));
    open.resize(total + 1);
    open[total].push_back(startCode);
    std::uint32_t goal = 0;
    bool found = false;
    for (; total < open.size() && !found; ++total) {
        while (!open[total].empty() && !found) {
            const std::uint32_t code = open[total].back();
            open[total].pop_back();
            const GroupState s = decode(code);
            const int g = cost[code];
            if (static_cast<std::size_t>(g + estimate(s)) != total)
                continue;  // reached better since
            ++nodes;
            if (atHome(s)) {
                goal = code;
                found = true;
                break;
            }
            if (g + 1 >= 255) continue;
            for (int move = 0; move < 4; ++move) {
                int to = field.target(s.empty, move);
                if (to < 0) continue;
                GroupState t = s;
                t.empty = to;
                for (int i = 0; i < count; ++i) {
                    if (t.cells[static_cast<std::size_t>(i)] == to) {
                        t.cells[static_cast<std::size_t>(i)] = s.empty;
                    }
                }
                std::uint32_t next = encode(t);
                if (cost[next] <= g + 1) continue;
                cost[next] = static_cast<std::uint8_t>(g + 1);
                reachedBy[next] = static_cast<std::uint8_t>(move + 1);
                std::size_t f = static_cast<std::size_t>(g + 1 + estimate(t));
                if (f >= open.size()) open.resize(f + 1);
                open[f].push_back(next);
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

// The largest group whose search stays within maxGroupStates on this many free cells.
int groupLimit(int freeCells) {
    for (int size = maxGroup; size > 1; --size) {
        std::size_t states = static_cast<std::size_t>(freeCells);
        for (int k = 0; k < size; ++k) states *= static_cast<std::size_t>(freeCells);
        if (states <= maxGroupStates) return size;
    }
    return 1;
}

// A line of tiles in groups of at most `limit`, the larger groups last: the last tiles of a row
// or column need room to turn the corner together.
std::vector<std::vector<int>> groupsOf(const std::vector<int>& line, int limit) {
    const auto size = static_cast<std::size_t>(limit);
    std::vector<std::vector<int>> groups;
    std::size_t first = line.size() % size;
    if (first > 0) {
        groups.emplace_back(line.begin(), line.begin() + static_cast<std::ptrdiff_t>(first));
    }
    for (std::size_t at = first; at < line.size(); at += size) {
        groups.emplace_back(line.begin() + static_cast<std::ptrdiff_t>(at),
                            line.begin() + static_cast<std::ptrdiff_t>(at + size));
    }
    return groups;
}

// The m x m corner left at the bottom right once `offset` rows and columns are HOME, renumbered
// as a board of its own: the moves mean the same there.
Position cornerOf(const Position& work, int offset) {
    const int n = work.size;
    const int m = n - offset;
    Position corner{m, std::vector<std::uint8_t>(static_cast<std::size_t>(m * m))};
    for (int r = 0; r < m; ++r) {
        for (int c = 0; c < m; ++c) {
            int value = work.cells[static_cast<std::size_t>((r + offset) * n + c + offset)];
            int renumbered = 0;
            if (value != 0) {
                renumbered = ((value - 1) / n - offset) * m + ((value - 1) % n - offset) + 1;
            }
            corner.cells[static_cast<std::size_t>(r * m + c)] =
                static_cast<std::uint8_t>(renumbered);
        }
    }
    return corner;
}

struct Stage {
    Position work;
    Field field;
    std::string moves;
};

// Brings the top row and the left column of the corner at `offset` HOME, the row or the column
// first, and the corner cell with the line placed first.
Stage placeStage(const Position& work, const Field& field, int offset, bool columnFirst,
                 std::uint64_t& nodes) {
    const int n = work.size;
    Stage stage{work, field, ""};
    std::vector<int> first, second;
    for (int k = offset; k < n; ++k) {
        int along = offset * n + k + 1, down = k * n + offset + 1;
        (columnFirst ? first : second).push_back(down);
        (columnFirst ? second : first).push_back(along);
    }
    second.erase(second.begin());
    for (const auto* line : {&first, &second}) {
        int freeCells = 0;
        for (bool locked : stage.field.locked) freeCells += locked ? 0 : 1;
        for (const std::vector<int>& group : groupsOf(*line, groupLimit(freeCells))) {
            std::string moves = placeGroup(stage.work, group, stage.field, nodes);
            if (!applyMoves(stage.work, moves))
                throw std::logic_error("a placement left the board");
            stage.moves += moves;
            for (int tile : group) stage.field.locked[static_cast<std::size_t>(tile - 1)] = true;
        }
    }
    return stage;
}

}  // namespace

PartialReduction reduceTo(const Position& position, int size) {
    const int n = position.size;
    if (n < 5 || n > maxSolverSize || size < 4 || size >= n ||
        !checkPosition(position).solvable()) {
        throw std::invalid_argument("not a solvable 5 x 5 or 6 x 6 position to reduce");
    }
    PartialReduction result;
    Stage current{position, Field{n, std::vector<bool>(static_cast<std::size_t>(n * n), false)},
                  ""};
    int offset = 0;
    for (; n - offset > size; ++offset) {
        // Of the two orders, the one whose moves and the lower bound of the corner it leaves
        // promise less.
        Stage best;
        int bestPromise = 0;
        for (bool columnFirst : {false, true}) {
            Stage stage =
                placeStage(current.work, current.field, offset, columnFirst, result.nodes);
            int promise = static_cast<int>(stage.moves.size()) +
                          manhattanWithConflicts(cornerOf(stage.work, offset + 1));
            if (!columnFirst || promise < bestPromise) {
                bestPromise = promise;
                best = std::move(stage);
            }
        }
        current.moves += best.moves;
        current.work = std::move(best.work);
        current.field = std::move(best.field);
    }
    result.moves = std::move(current.moves);
    result.corner = cornerOf(current.work, offset);
    return result;
}

ReductionResult solveByReduction(const Position& position, const FifteenSolver& fifteen) {
    PartialReduction reduced = reduceTo(position, 4);
    SearchResult last = fifteen.solve(reduced.corner);
    return {reduced.moves + last.moves, reduced.nodes + last.nodes};
}

}  // namespace tessix::solver

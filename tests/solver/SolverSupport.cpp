/*
 * Builds test boards, draws repeatable random positions and hands out pattern tables. A draw
 * shuffles HOME with numbers from one seeded state, so it depends on the draws before it. The
 * tables sit in function-local statics, made on first use and then shared by the whole process.
 * The standard and small 5 x 5 tables go through one folder on disk, while smallTables() builds
 * its own without it.
 */
#include "solver/SolverSupport.h"

#include <filesystem>
#include <memory>

#include "platform/files/DirectoryFiles.h"

namespace tessix::testing {

using solver::Position;

// The count is not checked against n, so a test can also make malformed boards, such as an empty 5
// x 5 one.
Position board(int n, std::initializer_list<int> values) {
    Position position{n, {}};
    for (int value : values) position.cells.push_back(static_cast<std::uint8_t>(value));
    return position;
}

Position fromEmptyFirst(std::initializer_list<int> values) {
    Position position{4, std::vector<std::uint8_t>(16)};
    std::size_t cell = 15;
    for (int value : values) {
        // Filling from cell 15 down is the half turn: a leading 13 puts tile 3 in the last cell.
        // Takes at most 16 values.
        position.cells[cell--] = static_cast<std::uint8_t>(value == 0 ? 0 : 16 - value);
    }
    return position;
}

std::uint64_t PositionSource::below(std::uint64_t bound) {
    for (;;) {
        // splitmix64
        std::uint64_t z = (state_ += 0x9e3779b97f4a7c15u);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9u;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebu;
        z ^= z >> 31;
        // Draws past the last whole multiple of bound are thrown away, or small remainders would
        // come up more often. The bound must not be 0.
        if (z < UINT64_MAX - UINT64_MAX % bound) return z % bound;
    }
}

Position PositionSource::next(int n) {
    Position position = solver::homePosition(n);
    for (std::size_t k = position.cells.size() - 1; k > 0; --k) {
        std::swap(position.cells[k], position.cells[below(k + 1)]);
    }
    if (!solver::checkPosition(position).solvable()) {
        // Swapping two tiles pairs the unsolvable half one to one with the solvable half.
        std::size_t a = position.cells[0] == 0 ? 1 : 0;
        // Both cells must hold tiles: with the empty cell at 0 this swaps 1 and 2, with it at 1,
        // cells 0 and 2.
        std::size_t b = position.cells[a + 1] == 0 ? a + 2 : a + 1;
        std::swap(position.cells[a], position.cells[b]);
    }
    return position;
}

namespace {

DirectoryFiles& sharedFolder() {
    static DirectoryFiles folder = [] {
        std::filesystem::create_directories(TESSIX_TEST_TABLES);
        return DirectoryFiles(TESSIX_TEST_TABLES);
    }();
    return folder;
}

}  // namespace

const solver::FifteenTables& standardTables() {
    static const std::unique_ptr<solver::FifteenTables> tables = [] {
        solver::TableObserver quiet;
        return std::make_unique<solver::FifteenTables>(
            solver::FifteenTables::obtain(solver::standardPartition(), &sharedFolder(), quiet));
    }();
    return *tables;
}

Files& standardTableFolder() {
    // Called for its effect on the folder; the tables returned are not needed here.
    standardTables();
    // Small 5 x 5 tables too, so that a solver on the folder with smallFiveEffort() finds
    // every table there.
    static const bool five = [] {
        solver::TableObserver quiet;
        solver::FifteenTables::obtain(smallFiveGroups(), &sharedFolder(), quiet);
        return true;
    }();
    (void)five;
    return sharedFolder();
}

const std::vector<solver::Pattern>& smallFiveGroups() {
    static const std::vector<solver::Pattern> groups = {
        {5, {1, 2, 6, 7}},     {5, {3, 4, 5, 8}},     {5, {9, 10, 14, 15}},
        {5, {11, 12, 16, 17}}, {5, {13, 18, 19, 20}}, {5, {21, 22, 23, 24}}};
    return groups;
}

solver::SolverEffort smallFiveEffort(std::uint64_t nodes) {
    solver::SolverEffort effort;
    effort.fiveNodes = nodes;
    effort.fiveGroups = smallFiveGroups();
    return effort;
}

const solver::FifteenTables& smallTables() {
    static const std::unique_ptr<solver::FifteenTables> tables = [] {
        std::vector<solver::Pattern> groups = {
            {4, {1, 2, 5, 6}}, {4, {3, 4, 7, 8}}, {4, {9, 10, 13, 14}}, {4, {11, 12, 15}}};
        return std::make_unique<solver::FifteenTables>(solver::FifteenTables::build(groups));
    }();
    return *tables;
}

}  // namespace tessix::testing

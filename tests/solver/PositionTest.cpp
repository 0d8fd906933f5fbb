// Positions the solver refuses, and the reflection it uses.
#include <gtest/gtest.h>

#include "solver/Position.h"
#include "solver/SolverSupport.h"

namespace tessix {
namespace {

using solver::Position;
using solver::Problem;

// Tests which positions the solver accepts and how letters move tiles. The rows of `Refused` feed
// one parameterized test, which compares both the problem found and its wording; the plain tests
// after it cover solvable boards of each size from 3 to 6, the direction each letter stands for,
// and the reflection, which must carry a position and its moves across together.
struct Refused {
    const char* name;
    Position position;
    Problem problem;
    std::string text;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// `Refused`; failures then print the row's name.
void PrintTo(const Refused& c, std::ostream* os) {
    *os << c.name;
}

class RefusedPosition : public ::testing::TestWithParam<Refused> {};

TEST_P(RefusedPosition, IsNamedInPlainWords) {
    const Refused& c = GetParam();
    solver::PositionCheck check = solver::checkPosition(c.position);
    EXPECT_EQ(check.problem, c.problem);
    EXPECT_FALSE(check.solvable());
    EXPECT_EQ(solver::problemText(check, c.position.size), c.text);
}

// Several rows break more than one rule, so they also fix which problem is reported. NoEmptyCell
// repeats tile 8 yet must be named for the missing 0, and TwoEmptyCells must not be called a
// repeated tile. EmptyCellRowParity4x4 has no inversions, but with the empty cell one row up on an
// even width their number would have to be odd. The names become test names, so they must be
// unique and without spaces.
INSTANTIATE_TEST_SUITE_P(
    Positions, RefusedPosition,
    ::testing::Values(
        Refused{"TwoTilesSwapped3x3", testing::board(3, {2, 1, 3, 4, 5, 6, 7, 8, 0}),
                Problem::wrongParity,
                "it lies in the half of all positions that cannot reach HOME (swapping two tiles "
                "would mend it)"},
        Refused{"FifteenAndFourteen",
                testing::board(4, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15, 14, 0}),
                Problem::wrongParity,
                "it lies in the half of all positions that cannot reach HOME (swapping two tiles "
                "would mend it)"},
        // The empty cell one row up with the tiles in order: an odd number of rows away.
        Refused{"EmptyCellRowParity4x4",
                testing::board(4, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 0, 12, 13, 14, 15}),
                Problem::wrongParity,
                "it lies in the half of all positions that cannot reach HOME (swapping two tiles "
                "would mend it)"},
        Refused{"RepeatedTile", testing::board(3, {1, 2, 3, 4, 5, 5, 7, 8, 0}),
                Problem::repeatedTile, "tile 5 appears more than once"},
        Refused{"NoEmptyCell", testing::board(3, {1, 2, 3, 4, 5, 6, 7, 8, 8}), Problem::noEmptyCell,
                "there is no empty cell (0)"},
        Refused{"TwoEmptyCells", testing::board(3, {1, 2, 3, 4, 5, 6, 7, 0, 0}),
                Problem::severalEmptyCells, "there are 2 empty cells (0); a board has one"},
        Refused{"ValueTooLarge", testing::board(3, {1, 2, 3, 4, 5, 6, 7, 9, 0}),
                Problem::valueOutOfRange,
                "the value 9 is no cell of a 3 x 3 board (the values are 0 to 8)"},
        Refused{"TooFewCells", testing::board(3, {1, 2, 3, 0}), Problem::wrongCellCount,
                "a 3 x 3 board has 9 cells, not 4"},
        Refused{"SevenBySeven", solver::homePosition(7), Problem::badSize,
                "the board must be 3 x 3, 4 x 4, 5 x 5 or 6 x 6"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(Position, SolvablePositionsOfEverySizePass) {
    testing::PositionSource source(1);
    for (int n = 3; n <= 6; ++n) {
        EXPECT_TRUE(solver::checkPosition(solver::homePosition(n)).solvable());
        // A legal move keeps a position solvable; the generator's positions are too.
        Position moved = solver::homePosition(n);
        // Fits even the smallest board: on 3 x 3 the empty cell goes from the bottom right to the
        // top right, the top left, down one row, and ends in the centre.
        ASSERT_TRUE(solver::applyMoves(moved, "DDRRUL"));
        EXPECT_TRUE(solver::checkPosition(moved).solvable());
        EXPECT_TRUE(solver::checkPosition(source.next(n)).solvable());
    }
}

TEST(Position, MovesNameTheDirectionTheTileSlides) {
    Position position = solver::homePosition(3);
    // D: the tile above the empty cell slides down; R: the tile on its left slides right.
    ASSERT_TRUE(solver::applyMoves(position, "DR"));
    EXPECT_EQ(position.cells, testing::board(3, {1, 2, 3, 4, 0, 5, 7, 8, 6}).cells);
    // Undoes "DR": the opposite letters in reverse order.
    ASSERT_TRUE(solver::applyMoves(position, "LU"));
    EXPECT_EQ(position.cells, solver::homePosition(3).cells);
    Position home = solver::homePosition(3);
    EXPECT_FALSE(solver::applyMoves(home, "U"));  // no tile below the empty cell
    // Starts from a fresh HOME, so this check does not depend on what the refused move left
    // behind.
    home = solver::homePosition(3);
    EXPECT_FALSE(solver::applyMoves(home, "X"));
}

// Reflecting and then moving is moving with reflected letters and then reflecting.
TEST(Position, TheReflectionKeepsHomeAndCarriesMovesAcross) {
    // Swapping rows and columns alone would put tile 6 in the second cell, so HOME stays HOME only
    // if the tiles are renumbered as well.
    EXPECT_EQ(solver::transposed(solver::homePosition(5)).cells, solver::homePosition(5).cells);
    Position before = solver::homePosition(4);
    ASSERT_TRUE(solver::applyMoves(before, "DDRUL"));
    const std::string moves = "DRRULU";
    Position after = before;
    ASSERT_TRUE(solver::applyMoves(after, moves));
    Position mirror = solver::transposed(before);
    // "DRRULU" becomes "RDDLUL". The empty cell ends in row 3, column 2 on the plain board and in
    // row 2, column 3 on the mirrored one, counting from 0.
    ASSERT_TRUE(solver::applyMoves(mirror, solver::transposeMoves(moves)));
    EXPECT_EQ(mirror.cells, solver::transposed(after).cells);
    EXPECT_EQ(solver::transposeMoves("DLRU"), "RUDL");
}

}  // namespace
}  // namespace tessix

/*
 * Shows the frame block of a board size on a console and reads the display back to check lines,
 * cells and shadow. A table of places ties the drawn frame to cellScreenRow and cellScreenColumn,
 * so a frame that moves without them, or the other way round, fails. The shadow comes from the
 * console state and not from the block, so a test that wants one sets it before showBlock.
 */
#include <gtest/gtest.h>

#include "display/Glyphs.h"
#include "display/Pictures.h"

namespace tessix {
namespace {

using test::pictureAt;

// Code page 437 double-line characters. A tee is named after the direction its stem points, so
// teeDown sits on the top edge.
constexpr std::uint8_t doubleTopLeft = 201, doubleTopRight = 187, doubleBottomLeft = 200,
                       doubleBottomRight = 188, teeDown = 203, teeUp = 202, teeRight = 204,
                       teeLeft = 185, cross = 206, horizontalLine = 205, verticalLine = 186;

// A console with the board frame's drop shadow switched on, as the board drawing uses it.
ConsoleState consoleWithShadow() {
    ConsoleState console;
    console.shadow.on = true;
    console.shadow.attributeOnly = true;
    console.shadow.attr = 0x08;
    // Two columns beside the block; the strip below it is still one row high.
    console.shadow.width = 2;
    return console;
}

// The frame is 4 * n + 1 rows by 9 * n + 1 columns: a cell is 3 by 8 with a line before it, and
// one more line closes the frame. For n = 5 that is 21 by 46, rows 3 to 23 and columns 5 to 50,
// and the last cell starts at row 4 + 4 * 4 = 20.
struct Geometry {
    int n;
    int top, bottom, left, right;  // frame rows and columns on the screen
    int firstRow, firstColumn;     // cell (1, 1)
    int lastRow, lastColumn;       // cell (n, n)
};

const Geometry geometries[] = {
    {6, 1, 25, 1, 55, 2, 2, 22, 47},
    {5, 3, 23, 5, 50, 4, 6, 20, 42},
    {4, 5, 21, 9, 45, 6, 10, 18, 37},
    {3, 7, 19, 13, 40, 8, 14, 16, 32},
};

void PrintTo(const Geometry& g, std::ostream* os) {
    *os << g.n << " x " << g.n;
}

class FrameGeometry : public ::testing::TestWithParam<Geometry> {};

TEST_P(FrameGeometry, FrameLandsAtItsPlaceAndEveryCellIsASlot) {
    const Geometry& g = GetParam();
    ConsoleState console = test::showOnFreshConsole(boardFrameBlock(g.n));
    const Page& screen = console.display;
    EXPECT_EQ(screen.at(g.top, g.left).ch, doubleTopLeft);
    EXPECT_EQ(screen.at(g.top, g.right).ch, doubleTopRight);
    EXPECT_EQ(screen.at(g.bottom, g.left).ch, doubleBottomLeft);
    EXPECT_EQ(screen.at(g.bottom, g.right).ch, doubleBottomRight);
    // The 6 x 6 frame starts on row 1 and has no row above to look at. A default Cell is a place
    // where nothing was drawn.
    if (g.top > 1) {
        EXPECT_EQ(screen.at(g.top - 1, g.left), Cell{});
    }
    if (g.right < 80) {
        EXPECT_EQ(screen.at(g.top, g.right + 1), Cell{});
    }

    EXPECT_EQ(cellScreenRow(g.n, 1), g.firstRow);
    EXPECT_EQ(cellScreenColumn(g.n, 1), g.firstColumn);
    EXPECT_EQ(cellScreenRow(g.n, g.n), g.lastRow);
    EXPECT_EQ(cellScreenColumn(g.n, g.n), g.lastColumn);
    for (int r = 1; r <= g.n; ++r) {
        for (int c = 1; c <= g.n; ++c) {
            int row = cellScreenRow(g.n, r), column = cellScreenColumn(g.n, c);
            EXPECT_EQ(pictureAt(screen, row, column, 8), "FUUUUUUU") << r << "," << c;
            EXPECT_EQ(pictureAt(screen, row + 1, column, 8), "F.......") << r << "," << c;
            EXPECT_EQ(pictureAt(screen, row + 2, column, 8), "F.......") << r << "," << c;
            for (int y = 0; y < 3; ++y) {
                for (int x = 0; x < 8; ++x) ASSERT_EQ(screen.at(row + y, column + x).attr, 0x70);
            }
            // The positions touching the slot have to be frame lines, which shows that the cell
            // functions point right behind a line and not one place off.
            EXPECT_EQ(screen.at(row, column - 1).ch, verticalLine);
            EXPECT_EQ(screen.at(row, column - 1).attr, 0x60);
            EXPECT_EQ(screen.at(row - 1, column).ch, horizontalLine);
            EXPECT_EQ(screen.at(row - 1, column).attr, 0x60);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(BoardFrame, FrameGeometry, ::testing::ValuesIn(geometries),
                         [](const auto& p) { return "size" + std::to_string(p.param.n); });

TEST(BoardFrame, SixBySixFillsRowsOneToTwentyFiveAndColumnsOneToFiftyFiveWithoutShadow) {
    ConsoleState console = consoleWithShadow();
    showBlock(console, boardFrameBlock(6));
    for (int row = 1; row <= 25; ++row) {
        for (int column = 1; column <= 80; ++column) {
            // With 25 rows the frame fills the screen's height, and no shadow shows although the
            // console has it switched on.
            bool inside = column <= 55;
            ASSERT_EQ(console.display.at(row, column).ch != 0, inside) << row << "," << column;
            if (!inside) {
                ASSERT_EQ(console.display.at(row, column).attr, 0) << row << "," << column;
            }
        }
    }
}

TEST(BoardFrame, FiveByFiveCornersJunctionsAndShadow) {
    ConsoleState console = consoleWithShadow();
    showBlock(console, boardFrameBlock(5));
    const Page& screen = console.display;
    struct Expected {
        int row, column;
        std::uint8_t ch;
    };
    // Lines lie on every ninth column from 5 and every fourth row from 3, so (11, 23) is the
    // crossing two lines down and two across.
    const Expected junctions[] = {
        {3, 5, doubleTopLeft},
        {3, 50, doubleTopRight},
        {23, 5, doubleBottomLeft},
        {23, 50, doubleBottomRight},
        {3, 14, teeDown},
        {3, 41, teeDown},
        {23, 14, teeUp},
        {23, 41, teeUp},
        {7, 5, teeRight},
        {19, 5, teeRight},
        {7, 50, teeLeft},
        {19, 50, teeLeft},
        {7, 14, cross},
        {19, 41, cross},
        {11, 23, cross},
        {3, 6, horizontalLine},
        {4, 5, verticalLine},
        {22, 50, verticalLine},
    };
    for (const Expected& e : junctions) {
        EXPECT_EQ(screen.at(e.row, e.column).ch, e.ch) << e.row << "," << e.column;
        EXPECT_EQ(screen.at(e.row, e.column).attr, 0x60) << e.row << "," << e.column;
    }
    for (int row = 4; row <= 23; ++row) {
        for (int column : {51, 52})
            EXPECT_EQ(screen.at(row, column).attr, 0x08) << row << "," << column;
    }
    for (int column = 7; column <= 52; ++column)
        EXPECT_EQ(screen.at(24, column).attr, 0x08) << column;
    // The places just past the ends of the shadow, which starts one row below the top edge and two
    // columns in from the left.
    EXPECT_EQ(screen.at(3, 51), Cell{});
    EXPECT_EQ(screen.at(24, 6), Cell{});
    EXPECT_EQ(screen.at(24, 53), Cell{});
    EXPECT_EQ(screen.at(4, 53), Cell{});
}

TEST(BoardFrame, SizesWithoutAFrameAreRefused) {
    EXPECT_THROW(boardFrameBlock(2), std::out_of_range);
    EXPECT_THROW(boardFrameBlock(7), std::out_of_range);
    EXPECT_THROW(boardRowOffset(7), std::out_of_range);
}

}  // namespace
}  // namespace tessix

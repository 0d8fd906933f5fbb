/*
 * Checks how colours, text and screen blocks end up as cells of the 25 by 80 pages in a
 * ConsoleState. The drawing tests start from a fresh state, set modes in it where needed, draw,
 * and read cells back by row and column counted from 1. An unwritten cell holds character 0, which
 * shows what was left alone.
 */
#include <gtest/gtest.h>

#include "console/Console.h"

namespace tessix {
namespace {

// The case of 31 on 1 shows the rule: 31 is 16 + 15, the 16 sets the blink bit 0x80, the
// background gives 0x10 and the rest 0x0F, together 0x9F.
TEST(MakeAttr, CombinesColoursAndBlink) {
    struct Case {
        int fg, bg;
        std::uint8_t attr;
    };
    for (auto [fg, bg, attr] : {Case{15, 6, 0x6F}, Case{31, 1, 0x9F}, Case{15, 1, 0x1F},
                                Case{0, 7, 0x70}, Case{2, 1, 0x12}, Case{16, 0, 0x80}}) {
        EXPECT_EQ(makeAttr(fg, bg), attr) << fg << " on " << bg;
    }
}

// A background of 7 stays as reverse video with a black foreground, so 0xF1 becomes 0xF0. Other
// backgrounds go black and the foreground keeps just its intensity: 0x62 becomes 0x07 and 0x6F
// becomes 0x0F.
TEST(MonochromeAttr, KeepsIntensityAndBlink) {
    struct Case {
        std::uint8_t in, out;
    };
    for (auto [in, out] : {Case{0x6F, 0x0F}, Case{0x60, 0x07}, Case{0x1F, 0x0F}, Case{0x70, 0x70},
                           Case{0x8F, 0x8F}, Case{0x62, 0x07}, Case{0xF1, 0xF0}}) {
        EXPECT_EQ(monochromeAttr(in), out) << std::hex << int(in);
    }
}

TEST(PrintAt, WritesCellsInTheGivenColoursAndLeavesTheCursorBehind) {
    ConsoleState console;
    printAt(console, 15, 4, 12, 63, "You sure?");
    EXPECT_EQ(console.display.at(12, 63).ch, 'Y');
    EXPECT_EQ(console.display.at(12, 71).ch, '?');
    EXPECT_EQ(console.display.at(12, 71).attr, 0x4F);
    // The nine characters fill columns 63 to 71; the next cell stays unwritten although the cursor
    // now stands on it.
    EXPECT_EQ(console.display.at(12, 72).ch, 0);
    EXPECT_EQ(console.cursorColumn, 72);
    EXPECT_EQ(console.fg, 15);
    EXPECT_EQ(console.bg, 4);
}

TEST(ClearScreen, FillsWithSpacesInTheCurrentColours) {
    ConsoleState console;
    setColours(console, 15, 1);
    clearScreen(console);
    for (int row : {1, 13, 25}) {
        for (int column : {1, 40, 80}) {
            EXPECT_EQ(console.display.at(row, column), (Cell{' ', 0x1F}));
        }
    }
}

ScreenBlock mappedBlock() {
    ScreenBlock block(3, 10, 2, 1, 'x', 1);
    ColourMap map;
    map.fill(0x6F);
    // Colour numbers count from 1 and the map from 0, so colour 2 picks map[1]: the first cell
    // becomes 0x6F, the second 0x60.
    map[1] = 0x60;
    block.colourMap = map;
    block.colourAt(1, 2) = 2;
    return block;
}

// A row or column of 0 means the block's own, and either can be replaced alone.
TEST(ShowBlock, UsesItsDefaultPlaceOrTheGivenOne) {
    ConsoleState console;
    ScreenBlock block(3, 10, 1, 1, 'a', 0x1F);
    showBlock(console, block);
    EXPECT_EQ(console.display.at(3, 10), (Cell{'a', 0x1F}));
    showBlock(console, block, 7, 0);
    EXPECT_EQ(console.display.at(7, 10), (Cell{'a', 0x1F}));
    showBlock(console, block, 0, 20);
    EXPECT_EQ(console.display.at(3, 20), (Cell{'a', 0x1F}));
}

TEST(ShowBlock, ColoursComeFromTheBlockMapOrTheGlobalMap) {
    ConsoleState console;
    ColourMap highlight;
    highlight.fill(0x4E);
    // Loading the map changes no colours yet; it takes effect with setGlobalMapMode.
    loadGlobalMap(console, highlight);
    showBlock(console, mappedBlock());
    EXPECT_EQ(console.display.at(3, 10).attr, 0x6F);
    EXPECT_EQ(console.display.at(3, 11).attr, 0x60);
    setGlobalMapMode(console, true);
    showBlock(console, mappedBlock());
    EXPECT_EQ(console.display.at(3, 10).attr, 0x4E);
    EXPECT_EQ(console.display.at(3, 11).attr, 0x4E);
    // Blocks with attributes of their own ignore the map mode.
    showBlock(console, ScreenBlock(1, 1, 1, 1, 'a', 0x17));
    EXPECT_EQ(console.display.at(1, 1).attr, 0x17);
}

TEST(ShowBlock, MonochromeMappingConvertsEveryCell) {
    ConsoleState console;
    setMonochromeMapping(console);
    showBlock(console, mappedBlock());
    EXPECT_EQ(console.display.at(3, 10).attr, 0x0F);
    EXPECT_EQ(console.display.at(3, 11).attr, 0x07);
}

TEST(ShowBlock, GoesToTheOffScreenPageWhileItIsTheTarget) {
    ConsoleState console;
    setTarget(console, Target::offScreen);
    showBlock(console, ScreenBlock(2, 2, 1, 1, 'p', 0x1F));
    setTarget(console, Target::display);
    EXPECT_EQ(console.screenBuffer.at(2, 2).ch, 'p');
    EXPECT_EQ(console.display.at(2, 2).ch, 0);
}

TEST(DropShadow, ShadesTwoColumnsRightAndTheRowBelowKeepingCharacters) {
    ConsoleState console;
    console.display.fill({'.', 0x1F});
    console.shadow = {true, true, ' ', 0x08, 2};
    // The frame covers columns 5 to 50 and rows 3 to 23, so the shadow lies in columns 51 and 52
    // from row 4 and in row 24 from column 7.
    showBlock(console, ScreenBlock(3, 5, 46, 21, '#', 0x60));  // the 5 x 5 board frame
    EXPECT_EQ(console.display.at(3, 51), (Cell{'.', 0x1F}));   // not beside the first row
    EXPECT_EQ(console.display.at(4, 51), (Cell{'.', 0x08}));
    EXPECT_EQ(console.display.at(23, 52), (Cell{'.', 0x08}));
    EXPECT_EQ(console.display.at(23, 53), (Cell{'.', 0x1F}));
    EXPECT_EQ(console.display.at(24, 6), (Cell{'.', 0x1F}));
    EXPECT_EQ(console.display.at(24, 7), (Cell{'.', 0x08}));
    EXPECT_EQ(console.display.at(24, 52), (Cell{'.', 0x08}));
    EXPECT_EQ(console.display.at(25, 7), (Cell{'.', 0x1F}));
}

// Where one part of the shadow lacks room, the other is left out too: column 56 stays unshaded
// though only the row below is missing.
TEST(DropShadow, IsLeftOutWhereItWouldNotFit) {
    ConsoleState console;
    console.display.fill({'.', 0x1F});
    console.shadow = {true, true, ' ', 0x08, 2};
    showBlock(console, ScreenBlock(1, 1, 55, 25, '#', 0x60));  // the 6 x 6 frame reaches row 25
    EXPECT_EQ(console.display.at(2, 56), (Cell{'.', 0x1F}));
    showBlock(console, ScreenBlock(1, 70, 10, 5, '#', 0x60));  // right edge past column 78
    EXPECT_EQ(console.display.at(6, 75), (Cell{'.', 0x1F}));
}

}  // namespace
}  // namespace tessix

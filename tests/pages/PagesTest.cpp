/*
 * Checks the content of the title, history, demo board and help pages cell by cell, without keys
 * or timing. Each page is a screen block that is drawn on a fresh console, and the resulting 80 by
 * 25 page is compared with tables of expected text, colours and box positions. The tables drive
 * parameterised tests, so a new row in a table becomes a new test, named after its data. Tests for
 * single pages follow, and the demo board at the end is checked tile by tile, then its frame,
 * background and shadow. Rows and columns count from 1 throughout.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "console/Console.h"
#include "display/Glyphs.h"
#include "display/Pictures.h"
#include "pages/Pages.h"

namespace tessix {
namespace {

using test::pictureAt;
using test::textAt;

constexpr std::string_view helpPrompt = "Press Any Key For Next Screen Or [ESC] For Main Menu:";

struct NamedPage {
    const char* name;
    // A std::function, since the help pages need a number bound in a lambda while the others are
    // plain functions. The lambdas spell out the reference return type; without it they would
    // return a copy of the block.
    std::function<const ScreenBlock&()> block;
    std::uint8_t colour;  // the page's own colour
};

// The names are also keys: fixedLines finds its page by them, and they become part of test names,
// so they must be unique and free of spaces.
const NamedPage pages[] = {
    {"title", titlePage, 0x0F},
    {"history", historyPage, 0x6F},
    {"demoBoard", demoBoardPage, 0x17},
    {"help1", []() -> const ScreenBlock& { return helpPage(1); }, 0x1F},
    {"help2", []() -> const ScreenBlock& { return helpPage(2); }, 0x2F},
    {"help3", []() -> const ScreenBlock& { return helpPage(3); }, 0x3F},
    {"help4", []() -> const ScreenBlock& { return helpPage(4); }, 0x4F},
    {"help5", []() -> const ScreenBlock& { return helpPage(5); }, 0x5F},
    {"help6", []() -> const ScreenBlock& { return helpPage(6); }, 0x6F},
};

Page render(const ScreenBlock& block) {
    return test::showOnFreshConsole(block).display;
}

// GoogleTest finds this overload through the namespace of NamedPage and prints the name in failure
// messages.
void PrintTo(const NamedPage& page, std::ostream* os) {
    *os << page.name;
}

class EveryPage : public ::testing::TestWithParam<NamedPage> {};

TEST_P(EveryPage, FillsTheWholeScreenFromRowOneColumnOne) {
    const ScreenBlock& block = GetParam().block();
    EXPECT_EQ(block.width, 80);
    EXPECT_EQ(block.height, 25);
    EXPECT_EQ(block.defaultRow, 1);
    EXPECT_EQ(block.defaultColumn, 1);
    // Without a colour map the block brings its own colours.
    EXPECT_FALSE(block.colourMap.has_value());
    Page screen = render(block);
    for (int row = 1; row <= 25; ++row) {
        for (int column = 1; column <= 80; ++column) {
            // Character 0 would mean a cell that the block left unset; a blank must be a real
            // space. ASSERT stops at the first bad cell instead of reporting up to 2000.
            ASSERT_NE(screen.at(row, column).ch, 0) << row << "," << column;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Pages, EveryPage, ::testing::ValuesIn(pages),
                         [](const auto& p) { return std::string(p.param.name); });

// A fixed line: its row holds nothing but this text, in the given colour, on the page colour.
struct FixedLine {
    const char* page;
    int row;
    int column;
    std::string_view text;
    std::uint8_t colour;
};

// The prompt's row and column differ from one help page to the next, so each page needs its own
// entry. The page and row together form the test name and must not occur twice.
const FixedLine fixedLines[] = {
    {"title", 2, 33, "TESSIX CHALLENGE", 0x0F},
    {"title", 25, 34, "Press Any Key", 0x8F},
    {"history", 2, 23, "A Brief History of TESSIX CHALLENGE:", 0x6F},
    {"history", 24, 26, "Press Any Key For Next Screen:", 0x6F},
    {"demoBoard", 2, 33, "TESSIX CHALLENGE", 0x1F},
    {"demoBoard", 23, 22, "Can you solve this puzzle in 54 moves?", 0x1F},
    {"help1", 2, 30, "TESSIX CHALLENGE HELP", 0x1F},
    {"help1", 24, 12, helpPrompt, 0x1F},
    {"help2", 24, 12, helpPrompt, 0x2F},
    {"help3", 22, 15, helpPrompt, 0x3F},
    {"help4", 21, 12, helpPrompt, 0x4F},
    {"help5", 24, 10, helpPrompt, 0x5F},
    {"help6", 2, 5, "SPECIAL FEATURES OF TESSIX:", 0x6F},
    {"help6", 10, 5, "FEATURES AVAILABLE FROM THE MOVE MENU INCLUDE:", 0x6F},
    {"help6", 24, 10, "Any Key Returns To The Main Menu.", 0x6F},
};

const NamedPage& pageNamed(std::string_view name) {
    for (const NamedPage& page : pages) {
        if (page.name == name) return page;
    }
    // Reached only when a table entry names a page that is not in the list, which is a mistake in
    // the test data.
    throw std::logic_error("no such page");
}

void PrintTo(const FixedLine& line, std::ostream* os) {
    *os << line.page << " row " << line.row;
}

class FixedLines : public ::testing::TestWithParam<FixedLine> {};

TEST_P(FixedLines, RowHoldsOnlyItsText) {
    const FixedLine& line = GetParam();
    const NamedPage& page = pageNamed(line.page);
    Page screen = render(page.block());
    // One past the last column of the text: "Press Any Key" at column 34 has 13 characters, so end
    // is 47 and the text covers 34 to 46.
    int end = line.column + static_cast<int>(line.text.size());
    for (int column = 1; column <= 80; ++column) {
        bool inText = column >= line.column && column < end;
        // Columns count from 1 but the string from 0, hence the difference; the index is only
        // formed inside the text.
        char expected = inText ? line.text[static_cast<std::size_t>(column - line.column)] : ' ';
        ASSERT_EQ(static_cast<char>(screen.at(line.row, column).ch), expected)
            << "column " << column;
        // Blanks inside the text carry the text's colour and the rest of the row the page's, which
        // matters on the demo board, where they are 0x1F and 0x17.
        ASSERT_EQ(screen.at(line.row, column).attr, inText ? line.colour : page.colour)
            << "column " << column;
    }
}

INSTANTIATE_TEST_SUITE_P(Pages, FixedLines, ::testing::ValuesIn(fixedLines), [](const auto& p) {
    return std::string(p.param.page) + "Row" + std::to_string(p.param.row);
});

TEST(Pages, TitleHelpAndHistoryPagesAreAllInTheirPageColour) {
    for (const NamedPage& page : pages) {
        // The demo board mixes several colours and has its own tests below.
        if (std::string_view(page.name) == "demoBoard") continue;
        Page screen = render(page.block());
        for (int row = 1; row <= 25; ++row) {
            for (int column = 1; column <= 80; ++column) {
                // The title's "Press Any Key" is the one exception: 0x8F is the page's 0x0F with
                // the blink bit 0x80 set.
                bool blinking = std::string_view(page.name) == "title" && row == 25 &&
                                column >= 34 && column <= 46;
                ASSERT_EQ(screen.at(row, column).attr, blinking ? 0x8F : page.colour)
                    << page.name << " " << row << "," << column;
            }
        }
    }
}

// One function key box: three rows high from top, seven columns wide with its sides.
struct KeyBox {
    int page;
    int top;
    std::string_view inner;  // the five cells inside the box
};

const KeyBox keyBoxes[] = {
    {1, 13, " F1  "}, {1, 16, " F2  "}, {2, 3, " F3  "}, {3, 4, " F4  "},  {3, 8, " F5  "},
    {3, 12, " F6  "}, {4, 3, " F7  "},  {4, 7, " F8  "}, {4, 11, " F9  "}, {4, 17, " F10 "},
};

void PrintTo(const KeyBox& box, std::ostream* os) {
    *os << "help " << box.page << " row " << box.top;
}

class KeyBoxes : public ::testing::TestWithParam<KeyBox> {};

TEST_P(KeyBoxes, DoubleLineBoxAtColumnsThreeToNineWithTheDescriptionAfterIt) {
    const KeyBox& box = GetParam();
    Page screen = render(helpPage(box.page));
    // Double-line box characters of code page 437: 0xC9 and 0xBB are the upper corners, 0xC8 and
    // 0xBC the lower ones, 0xCD the horizontal and 0xBA the vertical line.
    const std::string top = "\xC9\xCD\xCD\xCD\xCD\xCD\xBB";
    const std::string bottom = "\xC8\xCD\xCD\xCD\xCD\xCD\xBC";
    EXPECT_EQ(textAt(screen, box.top, 3, 7), top);
    EXPECT_EQ(textAt(screen, box.top + 1, 3, 7), "\xBA" + std::string(box.inner) + "\xBA");
    EXPECT_EQ(textAt(screen, box.top + 2, 3, 7), bottom);
    EXPECT_EQ(textAt(screen, box.top + 1, 10, 2), ": ");
    EXPECT_NE(screen.at(box.top + 1, 12).ch, ' ') << "the description follows the colon";
    // The margin left of the box must stay blank on all three of its rows.
    for (int row = box.top; row <= box.top + 2; ++row) {
        EXPECT_EQ(textAt(screen, row, 1, 2), "  ");
    }
}

INSTANTIATE_TEST_SUITE_P(HelpPages, KeyBoxes, ::testing::ValuesIn(keyBoxes), [](const auto& p) {
    return "help" + std::to_string(p.param.page) + "Row" + std::to_string(p.param.top);
});

// The boxes are the only box frames on the help pages, so their number tells that none is missing
// and none is stray.
TEST(HelpPages, CarryExactlyTheirBoxes) {
    // These counts must agree with keyBoxes, which lists two boxes for help 1, one for help 2,
    // three for help 3 and four for help 4. Each box has one upper left corner, so counting 0xC9
    // counts boxes.
    const int boxesPerPage[] = {2, 1, 3, 4, 0, 0};
    for (int page = 1; page <= 6; ++page) {
        Page screen = render(helpPage(page));
        int corners = 0;
        for (int row = 1; row <= 25; ++row) {
            for (int column = 1; column <= 80; ++column)
                corners += screen.at(row, column).ch == 0xC9;
        }
        EXPECT_EQ(corners, boxesPerPage[page - 1]) << "help " << page;
    }
}

TEST(HelpPages, OrStandsBetweenTheChallengeBoxes) {
    Page screen = render(helpPage(3));
    // The boxes on help 3 start at rows 4, 8 and 12 and are three rows high, so rows 7 and 11 are
    // the gaps between them.
    for (int row : {7, 11}) {
        EXPECT_EQ(textAt(screen, row, 1, 9), "    or   ") << "row " << row;
    }
}

TEST(HelpPages, SixHintsStartWithArrowsAtColumnSix) {
    Page screen = render(helpPage(5));
    for (int row = 1; row <= 25; ++row) {
        bool hintRow = row == 5 || row == 9 || row == 11 || row == 14 || row == 17 || row == 19;
        // find counts from 0, so 5 means column 6. Every other row must have no arrow at all,
        // which makes a stray hint fail too.
        EXPECT_EQ(screen.rowText(row).find("==>"), hintRow ? 5u : std::string::npos)
            << "row " << row;
    }
    EXPECT_NE(screen.rowText(3).find_first_not_of(' '), std::string::npos) << "hint heading";
}

TEST(HelpPages, MoveMenuKeysStandOnePerLineBelowTheirHeading) {
    Page screen = render(helpPage(6));
    for (std::string_view key : {"HOME", "BKSP", "ESC", "ALT-F7", "SPACE", "F2", "CTRL-F10"}) {
        int found = 0;
        // The rows start just below the heading on row 10. The key must begin at column 5, so a
        // mention further along a line does not count.
        for (int row = 11; row <= 19; ++row)
            found += textAt(screen, row, 5, static_cast<int>(key.size())) == key;
        EXPECT_EQ(found, 1) << key;
    }
}

// The history page is about the real puzzle: these facts must be there.
TEST(HistoryPage, TellsTheFactsOfThePuzzle) {
    Page screen = render(historyPage());
    std::string all;
    // The line break keeps a fact from matching across the end of one row and the start of the
    // next. Each fact must therefore stand whole on one row when the page is reworded.
    for (int row = 3; row <= 23; ++row) all += screen.rowText(row) + "\n";
    for (std::string_view fact :
         {"1878", "\"15 Puzzle\"", "\"Boss Puzzle\"", "\"Jeu de Taquin\"", "\"Teasing Game\"",
          "14 and 15", "16!/2 = 10,461,394,944,000", "inversions", "odd"}) {
        EXPECT_NE(all.find(fact), std::string::npos) << fact;
    }
}

// --- the demo board --------------------------------------------------------------------------

constexpr int demoValues[4][4] = {{4, 14, 5, 7}, {13, 6, 8, 9}, {2, 15, 3, 12}, {10, 11, 1, 0}};

// A tile is three rows high with one frame line between tiles, so the step is 4: board rows 1 to 4
// start at screen rows 5, 9, 13 and 17.
int demoCellRow(int r) {
    return 4 * r + 1;
}
// Eight columns and one frame line make a step of 9: board columns 1 to 4 start at screen columns
// 22, 31, 40 and 49.
int demoCellColumn(int c) {
    return 9 * c + 13;
}

TEST(DemoBoard, TilesShowTheirGlyphsGreenWhenHomeAndWhiteOtherwise) {
    Page screen = render(demoBoardPage());
    for (int r = 1; r <= 4; ++r) {
        for (int c = 1; c <= 4; ++c) {
            int value = demoValues[r - 1][c - 1];
            // The empty cell has no number to compare; its look is checked with the corner tiles
            // below.
            if (value == 0) continue;
            // Tile 6 stands in row 2, column 2, and tile 12 in row 3, column 4, their places in
            // the ordered board. They are green on brown, 0x62; the others are white on brown,
            // 0x6F. A change to demoValues must be matched here.
            std::uint8_t colour = value == 6 || value == 12 ? 0x62 : 0x6F;
            const ScreenBlock& glyph = numberGlyph(value);
            for (int y = 1; y <= 3; ++y) {
                for (int x = 1; x <= 8; ++x) {
                    // Both the tile's first cell and the glyph's y and x count from 1, so one is
                    // taken off when they are added.
                    const Cell& cell = screen.at(demoCellRow(r) + y - 1, demoCellColumn(c) + x - 1);
                    ASSERT_EQ(cell.ch, glyph.charAt(y, x)) << "tile " << value;
                    ASSERT_EQ(cell.attr, colour) << "tile " << value;
                }
            }
        }
    }
}

// On a monochrome screen the page is the monochrome mapping of the colour page, but for the
// HOME tiles 6 and 12: reverse video (black on light grey), as on the board of play.
TEST(DemoBoard, MonochromeScreenShowsTheHomeTilesInReverseVideo) {
    ConsoleState console;
    // The mapping is set before the page is drawn, since the drawing has to take it into account.
    setMonochromeMapping(console);
    showDemoBoard(console);
    // Drawn on a fresh console without the mapping, this is the reference for characters and for
    // the colours to be mapped.
    const Page colour = render(demoBoardPage());
    auto inTile = [](int row, int column, int r, int c) {
        return row >= demoCellRow(r) && row < demoCellRow(r) + 3 && column >= demoCellColumn(c) &&
               column < demoCellColumn(c) + 8;
    };
    int reversed = 0;
    for (int row = 1; row <= 25; ++row) {
        for (int column = 1; column <= 80; ++column) {
            const Cell& cell = console.display.at(row, column);
            // The same two home tiles as above, now given by board row and column.
            const bool home = inTile(row, column, 2, 2) || inTile(row, column, 3, 4);
            ASSERT_EQ(cell.ch, colour.at(row, column).ch) << row << "," << column;
            const std::uint8_t expected = home ? 0x70 : monochromeAttr(colour.at(row, column).attr);
            ASSERT_EQ(cell.attr, expected) << row << "," << column;
            reversed += cell.attr == 0x70;
        }
    }
    // Two tiles of 8 by 3 cells are 48. The total also shows that no ordinary cell maps to 0x70,
    // which would make the home tiles hard to tell apart.
    EXPECT_EQ(reversed, 2 * 24);
}

TEST(DemoBoard, CornerTileAndEmptyCellPictures) {
    Page screen = render(demoBoardPage());
    // Tile 4 at the top left, tile 12 (HOME) at the right of row 3.
    EXPECT_EQ(pictureAt(screen, 5, 22, 8), ".....F.F");
    // Pictures compare the shape that is seen, independently of the numberGlyph table used above,
    // so a wrong glyph in that table is noticed here.
    EXPECT_EQ(pictureAt(screen, 6, 22, 8), ".....UUF");
    EXPECT_EQ(pictureAt(screen, 7, 22, 8), ".......U");
    EXPECT_EQ(pictureAt(screen, 13, 49, 8), ".LF..UUF");
    EXPECT_EQ(screen.at(13, 49).attr, 0x62);
    // The empty cell starts at row 17, column 49. Its left column is black on brown, 0x60, and the
    // other seven are light grey on black, 0x07.
    const char* slot[] = {"FLLLLLLL", "FFFFFFFF", "FFFFFFFF"};
    for (int y = 0; y < 3; ++y) {
        EXPECT_EQ(pictureAt(screen, 17 + y, 49, 8), slot[y]);
        EXPECT_EQ(screen.at(17 + y, 49).attr, 0x60);
        for (int column = 50; column <= 56; ++column)
            EXPECT_EQ(screen.at(17 + y, column).attr, 0x07);
    }
}

TEST(DemoBoard, FrameLinesAreBlackOnBrown) {
    Page screen = render(demoBoardPage());
    struct Line {
        int row, column;
        std::uint8_t ch;
    };
    // Samples of each kind of frame character: the four outer corners, a junction on each side, an
    // inner crossing and one piece of vertical and horizontal line. The lines run along rows 4, 8,
    // 12, 16 and 20 and columns 21, 30, 39, 48 and 57.
    for (Line line : {Line{4, 21, 201}, Line{4, 57, 187}, Line{20, 21, 200}, Line{20, 57, 188},
                      Line{4, 30, 203}, Line{8, 21, 204}, Line{8, 57, 185}, Line{12, 39, 206},
                      Line{20, 48, 202}, Line{6, 30, 186}, Line{16, 40, 205}}) {
        EXPECT_EQ(screen.at(line.row, line.column).ch, line.ch) << line.row << "," << line.column;
        EXPECT_EQ(screen.at(line.row, line.column).attr, 0x60) << line.row << "," << line.column;
    }
}

// Outside the title, the frame and the question, the page is blank grey on blue; the shadow is
// blank dark grey on black.
TEST(DemoBoard, BackgroundAndShadowCells) {
    Page screen = render(demoBoardPage());
    for (int row = 1; row <= 25; ++row) {
        // The title and the question stand on these rows, and the fixed lines above check them in
        // full.
        if (row == 2 || row == 23) continue;
        for (int column = 1; column <= 80; ++column) {
            bool frame = row >= 4 && row <= 20 && column >= 21 && column <= 57;
            if (frame) continue;
            // The shadow is the frame moved down by one row and right by two columns: two columns
            // wide beside it, from row 5, and one row high below it, from column 23.
            bool shadow = (column >= 58 && column <= 59 && row >= 5 && row <= 20) ||
                          (row == 21 && column >= 23 && column <= 59);
            // The parentheses around the Cell are needed because the macro would otherwise split
            // its arguments at the comma inside the braces.
            ASSERT_EQ(screen.at(row, column), (Cell{' ', std::uint8_t(shadow ? 0x08 : 0x17)}))
                << row << "," << column;
        }
    }
}

}  // namespace
}  // namespace tessix

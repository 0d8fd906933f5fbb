/*
 * Draws glyph blocks through a console and compares the display with pictures and colours. One
 * block serves both tile styles: with the global map mode off it shows its own colour, 0x62, and
 * with the mode on the loaded map turns that into the normal colour, 0x6F. The map therefore has
 * to be loaded before the mode is of use. Further tests cover the monochrome mapping, the range of
 * values that have a glyph, and the empty cell.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "display/Glyphs.h"
#include "display/Pictures.h"

namespace tessix {
namespace {

using test::pictureAt;

struct GlyphCase {
    const char* name;
    bool letter;
    int value;
    const char* rows[3];
};

const GlyphCase glyphCases[] = {
    {"seven", false, 7, {".....UUF", ".....LU.", ".....U.."}},
    {"twelve", false, 12, {".LF..UUF", "..F..LU.", "..U..UUU"}},
    {"twenty", false, 20, {".UUF.FUF", ".LU..F.F", ".UUU.UUU"}},
    {"thirtyFive", false, 35, {".UUF.FUU", "..UF.UUF", ".UUU.UUU"}},
    {"nine", false, 9, {".....FUF", ".....UUF", ".....UUU"}},
    {"letterA", true, 1, {"...LUL..", "..F...F.", "..FUUUF."}},
    {"letterM", true, 13, {".FL...LF", ".F.F.F.F", ".F..U..F"}},
    {"letterQ", true, 17, {"..LUUUL.", "..F...F.", "..ULLFF."}},
    {"letterW", true, 23, {".F.....F", ".F.LUL.F", ".FU...UF"}},
    {"letterZ", true, 26, {"..UUUFU.", "....F...", "..LFLLL."}},
};

void PrintTo(const GlyphCase& g, std::ostream* os) {
    *os << g.name;
}

class GlyphPicture : public ::testing::TestWithParam<GlyphCase> {};

const ScreenBlock& glyphOf(const GlyphCase& g) {
    // The flag is needed because numbers and letters both count from 1: 7 is a number as well as
    // the letter G.
    return g.letter ? letterGlyph(g.value) : numberGlyph(g.value);
}

// Drawn at a board cell's place, in HOME style (own map) and normal style (global map mode).
TEST_P(GlyphPicture, ShowsItsPictureInBothGlyphColours) {
    const GlyphCase& g = GetParam();
    ConsoleState console;
    ColourMap highlight{};
    // Sends every colour to normalColour. Loading the map does not put it in force;
    // setGlobalMapMode does.
    highlight.fill(normalColour);
    loadGlobalMap(console, highlight);
    for (bool normalStyle : {false, true}) {
        setGlobalMapMode(console, normalStyle);
        // Both passes draw at the same place, so the second has to recolour all 24 cells that the
        // first left in 0x62.
        showBlock(console, glyphOf(g), 6, 10);
        std::uint8_t expected = normalStyle ? 0x6F : 0x62;
        for (int r = 0; r < 3; ++r) {
            EXPECT_EQ(pictureAt(console.display, 6 + r, 10, 8), g.rows[r]) << "row " << r + 1;
            for (int c = 10; c < 18; ++c) {
                EXPECT_EQ(console.display.at(6 + r, c).attr, expected)
                    << "row " << r + 1 << " column " << c;
            }
        }
        EXPECT_EQ(console.display.at(6, 9), Cell{}) << "nothing drawn left of the glyph";
        EXPECT_EQ(console.display.at(6, 18), Cell{}) << "nothing drawn right of the glyph";
    }
}

INSTANTIATE_TEST_SUITE_P(Glyphs, GlyphPicture, ::testing::ValuesIn(glyphCases),
                         [](const auto& p) { return std::string(p.param.name); });

// The monochrome mapping alone: the glyphs' own colour comes out grey, the normal colour bright.
TEST(Glyphs, MonochromeMappingMakesTheGlyphsOwnColourGreyAndTheNormalColourBright) {
    ConsoleState console;
    ColourMap highlight{};
    highlight.fill(normalColour);
    loadGlobalMap(console, highlight);
    setMonochromeMapping(console);
    showBlock(console, numberGlyph(8), 2, 2);
    setGlobalMapMode(console, true);
    showBlock(console, numberGlyph(8), 2, 11);
    // The same spot of the 8 in both copies, the left end of the digit's middle row: 2 + 5 = 7 and
    // 11 + 5 = 16.
    EXPECT_EQ(console.display.at(3, 7).attr, 0x07);
    EXPECT_EQ(console.display.at(3, 16).attr, 0x0F);
}

TEST(Glyphs, EveryNumberAndLetterHasAGlyphAndNoOtherValueHasOne) {
    // 24 is 8 columns by 3 rows. The throws below try the values next to both ends of each range.
    for (int v = 1; v <= 35; ++v) EXPECT_EQ(numberGlyph(v).width * numberGlyph(v).height, 24);
    for (int v = 1; v <= 26; ++v) EXPECT_EQ(letterGlyph(v).width * letterGlyph(v).height, 24);
    EXPECT_THROW(numberGlyph(0), std::out_of_range);
    EXPECT_THROW(numberGlyph(36), std::out_of_range);
    EXPECT_THROW(letterGlyph(0), std::out_of_range);
    EXPECT_THROW(letterGlyph(27), std::out_of_range);
}

TEST(Glyphs, EmptyCellShowsTheRecessedSlot) {
    ConsoleState console;
    setGlobalMapMode(console, true);  // the empty cell keeps its own colours in either mode
    // The place of cell (4, 4) on the 4 x 4 board. The left column keeps the frame's 0x60 and the
    // other seven columns the slot's 0x07.
    showBlock(console, emptyCellBlock(), 18, 37);
    const char* rows[] = {"FLLLLLLL", "FFFFFFFF", "FFFFFFFF"};
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(pictureAt(console.display, 18 + r, 37, 8), rows[r]);
        EXPECT_EQ(console.display.at(18 + r, 37).attr, 0x60);
        for (int c = 38; c <= 44; ++c) EXPECT_EQ(console.display.at(18 + r, c).attr, 0x07);
    }
}

}  // namespace
}  // namespace tessix

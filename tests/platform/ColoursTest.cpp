#include <gtest/gtest.h>

#include "platform/Colours.h"

namespace tessix {

// Found by GoogleTest through the type's namespace.
void PrintTo(const TerminalStyle& s, std::ostream* out) {
    *out << std::hex << "{fg " << s.foreground << ", bg " << s.background << std::dec
         << (s.bold ? ", bold" : "") << (s.blink ? ", blink" : "") << (s.reverse ? ", reverse" : "")
         << (s.dim ? ", dim" : "") << (s.underline ? ", underline" : "") << "}";
}

namespace {

TEST(Colours, Xterm256PicksTheNearestCubeOrGreyEntry) {
    // Brown stays brown (not the cube's yellow), the greys come from the grey ramp, and nothing
    // falls into the themed colours 0..15.
    const int expected[16] = {16,  19, 34, 37, 124, 127, 130, 248,
                              240, 63, 83, 87, 203, 207, 227, 231};
    for (int colour = 0; colour < 16; ++colour) {
        EXPECT_EQ(nearestXterm256(vgaPalette[colour]), expected[colour]) << "colour " << colour;
    }
}

TEST(Colours, Xterm256ColoursOfTheCubeAndTheGreyRamp) {
    EXPECT_EQ(xterm256Colour(16), 0x000000u);
    EXPECT_EQ(xterm256Colour(231), 0xFFFFFFu);
    EXPECT_EQ(xterm256Colour(130), 0xAF5F00u);
    EXPECT_EQ(xterm256Colour(232), 0x080808u);
    EXPECT_EQ(xterm256Colour(255), 0xEEEEEEu);
    for (int index = 16; index < 256; ++index) {
        EXPECT_EQ(nearestXterm256(xterm256Colour(index)), index) << index;
    }
}

struct StyleCase {
    int attribute;
    ColourDepth depth;
    TerminalStyle style;
};

class AttributeStyle : public testing::TestWithParam<StyleCase> {};

TEST_P(AttributeStyle, MapsToTheTerminal) {
    const StyleCase& c = GetParam();
    EXPECT_EQ(terminalStyle(static_cast<std::uint8_t>(c.attribute), c.depth), c.style)
        << std::hex << "attribute 0x" << c.attribute;
}

using D = ColourDepth;
// {foreground, background, bold, blink, reverse}
INSTANTIATE_TEST_SUITE_P(
    Table, AttributeStyle,
    testing::Values(
        // 256 colours: bright white on blue, bright white on brown, black on brown, dark grey.
        StyleCase{0x1F, D::colours256, {231, 19}}, StyleCase{0x6F, D::colours256, {231, 130}},
        StyleCase{0x60, D::colours256, {16, 130}}, StyleCase{0x62, D::colours256, {34, 130}},
        StyleCase{0x08, D::colours256, {240, 16}}, StyleCase{0x4E, D::colours256, {227, 124}},
        StyleCase{0x9F, D::colours256, {231, 19, false, true}},
        // 24-bit colours: the VGA palette itself.
        StyleCase{0x6F, D::truecolour, {directColour(0xFFFFFF), directColour(0xAA5500)}},
        StyleCase{0x62, D::truecolour, {directColour(0x00AA00), directColour(0xAA5500)}},
        StyleCase{0x1E, D::truecolour, {directColour(0xFFFF55), directColour(0x0000AA)}},
        StyleCase{0x87, D::truecolour, {directColour(0xAAAAAA), directColour(0), false, true}},
        // 16 colours: ANSI order, bright colours 8..15.
        StyleCase{0x1F, D::colours16, {15, 4}}, StyleCase{0x6F, D::colours16, {15, 3}},
        StyleCase{0x60, D::colours16, {0, 3}}, StyleCase{0x4E, D::colours16, {11, 1}},
        StyleCase{0x31, D::colours16, {4, 6}}, StyleCase{0x08, D::colours16, {8, 0}},
        StyleCase{0xC5, D::colours16, {5, 1, false, true}},
        // 8 colours: the dark colour, bold for intensity.
        StyleCase{0x1F, D::colours8, {7, 4, true}}, StyleCase{0x6E, D::colours8, {3, 3, true}},
        StyleCase{0x60, D::colours8, {0, 3}}, StyleCase{0x08, D::colours8, {0, 0, true}},
        StyleCase{0x8C, D::colours8, {1, 0, true, true}},
        // Monochrome: light grey background is reverse video, intensity bold.
        StyleCase{0x07, D::monochrome, {}}, StyleCase{0x0F, D::monochrome, {-1, -1, true}},
        StyleCase{0x70, D::monochrome, {-1, -1, false, false, true}},
        StyleCase{0x7F, D::monochrome, {-1, -1, true, false, true}},
        StyleCase{0x8F, D::monochrome, {-1, -1, true, true}},
        StyleCase{0x1E, D::monochrome, {-1, -1, true}}),
    [](const auto& p) {
        D depth = p.param.depth;
        std::string name = depth == D::colours256   ? "Colours256"
                           : depth == D::colours16  ? "Colours16"
                           : depth == D::colours8   ? "Colours8"
                           : depth == D::truecolour ? "Truecolour"
                                                    : "Monochrome";
        const char* hex = "0123456789ABCDEF";
        return name + "Attr" + hex[p.param.attribute >> 4] + hex[p.param.attribute & 15];
    });

// In block glyphs, where bold type does not show, normal and bright intensity still differ on
// a monochrome screen wherever the terminal can dim or underline.
TEST(Colours, MonochromeBlockGlyphsShowIntensityByMoreThanBold) {
    constexpr std::uint8_t fullBlock = 0xDB, upperHalf = 0xDF, shade = 0xB1, letter = 'A';
    const CellStyles dimming = cellStyles(ColourDepth::monochrome, {true, true, 0});
    EXPECT_EQ(dimming.of(fullBlock, 0x07), (TerminalStyle{-1, -1, false, false, false, true}));
    EXPECT_EQ(dimming.of(upperHalf, 0x07), (TerminalStyle{-1, -1, false, false, false, true}));
    EXPECT_EQ(dimming.of(shade, 0x07), (TerminalStyle{-1, -1, false, false, false, true}));
    EXPECT_EQ(dimming.of(fullBlock, 0x0F), (TerminalStyle{-1, -1, true}));
    EXPECT_EQ(dimming.of(letter, 0x07), TerminalStyle{});
    EXPECT_EQ(dimming.of(fullBlock, 0x70), (TerminalStyle{-1, -1, false, false, true}));
    const CellStyles underlining = cellStyles(ColourDepth::monochrome, {false, true, 0});
    EXPECT_EQ(underlining.of(fullBlock, 0x07),
              (TerminalStyle{-1, -1, false, false, false, false, true}));
    // In colour the glyphs look as the text does.
    const CellStyles colour = cellStyles(ColourDepth::colours256, {true, true, 0});
    EXPECT_EQ(colour.of(fullBlock, 0x62), colour.of(letter, 0x62));
}

TEST(Colours, VideoTheTerminalCannotShowWithColoursIsLeftOut) {
    // ncv 18 (the Linux console): underline and dim; 36: reverse and bold.
    const CellStyles styles = cellStyles(ColourDepth::colours8, {true, true, 36});
    EXPECT_EQ(styles.of('A', 0x7F), (TerminalStyle{7, 7}));
    EXPECT_EQ(cellStyles(ColourDepth::monochrome, {true, true, 36}).of('A', 0x7F),
              (TerminalStyle{-1, -1, true, false, true}));
}

}  // namespace
}  // namespace tessix

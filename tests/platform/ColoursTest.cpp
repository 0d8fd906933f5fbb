#include <gtest/gtest.h>

#include "platform/Colours.h"

namespace tessix {

// Found by GoogleTest through the type's namespace.
void PrintTo(const TerminalStyle& s, std::ostream* out) {
    *out << "{fg " << s.foreground << ", bg " << s.background << (s.bold ? ", bold" : "")
         << (s.blink ? ", blink" : "") << (s.reverse ? ", reverse" : "") << "}";
}

namespace {

TEST(Colours, DepthFollowsTheTerminalAndNoColour) {
    EXPECT_EQ(colourDepthFor(256, false), ColourDepth::colours256);
    EXPECT_EQ(colourDepthFor(16777216, false), ColourDepth::colours256);
    EXPECT_EQ(colourDepthFor(88, false), ColourDepth::colours16);
    EXPECT_EQ(colourDepthFor(16, false), ColourDepth::colours16);
    EXPECT_EQ(colourDepthFor(8, false), ColourDepth::colours8);
    EXPECT_EQ(colourDepthFor(0, false), ColourDepth::monochrome);
    EXPECT_EQ(colourDepthFor(-1, false), ColourDepth::monochrome);
    EXPECT_EQ(colourDepthFor(256, true), ColourDepth::monochrome);
}

TEST(Colours, Xterm256PicksTheNearestCubeOrGreyEntry) {
    // Brown stays brown (not the cube's yellow), the greys come from the grey ramp, and nothing
    // falls into the themed colours 0..15.
    const int expected[16] = {16,  19, 34, 37, 124, 127, 130, 248,
                              240, 63, 83, 87, 203, 207, 227, 231};
    for (int colour = 0; colour < 16; ++colour) {
        EXPECT_EQ(nearestXterm256(vgaPalette[colour]), expected[colour]) << "colour " << colour;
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
        std::string name = depth == D::colours256  ? "Colours256"
                           : depth == D::colours16 ? "Colours16"
                           : depth == D::colours8  ? "Colours8"
                                                   : "Monochrome";
        const char* hex = "0123456789ABCDEF";
        return name + "Attr" + hex[p.param.attribute >> 4] + hex[p.param.attribute & 15];
    });

}  // namespace
}  // namespace tessix

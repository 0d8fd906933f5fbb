// How a PC colour attribute (bit 7 blink, bits 4..6 background, bits 0..3 foreground) looks on
// a terminal with a given number of colours.
#pragma once

#include <array>
#include <cstdint>

namespace tessix {

enum class ColourDepth { monochrome, colours8, colours16, colours256 };

// The depth to draw with on a terminal that offers `colours` colours; NO_COLOR (or no colours at
// all) means monochrome.
ColourDepth colourDepthFor(int colours, bool noColour);

// The sixteen text colours of the VGA palette as 0xRRGGBB, in PC colour-number order.
inline constexpr std::array<std::uint32_t, 16> vgaPalette = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// The xterm 256-colour index nearest to a colour, taken from the colour cube and the grey ramp
// (16..255) only: indices 0..15 are the user's theme and may look like anything.
int nearestXterm256(std::uint32_t rgb);

// Terminal colour numbers (-1 for none) and video attributes for one cell.
struct TerminalStyle {
    int foreground = -1;
    int background = -1;
    bool bold = false;
    bool blink = false;
    bool reverse = false;
    bool operator==(const TerminalStyle&) const = default;
};

TerminalStyle terminalStyle(std::uint8_t attribute, ColourDepth depth);

}  // namespace tessix

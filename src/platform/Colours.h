// How a PC colour attribute (bit 7 blink, bits 4..6 background, bits 0..3 foreground) looks on
// a terminal with a given colour depth.
#pragma once

#include <array>
#include <cstdint>

namespace tessix {

// Monochrome draws with video attributes only; 8 colours show intensity as bold; 16 and 256
// colours are the terminal's numbered colours (256: the nearest of its fixed palette);
// truecolour gives every colour as 24-bit RGB.
enum class ColourDepth { monochrome, colours8, colours16, colours256, truecolour };

// The sixteen text colours of the VGA palette as 0xRRGGBB, in PC colour-number order.
inline constexpr std::array<std::uint32_t, 16> vgaPalette = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// The terminal colour number (ANSI order: red 1, blue 4; bright 8..15) of a PC colour.
int ansiColour(int pcColour);

// The xterm 256-colour index nearest to a colour, taken from the colour cube and the grey ramp
// (16..255) only: indices 0..15 are the user's theme and may look like anything.
int nearestXterm256(std::uint32_t rgb);
// The colour of an xterm 256-colour index from 16 up (the cube and the grey ramp).
std::uint32_t xterm256Colour(int index);

// A colour given as 24-bit RGB rather than by a number of the terminal's palette.
constexpr int directColour(std::uint32_t rgb) {
    return static_cast<int>(0x1000000u | (rgb & 0xFFFFFFu));
}
constexpr bool isDirectColour(int colour) {
    return colour >= 0x1000000;
}
constexpr std::uint32_t directRgb(int colour) {
    return static_cast<std::uint32_t>(colour) & 0xFFFFFFu;
}

// Terminal colours (-1 for the terminal's own, a palette number, or a directColour) and video
// attributes for one cell.
struct TerminalStyle {
    int foreground = -1;
    int background = -1;
    bool bold = false;
    bool blink = false;
    bool reverse = false;
    bool dim = false;
    bool underline = false;
    bool operator==(const TerminalStyle&) const = default;
};

TerminalStyle terminalStyle(std::uint8_t attribute, ColourDepth depth);

// The block elements and shades of code page 437 (0xB0..0xB2, 0xDB..0xDF): glyphs whose look
// does not change with bold type.
bool isBlockGlyph(std::uint8_t character);

// What the terminal offers beside colours.
struct VideoSupport {
    bool dim = false;
    bool underline = false;
    // terminfo's ncv: the video attributes it cannot show together with colours (bit 2
    // underline, 4 reverse, 8 blink, 16 dim, 32 bold).
    int noColourVideo = 0;
};

// The looks of all cells at one depth. A monochrome terminal shows intensity as bold, which a
// block glyph does not show: its normal-intensity blocks are drawn dim (or underlined where
// the terminal cannot dim), so that block pictures of the two intensities differ at least on
// a dark background. Dim black on white is black, and the Linux console shows underline as a
// colour if at all: what must differ on every monochrome screen is drawn in reverse video.
struct CellStyles {
    std::array<TerminalStyle, 256> text{};
    std::array<TerminalStyle, 256> blocks{};
    const TerminalStyle& of(std::uint8_t character, std::uint8_t attribute) const {
        return isBlockGlyph(character) ? blocks[attribute] : text[attribute];
    }
};

CellStyles cellStyles(ColourDepth depth, const VideoSupport& video);

}  // namespace tessix

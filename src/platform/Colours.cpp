/*
 * Turns PC colour attributes into the terminal colours and video attributes that stand for them at
 * each depth. cellStyles runs terminalStyle over all 256 attributes, takes out what the terminal
 * cannot show together with colours, and fills one table for text and one for block glyphs.
 * CellStyles::of later chooses between the two with isBlockGlyph.
 */
#include "platform/Colours.h"

#include <cstdlib>

namespace tessix {

namespace {

// ANSI numbers its colours red = 1, green = 2, blue = 4; the PC has blue = 1, green = 2, red = 4.
constexpr std::array<int, 8> ansiFromVga = {0, 4, 2, 6, 1, 5, 3, 7};

// The steps are uneven, 95 for the first and 40 for the others, so the nearest level is searched
// for and not found by division.
constexpr int cubeLevels[6] = {0x00, 0x5F, 0x87, 0xAF, 0xD7, 0xFF};

int distanceSquared(int r1, int g1, int b1, int r2, int g2, int b2) {
    return (r1 - r2) * (r1 - r2) + (g1 - g2) * (g1 - g2) + (b1 - b2) * (b1 - b2);
}

// A tie keeps the lower level: 115 is 20 away from both 95 and 135 and gives level 1.
int nearestCubeLevel(int value) {
    int best = 0;
    for (int level = 1; level < 6; ++level) {
        if (std::abs(cubeLevels[level] - value) < std::abs(cubeLevels[best] - value)) best = level;
    }
    return best;
}

}  // namespace

int ansiColour(int pcColour) {
    // Swaps the red and blue bits and keeps the intensity bit: bright red 12 has low bits 4, which
    // become 1, and 1 + 8 = 9.
    return ansiFromVga[static_cast<std::size_t>(pcColour & 7)] + (pcColour & 8);
}

int nearestXterm256(std::uint32_t rgb) {
    const int r = static_cast<int>((rgb >> 16) & 0xFF);
    const int g = static_cast<int>((rgb >> 8) & 0xFF);
    const int b = static_cast<int>(rgb & 0xFF);

    // The squared distance is a sum over the channels, so the nearest level of each channel by
    // itself gives the nearest cube colour.
    const int cr = nearestCubeLevel(r), cg = nearestCubeLevel(g), cb = nearestCubeLevel(b);
    // For 0xAA5500 the levels are 3, 1 and 0, so the index is 16 + 108 + 6 = 130.
    int bestIndex = 16 + 36 * cr + 6 * cg + cb;
    int bestDistance = distanceSquared(r, g, b, cubeLevels[cr], cubeLevels[cg], cubeLevels[cb]);
    for (int step = 0; step < 24; ++step) {
        const int grey = 8 + 10 * step;
        const int distance = distanceSquared(r, g, b, grey, grey, grey);
        // A grey must be strictly nearer to replace the cube colour. 0x555555 is 300 from its cube
        // colour but 27 from grey 88, so it becomes 240.
        if (distance < bestDistance) {
            bestDistance = distance;
            bestIndex = 232 + step;
        }
    }
    return bestIndex;
}

std::uint32_t xterm256Colour(int index) {
    if (index >= 232) {
        const auto grey = static_cast<std::uint32_t>(8 + 10 * (index - 232));
        return grey << 16 | grey << 8 | grey;
    }
    const int cube = index - 16;
    const auto level = [](int step) { return static_cast<std::uint32_t>(cubeLevels[step]); };
    // Undoes 16 + 36r + 6g + b: index 130 leaves 114, which splits into 3, 1 and 0, or 0xAF5F00.
    return level(cube / 36) << 16 | level(cube / 6 % 6) << 8 | level(cube % 6);
}

TerminalStyle terminalStyle(std::uint8_t attribute, ColourDepth depth) {
    const int foreground = attribute & 0x0F;
    const int background = (attribute >> 4) & 0x07;
    TerminalStyle style;
    style.blink = (attribute & 0x80) != 0;
    switch (depth) {
        case ColourDepth::monochrome:
            // Only a background of 7 is reversed; the other seven backgrounds look alike in
            // monochrome.
            style.reverse = background == 7;
            style.bold = (foreground & 8) != 0;
            break;
        case ColourDepth::colours8:
            style.foreground = ansiColour(foreground & 7);
            style.background = ansiColour(background);
            style.bold = (foreground & 8) != 0;
            break;
        case ColourDepth::colours16:
            style.foreground = ansiColour(foreground);
            style.background = ansiColour(background);
            break;
        case ColourDepth::colours256:
            style.foreground = nearestXterm256(vgaPalette[foreground]);
            style.background = nearestXterm256(vgaPalette[background]);
            break;
        case ColourDepth::truecolour:
            style.foreground = directColour(vgaPalette[foreground]);
            style.background = directColour(vgaPalette[background]);
            break;
    }
    return style;
}

bool isBlockGlyph(std::uint8_t character) {
    return (character >= 0xB0 && character <= 0xB2) || (character >= 0xDB && character <= 0xDF);
}

CellStyles cellStyles(ColourDepth depth, const VideoSupport& video) {
    CellStyles styles;
    for (int attribute = 0; attribute < 256; ++attribute) {
        TerminalStyle style = terminalStyle(static_cast<std::uint8_t>(attribute), depth);
        // Monochrome styles leave both colours at -1, so the limits on mixing with colours do not
        // touch them.
        if (style.foreground >= 0 || style.background >= 0) {
            if ((video.noColourVideo & 4) != 0) style.reverse = false;
            if ((video.noColourVideo & 8) != 0) style.blink = false;
            if ((video.noColourVideo & 32) != 0) style.bold = false;
        }
        // Stored before the dimming below, which is meant for the block table alone.
        styles.text[attribute] = style;
        if (depth == ColourDepth::monochrome && !style.bold && !style.reverse) {
            if (video.dim) {
                style.dim = true;
            } else if (video.underline) {
                style.underline = true;
            }
        }
        styles.blocks[attribute] = style;
    }
    return styles;
}

}  // namespace tessix

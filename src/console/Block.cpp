/*
 * Composes screen blocks cell by cell: one routine copies a block into another and settles its
 * colours, the other draws a labelled key.
 */
#include "console/Block.h"

#include <string>

namespace tessix {

void stampBlock(ScreenBlock& into, const ScreenBlock& block, int row, int column,
                const ColourMap* map) {
    if (map == nullptr && block.colourMap) map = &*block.colourMap;
    for (int r = 1; r <= block.height; ++r) {
        for (int c = 1; c <= block.width; ++c) {
            std::uint8_t colour = block.colourAt(r, c);
            // Map indices start at 1, so a mapped block's colours must lie in 1..20. A block
            // without its own map keeps its attributes, even when a map is passed.
            if (block.colourMap) colour = (*map)[static_cast<std::size_t>(colour - 1)];
            into.charAt(row + r - 1, column + c - 1) = block.charAt(r, c);
            into.colourAt(row + r - 1, column + c - 1) = colour;
        }
    }
}

void drawKeyBox(ScreenBlock& block, int row, int column, std::string_view key,
                std::uint8_t frameColour, std::uint8_t nameColour) {
    drawDoubleBox(block, row, column, 7, 3, frameColour);
    block.put(row + 1, column + 1, " ", frameColour);
    std::string name(key);
    name.resize(4, ' ');
    block.put(row + 1, column + 2, name, nameColour);
}

}  // namespace tessix

#include "pages/PageBuilder.h"

#include <stdexcept>

#include "platform/Cells.h"

namespace tessix {

ScreenBlock blankPage(std::uint8_t colour) {
    return ScreenBlock(1, 1, screenColumns, screenRows, ' ', colour);
}

void putText(ScreenBlock& page, int row, int column, std::string_view text, std::uint8_t colour) {
    int last = column + static_cast<int>(text.size()) - 1;
    if (row < 1 || row > page.height || column < 1 || last > page.width) {
        throw std::logic_error("page text does not fit on its row");
    }
    page.put(row, column, text, colour);
}

void putLines(ScreenBlock& page, std::initializer_list<PageLine> lines, std::uint8_t colour) {
    for (const PageLine& line : lines) putText(page, line.row, line.column, line.text, colour);
}

int centredColumn(std::string_view text) {
    return (screenColumns - static_cast<int>(text.size())) / 2 + 1;
}

void putKeyBox(ScreenBlock& page, int row, std::string_view key, std::string_view description,
               std::uint8_t colour) {
    constexpr int boxColumn = 3;
    drawDoubleBox(page, row, boxColumn, 7, 3, colour);
    // The inner row holds a blank, then the key name padded with blanks to five cells.
    putText(page, row + 1, boxColumn + 1, " ", colour);
    putText(page, row + 1, boxColumn + 2, "    ", colour);
    putText(page, row + 1, boxColumn + 2, key, colour);
    putText(page, row + 1, 10, ": ", colour);
    putText(page, row + 1, 12, description, colour);
}

void stamp(ScreenBlock& page, const ScreenBlock& block, int row, int column, const ColourMap* map) {
    if (map == nullptr && block.colourMap) map = &*block.colourMap;
    for (int r = 1; r <= block.height; ++r) {
        for (int c = 1; c <= block.width; ++c) {
            std::uint8_t colour = block.colourAt(r, c);
            if (block.colourMap) colour = (*map)[static_cast<std::size_t>(colour - 1)];
            page.charAt(row + r - 1, column + c - 1) = block.charAt(r, c);
            page.colourAt(row + r - 1, column + c - 1) = colour;
        }
    }
}

}  // namespace tessix

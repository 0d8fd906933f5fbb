/*
 * Stamps text into blank pages of one colour. putLines and putKeyBox send their text through
 * putText, whose bounds check turns a misplaced line into an exception.
 */
#include "pages/PageBuilder.h"

#include <stdexcept>

#include "platform/Cells.h"

namespace tessix {

ScreenBlock blankPage(std::uint8_t colour) {
    return ScreenBlock(1, 1, screenColumns, screenRows, ' ', colour);
}

void putText(ScreenBlock& page, int row, int column, std::string_view text, std::uint8_t colour) {
    // The last column the text covers: 16 characters from column 33 end at column 48.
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
    // The odd spare column goes to the right: 25 characters give 55 / 2 + 1 = 28, with 27 blanks
    // before and 28 after.
    return (screenColumns - static_cast<int>(text.size())) / 2 + 1;
}

void putKeyBox(ScreenBlock& page, int row, std::string_view key, std::string_view description,
               std::uint8_t colour) {
    drawKeyBox(page, row, 3, key, colour, colour);
    putText(page, row + 1, 10, ": ", colour);
    putText(page, row + 1, 12, description, colour);
}

}  // namespace tessix

// Helpers that lay out the full-screen pages: a page of one colour, lines of text, the F-key boxes
// of the help pages, and other blocks stamped into a page.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "console/Block.h"

namespace tessix {

struct PageLine {
    int row;
    int column;
    std::string_view text;
};

// An 80 x 25 page of blanks in one colour, placed at row 1, column 1.
ScreenBlock blankPage(std::uint8_t colour);
// Writes text into the page; text that would run past column 80 throws std::logic_error, so a
// page with a misplaced line is caught the first time it is built.
void putText(ScreenBlock& page, int row, int column, std::string_view text, std::uint8_t colour);
void putLines(ScreenBlock& page, std::initializer_list<PageLine> lines, std::uint8_t colour);
// The first column that centres the text on the 80 columns.
int centredColumn(std::string_view text);
// A 7 x 3 double-line box at columns 3..9 from the given row with the key name on its middle row,
// followed by ": " and the description from column 10, all in the page's colour.
void putKeyBox(ScreenBlock& page, int row, std::string_view key, std::string_view description,
               std::uint8_t colour);
}  // namespace tessix

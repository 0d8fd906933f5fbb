// Test helpers: draw a block through the console onto the display and read its cells back as
// picture letters ('.' blank, 'U' upper half, 'L' lower half, 'F' full block).
#pragma once

#include <string>

#include "console/Block.h"
#include "console/Console.h"

namespace tessix::test {

inline char pictureLetter(std::uint8_t ch) {
    switch (ch) {
        case ' ':
            return '.';
        case cp437::upperHalf:
            return 'U';
        case cp437::lowerHalf:
            return 'L';
        case cp437::fullBlock:
            return 'F';
        default:
            return '?';
    }
}

// The picture letters of `width` cells of a display row from `column`.
inline std::string pictureAt(const Page& page, int row, int column, int width) {
    std::string letters;
    for (int c = column; c < column + width; ++c) letters += pictureLetter(page.at(row, c).ch);
    return letters;
}

// The characters of `length` cells of a display row from `column`.
inline std::string textAt(const Page& page, int row, int column, int length) {
    return page.rowText(row).substr(static_cast<std::size_t>(column - 1),
                                    static_cast<std::size_t>(length));
}

// A console whose display shows the block at its default place.
inline ConsoleState showOnFreshConsole(const ScreenBlock& block) {
    ConsoleState console;
    showBlock(console, block);
    return console;
}

}  // namespace tessix::test

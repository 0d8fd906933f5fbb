// The 80 x 25 page of code-page-437 characters and colour attributes, shared by the game's
// console layer and the terminals that show it.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace tessix {

constexpr int screenRows = 25;
constexpr int screenColumns = 80;

struct Cell {
    std::uint8_t ch = 0;
    std::uint8_t attr = 0;
    bool operator==(const Cell&) const = default;
};

class Page {
public:
    // Rows and columns count from 1 at the top left.
    Cell& at(int row, int column) { return cells_[index(row, column)]; }
    const Cell& at(int row, int column) const { return cells_[index(row, column)]; }
    void fill(Cell cell) { cells_.fill(cell); }
    bool operator==(const Page&) const = default;

    // The characters of one row as bytes, for messages and tests.
    std::string rowText(int row) const {
        std::string text;
        for (int column = 1; column <= screenColumns; ++column) {
            text += static_cast<char>(at(row, column).ch);
        }
        return text;
    }

private:
    static int index(int row, int column) { return (row - 1) * screenColumns + (column - 1); }
    std::array<Cell, screenRows * screenColumns> cells_{};
};

}  // namespace tessix

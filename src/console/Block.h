// A screen block: a pre-designed rectangle of character and colour cells with a default place and
// an optional 20-entry colour map.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace tessix {

using ColourMap = std::array<std::uint8_t, 20>;  // entry i of the map is at index i - 1

struct ScreenBlock {
    int defaultRow = 1;
    int defaultColumn = 1;
    int width = 0;
    int height = 0;
    // With a map, colours hold indices 1..20 into it; without, they hold attributes.
    std::optional<ColourMap> colourMap;
    std::vector<std::uint8_t> chars;
    std::vector<std::uint8_t> colours;

    ScreenBlock() = default;
    ScreenBlock(int row, int column, int w, int h, std::uint8_t ch, std::uint8_t colour)
        : defaultRow(row),
          defaultColumn(column),
          width(w),
          height(h),
          chars(static_cast<std::size_t>(w * h), ch),
          colours(static_cast<std::size_t>(w * h), colour) {}

    // Block rows and columns count from 1.
    std::uint8_t& charAt(int r, int c) { return chars[index(r, c)]; }
    std::uint8_t& colourAt(int r, int c) { return colours[index(r, c)]; }
    std::uint8_t charAt(int r, int c) const { return chars[index(r, c)]; }
    std::uint8_t colourAt(int r, int c) const { return colours[index(r, c)]; }

    // Writes text from (r, c) to the right, every cell in the given colour.
    void put(int r, int c, std::string_view text, std::uint8_t colour) {
        for (char ch : text) {
            charAt(r, c) = static_cast<std::uint8_t>(ch);
            colourAt(r, c) = colour;
            ++c;
        }
    }

private:
    std::size_t index(int r, int c) const {
        return static_cast<std::size_t>((r - 1) * width + (c - 1));
    }
};

// The code-page-437 characters of the double-line boxes.
namespace cp437 {
constexpr std::uint8_t topLeft = 0xC9;
constexpr std::uint8_t horizontal = 0xCD;
constexpr std::uint8_t topRight = 0xBB;
constexpr std::uint8_t vertical = 0xBA;
constexpr std::uint8_t bottomLeft = 0xC8;
constexpr std::uint8_t bottomRight = 0xBC;
constexpr std::uint8_t upperHalf = 0xDF;
constexpr std::uint8_t lowerHalf = 0xDC;
constexpr std::uint8_t fullBlock = 0xDB;
constexpr std::uint8_t musicNote = 14;
}  // namespace cp437

// Draws a double-line frame of w x h cells into the block at (r, c), in one colour.
inline void drawDoubleBox(ScreenBlock& block, int r, int c, int w, int h, std::uint8_t colour) {
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            bool top = y == 0, bottom = y == h - 1, left = x == 0, right = x == w - 1;
            std::uint8_t ch = ' ';
            if (top && left)
                ch = cp437::topLeft;
            else if (top && right)
                ch = cp437::topRight;
            else if (bottom && left)
                ch = cp437::bottomLeft;
            else if (bottom && right)
                ch = cp437::bottomRight;
            else if (top || bottom)
                ch = cp437::horizontal;
            else if (left || right)
                ch = cp437::vertical;
            else
                continue;
            block.charAt(r + y, c + x) = ch;
            block.colourAt(r + y, c + x) = colour;
        }
    }
}

// The cells a drop shadow of the given width covers behind a w x h rectangle at (row, column):
// the columns right of every row but the first, and the row below from `width` columns in to the
// shadow's right edge. Calls shade(row, column) for each.
template <class Shade>
void forEachShadowCell(int row, int column, int w, int h, int width, Shade shade) {
    int bottom = row + h - 1;
    int right = column + w - 1;
    for (int r = row + 1; r <= bottom; ++r) {
        for (int c = right + 1; c <= right + width; ++c) shade(r, c);
    }
    for (int c = column + width; c <= right + width; ++c) shade(bottom + 1, c);
}

// Copies a block's cells into another block with its top-left at (row, column). A block with its
// own colour map takes its colours from the given map, or from its own.
void stampBlock(ScreenBlock& into, const ScreenBlock& block, int row, int column,
                const ColourMap* map = nullptr);

// A 7 x 3 double-line box at (row, column) with the key name, padded to four cells, on its middle
// row after a blank.
void drawKeyBox(ScreenBlock& block, int row, int column, std::string_view key,
                std::uint8_t frameColour, std::uint8_t nameColour);

}  // namespace tessix

/*
 * Builds the blocks for numbers, letters, the empty cell and the board frames, and works out where
 * each cell lies on the screen. Glyphs start as small text pictures, which glyphBlock turns into
 * cells. Each set of blocks is built on the first call that needs it and then kept, so callers get
 * references that stay valid until the program ends. The frame and the cell positions rest on the
 * same spacing of 4 rows by 9 columns and must change together.
 */
#include "display/Glyphs.h"

#include <array>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tessix {

namespace {

// Picture rows are written with one letter per cell: '.' space, 'U' upper half block, 'L' lower
// half block, 'F' full block.
using Picture = std::array<std::string_view, cellHeight>;

// Indexed by the digit itself, so the order matters. Half blocks give each character row two
// picture rows.
constexpr std::array<Picture, 10> digitPictures = {{
    {"FUF", "F.F", "UUU"},  // 0
    {"LF.", ".F.", ".U."},  // 1
    {"UUF", "LU.", "UUU"},  // 2
    {"UUF", ".UF", "UUU"},  // 3
    {"F.F", "UUF", "..U"},  // 4
    {"FUU", "UUF", "UUU"},  // 5
    {"FUU", "FUF", "UUU"},  // 6
    {"UUF", "LU.", "U.."},  // 7
    {"FUF", "FUF", "UUU"},  // 8
    {"FUF", "UUF", "UUU"},  // 9
}};

// Value v uses entry v - 1. Each row must hold cellWidth letters, because glyphBlock reads that
// many without checking.
constexpr std::array<Picture, 26> letterPictures = {{
    {"...LUL..", "..F...F.", "..FUUUF."},  // A
    {"..FUUL..", "..FUUL..", "..FLLU.."},  // B
    {"..LUUUL.", "..F.....", "..ULLLU."},  // C
    {"..FUUL..", "..F...F.", "..FLLU.."},  // D
    {"..FUUU..", "..FUU...", "..FLLL.."},  // E
    {"..FUUU..", "..FUU...", "..F....."},  // F
    {"..LUUU..", "..F..LL.", "..ULLLU."},  // G
    {"..F...F.", "..FUUUF.", "..F...F."},  // H
    {"..UUFUU.", "....F...", "..LLFLL."},  // I
    {"...UFU..", "....F...", "..FLF..."},  // J
    {"..F.LUU.", "..FF....", "..F.ULL."},  // K
    {"..F.....", "..F.....", "..FLLL.."},  // L
    {".FL...LF", ".F.F.F.F", ".F..U..F"},  // M
    {"..FL..F.", "..F.F.F.", "..F..UF."},  // N
    {"..LUUUL.", "..F...F.", "..ULLLU."},  // O
    {"..FUUUL.", "..FLLLU.", "..F....."},  // P
    {"..LUUUL.", "..F...F.", "..ULLFF."},  // Q
    {"..FUUL..", "..FLLU..", "..F..F.."},  // R
    {"..FUUUU.", "..UUUUF.", "..LLLLF."},  // S
    {"..UUFUU.", "....F...", "....F..."},  // T
    {"..F...F.", "..F...F.", "..ULLLU."},  // U
    {"..F...F.", "..F...F.", "...ULU.."},  // V
    {".F.....F", ".F.LUL.F", ".FU...UF"},  // W
    {"..UL.LU.", "...LUL..", "..F...F."},  // X
    {"..F...F.", "...ULU..", "....F..."},  // Y
    {"..UUUFU.", "....F...", "..LFLLL."},  // Z
}};

std::uint8_t pictureChar(char letter) {
    switch (letter) {
        case 'U':
            return cp437::upperHalf;
        case 'L':
            return cp437::lowerHalf;
        case 'F':
            return cp437::fullBlock;
        default:
            return ' ';
    }
}

// With every entry the same, any colour index looked up in the map gives this one colour.
ColourMap filledMap(std::uint8_t colour) {
    ColourMap map{};
    map.fill(colour);
    return map;
}

ScreenBlock glyphBlock(const std::array<std::string, cellHeight>& rows) {
    // The cells hold glyphColourIndex, not a real attribute; showBlock replaces it through the map
    // in force, which is how one glyph serves both HOME and normal tiles.
    ScreenBlock block(1, 1, cellWidth, cellHeight, ' ', glyphColourIndex);
    block.colourMap = filledMap(homeColour);
    for (int r = 1; r <= cellHeight; ++r) {
        const std::string& row = rows[static_cast<std::size_t>(r - 1)];
        for (int c = 1; c <= cellWidth; ++c) {
            block.charAt(r, c) = pictureChar(row[static_cast<std::size_t>(c - 1)]);
        }
    }
    return block;
}

// Blank column, tens digit (blank below 10), blank column, units digit.
ScreenBlock composeNumber(int v) {
    std::array<std::string, cellHeight> rows;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        // The parts add up to 1 + 3 + 1 + 3 = 8 columns. The top row of 27 is ".UUF.UUF", and 7
        // gets three blanks in place of its tens digit.
        std::string_view tens =
            v >= 10 ? digitPictures[static_cast<std::size_t>(v / 10)][r] : "...";
        rows[r] = "." + std::string(tens) + "." +
                  std::string(digitPictures[static_cast<std::size_t>(v % 10)][r]);
    }
    return glyphBlock(rows);
}

ScreenBlock letterBlock(const Picture& picture) {
    std::array<std::string, cellHeight> rows;
    for (std::size_t r = 0; r < rows.size(); ++r) rows[r] = std::string(picture[r]);
    return glyphBlock(rows);
}

// The box-drawing junctions of the frame lines.
namespace frameChars {
constexpr std::uint8_t topJunction = 203;     // ╦
constexpr std::uint8_t bottomJunction = 202;  // ╩
constexpr std::uint8_t leftJunction = 204;    // ╠
constexpr std::uint8_t rightJunction = 185;   // ╣
constexpr std::uint8_t crossing = 206;        // ╬
}  // namespace frameChars

// Meant for the rows that hold a horizontal line. Every ninth column meets a vertical line: for n
// = 3 the width is 28, so x = 0 and 27 are the edges and 9 and 18 the junctions.
std::uint8_t lineRowChar(int x, int y, int width, int height) {
    if (x % 9 != 0) return cp437::horizontal;
    bool left = x == 0, right = x == width - 1;
    if (y == 0) return left ? cp437::topLeft : right ? cp437::topRight : frameChars::topJunction;
    if (y == height - 1) {
        return left ? cp437::bottomLeft : right ? cp437::bottomRight : frameChars::bottomJunction;
    }
    return left    ? frameChars::leftJunction
           : right ? frameChars::rightJunction
                   : frameChars::crossing;
}

ScreenBlock buildFrame(int n) {
    // Each cell brings one line and its interior, and the extra 1 is the closing line: n = 3 gives
    // 28 columns by 13 rows.
    int width = 9 * n + 1, height = 4 * n + 1;
    ScreenBlock block(boardRowOffset(n) + 1, boardColumnOffset(n) + 1, width, height, ' ',
                      frameColour);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t& ch = block.charAt(y + 1, x + 1);
            std::uint8_t& colour = block.colourAt(y + 1, x + 1);
            if (y % 4 == 0) {
                ch = lineRowChar(x, y, width, height);
            } else if (x % 9 == 0) {
                ch = cp437::vertical;
            } else {
                colour = slotColour;
                // In a slot the first column is solid and the rest of the first row is an upper
                // half block; the remaining cells are blank.
                ch = x % 9 == 1 ? cp437::fullBlock : y % 4 == 1 ? cp437::upperHalf : ' ';
            }
        }
    }
    return block;
}

// Both limits are allowed values.
void checkRange(int v, int low, int high, const char* what) {
    if (v < low || v > high) throw std::out_of_range(what);
}

}  // namespace

const ColourMap& monochromeHomeMap() {
    static const ColourMap map = filledMap(monochromeHomeColour);
    return map;
}

const ScreenBlock& numberGlyph(int v) {
    static const std::array<ScreenBlock, 35> glyphs = [] {
        std::array<ScreenBlock, 35> all;
        // The glyph for value i is stored at i - 1, matching the lookup below.
        for (int i = 1; i <= 35; ++i) all[static_cast<std::size_t>(i - 1)] = composeNumber(i);
        return all;
    }();
    checkRange(v, 1, 35, "no number glyph for this value");
    return glyphs[static_cast<std::size_t>(v - 1)];
}

const ScreenBlock& letterGlyph(int v) {
    static const std::array<ScreenBlock, 26> glyphs = [] {
        std::array<ScreenBlock, 26> all;
        for (std::size_t i = 0; i < all.size(); ++i) all[i] = letterBlock(letterPictures[i]);
        return all;
    }();
    checkRange(v, 1, 26, "no letter glyph for this value");
    return glyphs[static_cast<std::size_t>(v - 1)];
}

const ScreenBlock& emptyCellBlock() {
    static const ScreenBlock block = [] {
        ScreenBlock b(1, 1, cellWidth, cellHeight, cp437::fullBlock, holeColour);
        // Starts at column 2 so that the top left corner stays a full block, in line with the
        // frame-coloured left column.
        for (int c = 2; c <= cellWidth; ++c) b.charAt(1, c) = cp437::lowerHalf;
        for (int r = 1; r <= cellHeight; ++r) b.colourAt(r, 1) = frameColour;
        return b;
    }();
    return block;
}

const ScreenBlock& boardFrameBlock(int n) {
    // Kept in order of size, because the lookup takes n - 3 as the index.
    static const std::array<ScreenBlock, 4> frames = {buildFrame(3), buildFrame(4), buildFrame(5),
                                                      buildFrame(6)};
    checkRange(n, 3, 6, "no board frame for this size");
    return frames[static_cast<std::size_t>(n - 3)];
}

int boardRowOffset(int n) {
    checkRange(n, 3, 6, "board size out of range");
    // Half of the 4-row spacing for each cell fewer than 6, which centres the frame vertically: n
    // = 4 moves it down 4 rows.
    return 2 * (6 - n);
}

int boardColumnOffset(int n) {
    checkRange(n, 3, 6, "board size out of range");
    // Half of the 9-column spacing, rounded down to 4, for each cell fewer than 6: n = 3 gives 12.
    return 4 * (6 - n);
}

int cellScreenRow(int n, int r) {
    // The first row inside the cell, just below its line. For n = 4 the frame starts at row 5, and
    // r = 2 gives 8 - 2 + 4 = 10, after the line on row 9.
    return 4 * r - 2 + boardRowOffset(n);
}

int cellScreenColumn(int n, int c) {
    // The first column right of the cell's line: n = 4, c = 2 gives 18 - 7 + 8 = 19, after the
    // line in column 18.
    return 9 * c - 7 + boardColumnOffset(n);
}

}  // namespace tessix

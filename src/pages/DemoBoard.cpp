// The demo board page: a scrambled 4 x 4 puzzle to look at while the start-up tune plays.
#include <array>

#include "display/Glyphs.h"
#include "pages/PageBuilder.h"
#include "pages/Pages.h"

namespace tessix {

namespace {

constexpr std::uint8_t pageColour = 0x17;
constexpr std::uint8_t titleColour = 0x1F;
constexpr int demoSize = 4;
// The top-left corner of the frame on this page.
constexpr int frameRow = 4;
constexpr int frameColumn = 21;

// 0 is the empty cell.
constexpr std::array<std::array<int, demoSize>, demoSize> demoCells = {{
    {4, 14, 5, 7},
    {13, 6, 8, 9},
    {2, 15, 3, 12},
    {10, 11, 1, 0},
}};

bool isHomeOnDemo(int value, int r, int c) {
    return value == (r - 1) * demoSize + c;
}

// The frame's drop shadow: two columns right of every frame row but the first, and the row
// below the frame from its third column to two columns past its right edge. Only the colour
// changes; the blanks under it stay.
void shadeFrame(ScreenBlock& page, const ScreenBlock& frame) {
    int bottom = frameRow + frame.height - 1;
    int right = frameColumn + frame.width - 1;
    for (int r = frameRow + 1; r <= bottom; ++r) {
        for (int c = right + 1; c <= right + 2; ++c) page.colourAt(r, c) = boardShadowColour;
    }
    for (int c = frameColumn + 2; c <= right + 2; ++c)
        page.colourAt(bottom + 1, c) = boardShadowColour;
}

ScreenBlock buildDemoBoard() {
    ScreenBlock page = blankPage(pageColour);
    constexpr std::string_view title = "TESSIX CHALLENGE";
    putText(page, 2, centredColumn(title), title, titleColour);

    const ScreenBlock& frame = boardFrameBlock(demoSize);
    stamp(page, frame, frameRow, frameColumn);
    shadeFrame(page, frame);

    ColourMap normalMap{};
    normalMap.fill(normalColour);
    for (int r = 1; r <= demoSize; ++r) {
        for (int c = 1; c <= demoSize; ++c) {
            int value = demoCells[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(c - 1)];
            int row = frameRow + 4 * r - 3;
            int column = frameColumn + 9 * c - 8;
            if (value == 0) {
                stamp(page, emptyCellBlock(), row, column);
            } else if (isHomeOnDemo(value, r, c)) {
                stamp(page, numberGlyph(value), row, column);
            } else {
                stamp(page, numberGlyph(value), row, column, &normalMap);
            }
        }
    }

    putText(page, 23, 22, "Can you solve this puzzle in 54 moves?", titleColour);
    return page;
}

}  // namespace

const ScreenBlock& demoBoardPage() {
    static const ScreenBlock page = buildDemoBoard();
    return page;
}

}  // namespace tessix

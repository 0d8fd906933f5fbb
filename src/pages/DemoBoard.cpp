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

// HOME tiles take `homeMap`: their own map (green) in colour, reverse video in monochrome.
ScreenBlock buildDemoBoard(const ColourMap* homeMap) {
    ScreenBlock page = blankPage(pageColour);
    constexpr std::string_view title = "TESSIX CHALLENGE";
    putText(page, 2, centredColumn(title), title, titleColour);

    const ScreenBlock& frame = boardFrameBlock(demoSize);
    stampBlock(page, frame, frameRow, frameColumn);
    // Only the colour changes under the shadow; the blanks stay.
    forEachShadowCell(frameRow, frameColumn, frame.width, frame.height, 2,
                      [&](int r, int c) { page.colourAt(r, c) = boardShadowColour; });

    ColourMap normalMap{};
    normalMap.fill(normalColour);
    for (int r = 1; r <= demoSize; ++r) {
        for (int c = 1; c <= demoSize; ++c) {
            int value = demoCells[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(c - 1)];
            int row = frameRow + 4 * r - 3;
            int column = frameColumn + 9 * c - 8;
            if (value == 0) {
                stampBlock(page, emptyCellBlock(), row, column);
            } else if (isHomeOnDemo(value, r, c)) {
                stampBlock(page, numberGlyph(value), row, column, homeMap);
            } else {
                stampBlock(page, numberGlyph(value), row, column, &normalMap);
            }
        }
    }

    putText(page, 23, 22, "Can you solve this puzzle in 54 moves?", titleColour);
    return page;
}

}  // namespace

const ScreenBlock& demoBoardPage() {
    static const ScreenBlock page = buildDemoBoard(nullptr);
    return page;
}

const ScreenBlock& monochromeDemoBoardPage() {
    static const ScreenBlock page = buildDemoBoard(&monochromeHomeMap());
    return page;
}

}  // namespace tessix

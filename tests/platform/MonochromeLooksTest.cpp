// The monochrome display of the real game in the terminal types it runs in. With NO_COLOR a
// HOME tile must look unlike the others in every terminal and on dark and light backgrounds
// alike, so only what every terminal shows counts here: the glyphs and reverse video. Bold
// does not change a block character, dim black on white is black, and the Linux console shows
// underline as a colour if at all.
#include <gtest/gtest.h>
#include <signal.h>

#include <string>
#include <vector>

#include "display/Glyphs.h"
#include "platform/PtyGame.h"

namespace tessix {
namespace {

// The halves of a character cell drawn in the terminal's text colour: bit 1 the upper half,
// bit 0 the lower one. -1 for a glyph that is no block picture.
int inkOfGlyph(const std::string& glyph) {
    if (glyph == " ") return 0;
    if (glyph == "\u2584") return 1;  // lower half block
    if (glyph == "\u2580") return 2;  // upper half block
    if (glyph == "\u2588") return 3;  // full block
    return -1;
}

int inkOfCharacter(std::uint8_t ch) {
    switch (ch) {
        case cp437::lowerHalf:
            return 1;
        case cp437::upperHalf:
            return 2;
        case cp437::fullBlock:
            return 3;
        default:
            return 0;
    }
}

// The ink of the 8 x 3 cells from (row, column), as the terminal shows them.
std::vector<int> shownInk(const TerminalEmulator& screen, int row, int column) {
    std::vector<int> ink;
    for (int y = 0; y < cellHeight; ++y) {
        for (int x = 0; x < cellWidth; ++x) {
            const TerminalEmulator::Cell& cell = screen.at(row + y, column + x);
            const int halves = inkOfGlyph(cell.glyph);
            ink.push_back(halves < 0 ? -1 : cell.style.reverse ? 3 - halves : halves);
        }
    }
    return ink;
}

// The ink of a glyph drawn in the text colour, or in reverse video.
std::vector<int> glyphInk(int value, bool reversed) {
    const ScreenBlock& glyph = numberGlyph(value);
    std::vector<int> ink;
    for (int y = 1; y <= cellHeight; ++y) {
        for (int x = 1; x <= cellWidth; ++x) {
            const int halves = inkOfCharacter(glyph.charAt(y, x));
            ink.push_back(reversed ? 3 - halves : halves);
        }
    }
    return ink;
}

class MonochromeTerminal : public ::testing::TestWithParam<const char*> {};

// The demo board holds HOME tiles (6 and 12) beside others (4 and 8): the HOME ones show the
// negative of their picture, the others the picture itself.
TEST_P(MonochromeTerminal, HomeTilesShowTheNegativeOfTheirPicture) {
    PtyGame::Options options;
    options.environment = {{"TERM", GetParam()}, {"NO_COLOR", "1"}};
    PtyGame game(options);
    ASSERT_TRUE(game.waitFor("Press Any Key")) << game.screenText();
    game.send("x");
    ASSERT_TRUE(game.waitFor("A Brief History")) << game.screenText();
    game.send("x");
    ASSERT_TRUE(game.waitFor("Can you solve this puzzle in 54 moves?")) << game.screenText();
    // Board cell (r, c) of the demo frame at row 4 r + 1, column 9 c + 13.
    struct Tile {
        int value, row, column;
        bool home;
    };
    for (const Tile& tile : {Tile{6, 9, 31, true}, Tile{12, 13, 49, true}, Tile{4, 5, 22, false},
                             Tile{8, 9, 40, false}}) {
        EXPECT_EQ(shownInk(game.screen(), tile.row, tile.column), glyphInk(tile.value, tile.home))
            << "tile " << tile.value << "\n"
            << game.screenText();
        for (int y = 0; y < cellHeight; ++y) {
            const TerminalStyle& style = game.screen().at(tile.row + y, tile.column).style;
            EXPECT_EQ(style.foreground, -1);
            EXPECT_EQ(style.background, -1);
        }
    }
    EXPECT_EQ(game.screen().problems, std::vector<std::string>{});
    game.signal(SIGTERM);
    game.waitExit();
}

INSTANTIATE_TEST_SUITE_P(Terminals, MonochromeTerminal,
                         ::testing::Values("xterm-256color", "xterm", "screen", "tmux-256color",
                                           "linux", "vt100"),
                         [](const auto& p) {
                             std::string name = p.param;
                             for (char& c : name) {
                                 if (c == '-') c = '_';
                             }
                             return name;
                         });

}  // namespace
}  // namespace tessix

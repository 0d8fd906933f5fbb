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
#include "display/Pictures.h"
#include "platform/Cp437.h"
#include "platform/PtyGame.h"

namespace tessix {
namespace {

// The picture letter of the other video: reverse video turns ink into paper.
char negative(char letter) {
    switch (letter) {
        case '.':
            return 'F';
        case 'F':
            return '.';
        case 'U':
            return 'L';
        case 'L':
            return 'U';
        default:
            return letter;
    }
}

// The picture letters of the 8 x 3 cells from (row, column) as the terminal shows them.
std::vector<std::string> shownPicture(const TerminalEmulator& screen, int row, int column) {
    std::vector<std::string> picture;
    for (int y = 0; y < cellHeight; ++y) {
        std::string letters;
        for (int x = 0; x < cellWidth; ++x) {
            const TerminalEmulator::Cell& cell = screen.at(row + y, column + x);
            char letter = '?';
            for (std::uint8_t ch :
                 {std::uint8_t{' '}, cp437::upperHalf, cp437::lowerHalf, cp437::fullBlock}) {
                if (cell.glyph == cp437ToUtf8(ch)) letter = test::pictureLetter(ch);
            }
            letters += cell.style.reverse ? negative(letter) : letter;
        }
        picture.push_back(letters);
    }
    return picture;
}

// The picture of a number's glyph, or its negative.
std::vector<std::string> glyphPicture(int value, bool negated) {
    const Page page = test::showOnFreshConsole(numberGlyph(value)).display;
    std::vector<std::string> picture;
    for (int row = 1; row <= cellHeight; ++row) {
        std::string letters = test::pictureAt(page, row, 1, cellWidth);
        if (negated) {
            for (char& letter : letters) letter = negative(letter);
        }
        picture.push_back(letters);
    }
    return picture;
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
        EXPECT_EQ(shownPicture(game.screen(), tile.row, tile.column),
                  glyphPicture(tile.value, tile.home))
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

// The real game in terminals that claim xterm-256color (whose entry has rep) but repeat only
// ASCII characters (as tmux does), ignore rep, or answer no question: the boxes and the board
// come out right cell by cell, the answers never act as keys, and keys typed while the game
// waits for them are kept.
#include <gtest/gtest.h>
#include <signal.h>

#include "platform/PtyGame.h"

namespace tessix {
namespace {

const std::string E = "\x1b";

struct TerminalCase {
    const char* name;
    TerminalEmulator::Repeats repeats;
    bool answering;
};

void PrintTo(const TerminalCase& c, std::ostream* out) {
    *out << c.name;
}

// The text of a row from a column on, as long as `text`.
std::string textAt(const TerminalEmulator& screen, int row, int column, const std::string& text) {
    std::string shown;
    for (int c = column; c <= screen.columns() && shown.size() < text.size(); ++c) {
        shown += screen.at(row, c).glyph;
    }
    return shown;
}

// The first cell where the game's terminal differs from one that repeats everything and was
// given the same bytes, or "": what a player sees is what the game meant.
std::string differenceFromFullRepeats(const PtyGame& game) {
    TerminalEmulator full(25, 80, true);
    full.feed(game.output());
    for (int row = 1; row <= 25; ++row) {
        for (int column = 1; column <= 80; ++column) {
            if (!(game.screen().at(row, column) == full.at(row, column))) {
                return "row " + std::to_string(row) + " column " + std::to_string(column) + ": '" +
                       game.screen().at(row, column).glyph + "' instead of '" +
                       full.at(row, column).glyph + "'";
            }
        }
    }
    return "";
}

class GameOnTerminal : public testing::TestWithParam<TerminalCase> {};

TEST_P(GameOnTerminal, DrawsTheDemoBoardAndTheMenuBoxesRight) {
    PtyGame::Options options;
    options.repeats = GetParam().repeats;
    options.answering = GetParam().answering;
    PtyGame game(options);
    ASSERT_TRUE(game.waitFor("Press Any Key")) << game.screenText();
    game.send("x");
    ASSERT_TRUE(game.waitFor("A Brief History")) << game.screenText();
    game.send("x");
    ASSERT_TRUE(game.waitFor("Can you solve this puzzle in 54 moves?")) << game.screenText();
    game.readFor(0.3);
    const TerminalEmulator& screen = game.screen();
    const std::string frameTop = "╔════════╦════════╦════════╦════════╗";
    const std::string between = "╠════════╬════════╬════════╬════════╣";
    const std::string bottom = "╚════════╩════════╩════════╩════════╝";
    EXPECT_EQ(textAt(screen, 4, 21, frameTop), frameTop) << game.screenText();
    for (int row : {8, 12, 16}) {
        EXPECT_EQ(textAt(screen, row, 21, between), between) << game.screenText();
    }
    EXPECT_EQ(textAt(screen, 20, 21, bottom), bottom) << game.screenText();
    const std::string lastRow[] = {"║ ▄█  █▀█║ ▄█  ▄█ ║     ▄█ ║█▄▄▄▄▄▄▄║",
                                   "║  █  █ █║  █   █ ║      █ ║████████║",
                                   "║  ▀  ▀▀▀║  ▀   ▀ ║      ▀ ║████████║"};
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(textAt(screen, 17 + k, 21, lastRow[k]), lastRow[k]) << game.screenText();
    }
    EXPECT_EQ(differenceFromFullRepeats(game), "");

    ASSERT_TRUE(game.waitFor("Goto DOS", 30)) << game.screenText();
    game.readFor(0.3);
    const std::string box[] = {"    ╔═════╗                                 ╔═════╗",
                               "    ║ F1  ║  Goto DOS                       ║ F2  ║  Toggle Sound",
                               "    ╚═════╝                                 ╚═════╝"};
    for (int k = 0; k < 3; ++k) EXPECT_EQ(textAt(screen, 5 + k, 1, box[k]), box[k]);
    EXPECT_EQ(differenceFromFullRepeats(game), "");
    game.signal(SIGTERM);
    game.waitExit();
    EXPECT_EQ(screen.problems, std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    Terminals, GameOnTerminal,
    testing::Values(TerminalCase{"repeatingAll", TerminalEmulator::Repeats::all, true},
                    TerminalCase{"repeatingAsciiOnly", TerminalEmulator::Repeats::asciiOnly, true},
                    TerminalCase{"ignoringRep", TerminalEmulator::Repeats::none, true},
                    TerminalCase{"answeringNothing", TerminalEmulator::Repeats::all, false}),
    [](const testing::TestParamInfo<TerminalCase>& param) {
        return std::string(param.param.name);
    });

// A terminal too slow to answer within the wait: its answers come when the title page is
// shown, and are no key (a cursor position report reads like F3 with modifiers).
TEST(TerminalRepeats, LateAnswersAreNoKeys) {
    PtyGame::Options options;
    options.answering = false;
    PtyGame game(options);
    ASSERT_TRUE(game.waitFor("Press Any Key")) << game.screenText();
    const std::uint64_t taken = game.bytesTaken();
    const std::string answers = E + "[2;6R" + E + "[2;6R";
    game.send(answers);
    ASSERT_TRUE(game.waitTaken(taken + answers.size()));
    game.readFor(0.5);
    EXPECT_NE(game.screenText().find("Press Any Key"), std::string::npos) << game.screenText();
    game.send("x");
    EXPECT_TRUE(game.waitFor("A Brief History")) << game.screenText();
}

// A key typed while the game waits for the terminal's answers is the player's.
TEST(TerminalRepeats, KeyTypedWhileTheGameWaitsForTheAnswersIsKept) {
    PtyGame::Options options;
    options.answering = false;
    PtyGame game(options);
    ASSERT_TRUE(game.waitForOutput(E + "[6n"));
    game.send("x");
    EXPECT_TRUE(game.waitFor("A Brief History")) << game.screenText();
}

}  // namespace
}  // namespace tessix

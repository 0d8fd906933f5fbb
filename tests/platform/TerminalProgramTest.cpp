// The real game in a pseudo-terminal: how it takes the terminal and gives it back, under
// signals, fatal messages, odd terminal types, sizes and limits.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstring>
#include <fstream>

#include "platform/PtyGame.h"

namespace tessix {
namespace {

const std::string E = "\x1b";

// The terminal as the game found it: cooked modes, the normal screen, the cursor shown, the
// keypad in its normal mode and the terminal's own palette.
void expectGivenBack(const PtyGame& game) {
    const termios now = game.modes();
    const termios& before = game.originalModes();
    EXPECT_EQ(now.c_lflag, before.c_lflag);
    EXPECT_EQ(now.c_iflag, before.c_iflag);
    EXPECT_EQ(now.c_oflag, before.c_oflag);
    EXPECT_TRUE(now.c_lflag & ECHO);
    EXPECT_TRUE(now.c_lflag & ICANON);
    EXPECT_FALSE(game.screen().secondScreen());
    EXPECT_FALSE(game.screen().cursorHidden());
    EXPECT_FALSE(game.screen().keypadMode());
    EXPECT_FALSE(game.screen().mouseReporting());
    EXPECT_FALSE(game.screen().sgrMouse());
    EXPECT_TRUE(game.screen().palette().empty());
    EXPECT_EQ(game.screen().problems, std::vector<std::string>{});
}

// The sixteen PC colours are in the palette while the game runs (xterm's entry can set it).
void expectPcPalette(const PtyGame& game) {
    EXPECT_EQ(game.screen().palette().size(), 16u);
    EXPECT_EQ(game.screen().palette().at(3), 0xAA5500u);  // brown, ANSI yellow
    EXPECT_EQ(game.screen().palette().at(4), 0x0000AAu);  // blue
}

struct SignalCase {
    const char* name;
    int number;
    // Sent while a practice puzzle is scrambled: the game is busy, mostly outside terminal
    // calls, so that the handler gives the terminal back itself.
    bool whileScrambling;
};

void PrintTo(const SignalCase& c, std::ostream* out) {
    *out << c.name;
}

class GameEndedBy : public testing::TestWithParam<SignalCase> {};

TEST_P(GameEndedBy, SignalGivesTheTerminalBackAndEndsByThatSignal) {
    PtyGame game({});
    ASSERT_TRUE(game.waitFor("Press Any Key")) << game.screenText();
    EXPECT_TRUE(game.screen().secondScreen());
    EXPECT_TRUE(game.screen().cursorHidden());
    EXPECT_TRUE(game.screen().mouseReporting());
    EXPECT_TRUE(game.screen().sgrMouse());
    expectPcPalette(game);
    if (GetParam().whileScrambling) {
        game.send("x");
        ASSERT_TRUE(game.waitFor("A Brief History"));
        game.send("x");
        ASSERT_TRUE(game.waitFor("Press [ALT]-[X] to Exchange Archives", 30));
        game.send(E + "OQ");  // F2: sound off, so that the board is drawn at once
        game.readFor(0.5);
        game.send(E + "OR");  // F3: practice
        ASSERT_TRUE(game.waitFor("LETTRIKA"));
        game.send("6");
        ASSERT_TRUE(game.waitFor("Scrambling"));
        game.readFor(0.5);
    }
    game.signal(GetParam().number);
    const int status = game.waitExit();
    ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
    EXPECT_EQ(WTERMSIG(status), GetParam().number);
    expectGivenBack(game);
}

INSTANTIATE_TEST_SUITE_P(
    Signals, GameEndedBy,
    testing::Values(SignalCase{"SIGHUP", SIGHUP, false}, SignalCase{"SIGINT", SIGINT, false},
                    SignalCase{"SIGQUIT", SIGQUIT, false}, SignalCase{"SIGTERM", SIGTERM, false},
                    SignalCase{"SIGUSR1", SIGUSR1, false}, SignalCase{"SIGUSR2", SIGUSR2, false},
                    SignalCase{"SIGPIPE", SIGPIPE, false}, SignalCase{"SIGALRM", SIGALRM, false},
                    SignalCase{"SIGVTALRM", SIGVTALRM, false},
                    SignalCase{"SIGPROF", SIGPROF, false}, SignalCase{"SIGXCPU", SIGXCPU, false},
                    SignalCase{"SIGPOLL", SIGPOLL, false}, SignalCase{"SIGPWR", SIGPWR, false},
                    SignalCase{"SIGRTMIN", SIGRTMIN, false}, SignalCase{"SIGABRT", SIGABRT, false},
                    SignalCase{"SIGTERM_whileScrambling", SIGTERM, true},
                    SignalCase{"SIGQUIT_whileScrambling", SIGQUIT, true}),
    [](const testing::TestParamInfo<SignalCase>& param) { return std::string(param.param.name); });

struct EndCase {
    const char* name;
    bool byF1;  // else SIGTERM
};

void PrintTo(const EndCase& c, std::ostream* out) {
    *out << c.name;
}

class ColoursAfterTheShell : public testing::TestWithParam<EndCase> {};

// The Ctrl+End shell runs in grey on black; back in the game and out of it at the end (F1 or a
// signal), what the next program writes has the terminal's own colours again, though the
// second screen gave back the colours in force when it was entered.
TEST_P(ColoursAfterTheShell, AreTheTerminalsOwnOnceTheGameHasEnded) {
    PtyGame::Options options;
    options.environment = {{"SHELL", "/bin/sh"}};
    PtyGame game(options);
    ASSERT_TRUE(game.waitFor("Press Any Key")) << game.screenText();
    game.send("x");
    ASSERT_TRUE(game.waitFor("A Brief History")) << game.screenText();
    game.send(E + "[1;5F");  // Ctrl+End
    ASSERT_TRUE(game.waitFor("Type exit to return to TESSIX.")) << game.screenText();
    EXPECT_FALSE(game.screen().secondScreen());
    EXPECT_EQ(game.screen().pen().foreground, 7);
    EXPECT_EQ(game.screen().pen().background, 0);
    game.send("exit\r");
    ASSERT_TRUE(game.waitFor("Press Any Key")) << game.screenText();
    if (GetParam().byF1) {
        game.send("x");
        ASSERT_TRUE(game.waitFor("A Brief History")) << game.screenText();
        game.send("x");
        ASSERT_TRUE(game.waitFor("Goto DOS", 30)) << game.screenText();
        game.send(E + "OP");  // F1
        ASSERT_TRUE(game.waitFor("Press Any Key")) << game.screenText();
        game.send("x");
    } else {
        game.signal(SIGTERM);
    }
    game.waitExit();
    expectGivenBack(game);
    const int row = game.screen().cursorRow(), column = game.screen().cursorColumn();
    game.writeAfterTheGame("z");
    const TerminalEmulator::Cell& cell = game.screen().at(row, column);
    EXPECT_EQ(cell.glyph, "z");
    EXPECT_EQ(cell.style, TerminalStyle{});
}

INSTANTIATE_TEST_SUITE_P(Ends, ColoursAfterTheShell,
                         testing::Values(EndCase{"F1", true}, EndCase{"SIGTERM", false}),
                         [](const testing::TestParamInfo<EndCase>& param) {
                             return std::string(param.param.name);
                         });

// The message that ended the game stays on the normal screen, printed after the terminal was
// given back; the count of bytes the terminal layer sent is left in the file named.
TEST(TerminalProgram, FatalMessageIsShownOnTheNormalScreenWithTheTerminalGivenBack) {
    PtyGame::Options options;
    options.archive = false;
    options.arguments = "--dir=.";  // named for the game's files: no new archive is made there
    options.environment = {{"TESSIX_TERMINAL_BYTES_LOG", "bytes.log"}};
    PtyGame game(options);
    ASSERT_TRUE(game.waitFor("Press Any Key"));
    expectPcPalette(game);
    game.send("x");
    const int status = game.waitExit();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_NE(WEXITSTATUS(status), 0);
    expectGivenBack(game);
    const std::string message = "ARCHIVE.TSX Not Found,  See INSTALL section of MANUAL.DOC!";
    EXPECT_TRUE(game.waitFor(message));
    std::ifstream log(game.folder() + "/bytes.log");
    std::size_t count = 0;
    ASSERT_TRUE(log >> count);
    // All that was read but the message printed again on the normal screen.
    EXPECT_GT(count, 1000u);
    EXPECT_LT(count + message.size(), game.bytesRead());
}

struct NoticeCase {
    const char* name;
    const char* variable;
    const char* value;
    const char* notice;
};

void PrintTo(const NoticeCase& c, std::ostream* out) {
    *out << c.name;
}

class NoticeAfterTheGame : public testing::TestWithParam<NoticeCase> {};

// A sound device or a bytes log that the player named and the game cannot have is said once,
// on the normal screen after the game, below the game's own last message.
TEST_P(NoticeAfterTheGame, IsSaidOnceOnTheNormalScreen) {
    PtyGame::Options options;
    options.archive = false;
    options.arguments = "--dir=.";
    options.environment = {{GetParam().variable, GetParam().value}};
    PtyGame game(options);
    ASSERT_TRUE(game.waitFor("Press Any Key"));
    game.send("x");
    game.waitExit();
    EXPECT_FALSE(game.screen().secondScreen());
    ASSERT_TRUE(game.waitFor(GetParam().notice)) << game.screenText();
    const std::string text = game.screenText();
    const std::size_t first = text.find(GetParam().notice);
    EXPECT_EQ(text.find(GetParam().notice, first + 1), std::string::npos) << text;
    EXPECT_LT(text.find("ARCHIVE.TSX Not Found"), first) << text;
}

INSTANTIATE_TEST_SUITE_P(
    Settings, NoticeAfterTheGame,
    testing::Values(NoticeCase{"SoundDevice", "TESSIX_AUDIO", "alsa:NO-SUCH-DEVICE",
                               "tessix: the sound device NO-SUCH-DEVICE could not be opened"},
                    NoticeCase{"BytesLog", "TESSIX_TERMINAL_BYTES_LOG", "no/such/count",
                               "tessix: TESSIX_TERMINAL_BYTES_LOG names no/such/count, which "
                               "cannot be written"}),
    [](const testing::TestParamInfo<NoticeCase>& param) { return std::string(param.param.name); });

// A press and release of the first mouse button at a screen cell, as an SGR report.
std::string click(int row, int column) {
    const std::string cell = std::to_string(column) + ";" + std::to_string(row);
    return E + "[<0;" + cell + "M" + E + "[<0;" + cell + "m";
}

// With the mouse on, clicks alone lead through the pages and the menu: a click on the title and
// the history page goes on, a click on the F1 box goes to DOS, and a click on the title ends the
// game, which gives the mouse back with the rest of the terminal.
TEST(TerminalProgram, ClicksLeadThroughThePagesAndTheMenuAndTheMouseIsGivenBack) {
    PtyGame game({});
    ASSERT_TRUE(game.waitFor("Press Any Key"));
    EXPECT_TRUE(game.screen().mouseReporting());
    EXPECT_TRUE(game.screen().sgrMouse());
    game.send(click(10, 10));
    ASSERT_TRUE(game.waitFor("A Brief History")) << game.screenText();
    game.send(click(25, 80));
    ASSERT_TRUE(game.waitFor("Press [ALT]-[X] to Exchange Archives", 30)) << game.screenText();
    game.send(click(6, 16));  // the label "Goto DOS"
    game.readFor(1);
    ASSERT_TRUE(game.waitFor("Press Any Key")) << game.screenText();
    game.send(click(1, 1));
    const int status = game.waitExit();
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    expectGivenBack(game);
}

struct MouseCase {
    const char* name;
    const char* term;
    const char* setting;  // TESSIX_MOUSE, or nullptr
    bool on;
};

void PrintTo(const MouseCase& c, std::ostream* out) {
    *out << c.name;
}

class MouseReports : public testing::TestWithParam<MouseCase> {};

// The reports are asked for where terminfo says the terminal sends them, or TESSIX_MOUSE=on;
// TESSIX_MOUSE=off leaves them off.
TEST_P(MouseReports, AreOnWhereTheTerminalSendsThemAndOffAtTheEnd) {
    PtyGame::Options options;
    options.environment = {{"TERM", GetParam().term}};
    if (GetParam().setting) options.environment["TESSIX_MOUSE"] = GetParam().setting;
    PtyGame game(options);
    ASSERT_TRUE(game.waitFor("Press Any Key")) << game.screenText();
    EXPECT_EQ(game.screen().mouseReporting(), GetParam().on);
    EXPECT_EQ(game.screen().sgrMouse(), GetParam().on);
    game.signal(SIGTERM);
    game.waitExit();
    EXPECT_FALSE(game.screen().mouseReporting());
    EXPECT_FALSE(game.screen().sgrMouse());
}

INSTANTIATE_TEST_SUITE_P(Terminals, MouseReports,
                         testing::Values(MouseCase{"xterm", "xterm-256color", nullptr, true},
                                         MouseCase{"xtermMouseOff", "xterm-256color", "off", false},
                                         MouseCase{"vt100", "vt100", nullptr, false},
                                         MouseCase{"vt100MouseOn", "vt100", "on", true}),
                         [](const testing::TestParamInfo<MouseCase>& param) {
                             return std::string(param.param.name);
                         });

struct RefusedCase {
    const char* name;
    const char* term;
    const char* message;
};

void PrintTo(const RefusedCase& c, std::ostream* out) {
    *out << c.name;
}

class RefusedTerminal : public testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedTerminal, IsNamedAndLeftAsItWas) {
    PtyGame::Options options;
    options.environment = {{"TERM", GetParam().term}};
    PtyGame game(options);
    const int status = game.waitExit();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_TRUE(game.waitFor(GetParam().message)) << game.screenText();
    expectGivenBack(game);
}

INSTANTIATE_TEST_SUITE_P(
    Types, RefusedTerminal,
    testing::Values(RefusedCase{"dumb", "dumb",
                                "tessix: the terminal type dumb cannot place the cursor"},
                    RefusedCase{"unknown", "no-such-terminal",
                                "tessix: the terminal type no-such-terminal is unknown"}),
    [](const testing::TestParamInfo<RefusedCase>& param) { return std::string(param.param.name); });

// While the terminal is too small, the notice stands, typed keys are dropped and the game
// stays where it was; once the terminal is big enough, the page comes back.
TEST(TerminalProgram, TooSmallNoticeHoldsTheGame) {
    PtyGame game({});
    ASSERT_TRUE(game.waitFor("Press Any Key"));
    game.resize(20, 70);
    ASSERT_TRUE(game.waitFor("TESSIX needs a terminal of at least 80 x 25 (this one is 70 x 20)"))
        << game.screenText();
    // The size changes again only once the game has read the keys, however slowly it runs.
    const std::uint64_t taken = game.bytesTaken();
    const std::string keys = "x" + E + "[A";
    game.send(keys);
    ASSERT_TRUE(game.waitTaken(taken + keys.size()));
    // Narrower, the notice breaks between words and keeps the parenthesis whole.
    game.resize(20, 60);
    ASSERT_TRUE(game.waitFor("(this one is 60 x 20)")) << game.screenText();
    EXPECT_EQ(game.screen().rowText(1).substr(0, 44),
              "TESSIX needs a terminal of at least 80 x 25 ");
    EXPECT_EQ(game.screen().rowText(2).substr(0, 22), "(this one is 60 x 20) ");
    game.resize(25, 80);
    ASSERT_TRUE(game.waitFor("Press Any Key")) << game.screenText();
    game.readFor(0.5);
    EXPECT_NE(game.screenText().find("Press Any Key"), std::string::npos) << game.screenText();
    game.send("x");
    EXPECT_TRUE(game.waitFor("A Brief History")) << game.screenText();
}

// The game's colours exactly, through 24-bit sequences, where the terminal says it takes them.
TEST(TerminalProgram, TrueColoursWhereTheTerminalSaysSo) {
    PtyGame::Options options;
    options.environment = {{"COLORTERM", "truecolor"}};
    PtyGame game(options);
    ASSERT_TRUE(game.waitFor("Press Any Key"));
    EXPECT_TRUE(game.screen().palette().empty());
    auto isPcColour = [](int colour) {
        const auto rgb = TerminalEmulator::fixedColour(colour);
        return rgb && std::find(vgaPalette.begin(), vgaPalette.end(), *rgb) != vgaPalette.end();
    };
    int drawn = 0;
    for (int row = 1; row <= 25; ++row) {
        for (int column = 1; column <= 80; ++column) {
            const TerminalStyle& style = game.screen().at(row, column).style;
            EXPECT_TRUE(isPcColour(style.background)) << row << ", " << column;
            if (game.screen().at(row, column).glyph != " ") {
                EXPECT_TRUE(isPcColour(style.foreground)) << row << ", " << column;
                ++drawn;
            }
        }
    }
    EXPECT_GT(drawn, 100);
    game.signal(SIGTERM);
    game.waitExit();
    expectGivenBack(game);
}

// The first start writes a new archive into the player's data folder: past the file-size limit
// that write fails with its message instead of SIGXFSZ ending the program.
TEST(TerminalProgram, FileSizeLimitMakesTheSaveFailInsteadOfEndingTheProgram) {
    PtyGame::Options options;
    options.fileSizeLimit = 100;
    options.archive = false;
    PtyGame game(options);
    const int status = game.waitExit(10);
    ASSERT_FALSE(WIFSIGNALED(status)) << "ended by signal " << WTERMSIG(status);
    ASSERT_TRUE(WIFEXITED(status)) << game.screenText();
    EXPECT_EQ(WEXITSTATUS(status), 1) << game.screenText();
    std::string said = game.screenText();  // the message's lines run on past 80 columns
    std::erase(said, '\n');
    EXPECT_NE(said.find("tessix: could not write a new archive in " + game.folder() +
                        "/data/tessix (error code 61)."),
              std::string::npos)
        << game.screenText();
    expectGivenBack(game);
}

}  // namespace
}  // namespace tessix

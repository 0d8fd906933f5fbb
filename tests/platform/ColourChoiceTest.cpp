#include <gtest/gtest.h>

#include "platform/TerminalEmulator.h"
#include "platform/terminal/ColourChoice.h"
#include "platform/terminal/Terminfo.h"

namespace tessix {
namespace {

TerminalDescription described(const std::string& term) {
    std::string error;
    auto description = describeTerminal(term, -1, error);
    if (!description) throw std::runtime_error(error);
    return *description;
}

struct ChoiceCase {
    const char* name;
    ColourEnvironment environment;  // TERM, COLORTERM, XTERM_VERSION, NO_COLOR, TESSIX_COLOURS
    const char* mode;
};

void PrintTo(const ChoiceCase& c, std::ostream* out) {
    *out << c.name;
}

class ColourChoiceFor : public testing::TestWithParam<ChoiceCase> {};

TEST_P(ColourChoiceFor, Terminal) {
    const ChoiceCase& c = GetParam();
    EXPECT_EQ(colourChoiceName(chooseColours(c.environment, described(c.environment.term))),
              c.mode);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ColourChoiceFor,
    testing::Values(
        // xterm and terminals like it: their palette can be set (and given back), 24-bit
        // colours where they say so.
        ChoiceCase{"xterm256", {"xterm-256color", "", "", "", ""}, "palette 16"},
        ChoiceCase{"xterm256Truecolor", {"xterm-256color", "truecolor", "", "", ""}, "truecolor"},
        ChoiceCase{"xterm256Colorterm24bit", {"xterm-256color", "24bit", "", "", ""}, "truecolor"},
        ChoiceCase{"xterm256ColortermOther", {"xterm-256color", "yes", "", "", ""}, "palette 16"},
        // Debian's xterm sets TERM=xterm, whose entry has 8 colours; it names itself.
        ChoiceCase{"xterm", {"xterm", "", "", "", ""}, "8"},
        ChoiceCase{"xtermNamingItself", {"xterm", "", "XTerm(379)", "", ""}, "256"},
        ChoiceCase{"xtermNamingItselfNoColour", {"xterm", "", "XTerm(379)", "1", ""}, "mono"},
        ChoiceCase{
            "xterm256NamingItself", {"xterm-256color", "", "XTerm(379)", "", ""}, "palette 16"},
        // tmux passes 24-bit colours on; GNU screen cannot.
        ChoiceCase{"tmux256", {"tmux-256color", "", "", "", ""}, "256"},
        ChoiceCase{"tmux256Truecolor", {"tmux-256color", "truecolor", "", "", ""}, "truecolor"},
        ChoiceCase{"tmux", {"tmux", "", "", "", ""}, "8"},
        ChoiceCase{"screen256Truecolor", {"screen-256color", "truecolor", "", "", ""}, "256"},
        ChoiceCase{"screen", {"screen", "", "", "", ""}, "8"},
        // The Linux console: 8 colours, bold for the bright ones, and a palette to set.
        ChoiceCase{"linuxConsole", {"linux", "", "", "", ""}, "palette 8"},
        ChoiceCase{"linuxEmptyNoColour", {"linux", "", "", "", ""}, "palette 8"},
        ChoiceCase{"linuxNoColour", {"linux", "", "", "x", ""}, "mono"},
        // rxvt sets its palette but cannot give it back.
        ChoiceCase{"rxvtUnicode256", {"rxvt-unicode-256color", "", "", "", ""}, "256"},
        ChoiceCase{"vt100", {"vt100", "", "", "", ""}, "mono"},
        ChoiceCase{"vt100Truecolor", {"vt100", "truecolor", "", "", ""}, "mono"},
        // The player's choice comes first, NO_COLOR included; a choice not understood is
        // ignored.
        ChoiceCase{"choiceTruecolor", {"tmux-256color", "", "", "", "truecolor"}, "truecolor"},
        ChoiceCase{"choice256", {"xterm", "", "", "", "256"}, "256"},
        ChoiceCase{"choice16", {"xterm-256color", "", "", "", "16"}, "16"},
        ChoiceCase{"choice8", {"vt100", "", "", "", "8"}, "8"},
        ChoiceCase{"choiceMono", {"xterm-256color", "truecolor", "", "", "mono"}, "mono"},
        ChoiceCase{"choiceBeforeNoColour", {"xterm-256color", "", "", "1", "256"}, "256"},
        ChoiceCase{"choiceNotUnderstood", {"xterm-256color", "", "", "", "many"}, "palette 16"}),
    [](const testing::TestParamInfo<ChoiceCase>& param) { return std::string(param.param.name); });

// The palette entries of the sixteen PC colours, by terminal number (ANSI order), and the
// sequence that gives the terminal's own palette back.
void expectPcPalette(const TerminalEmulator& terminal) {
    std::map<int, std::uint32_t> expected;
    for (int colour = 0; colour < 16; ++colour) expected[ansiColour(colour)] = vgaPalette[colour];
    EXPECT_EQ(terminal.palette(), expected);
}

TEST(ColourChoice, PaletteIsSetToThePcColoursAndGivenBack) {
    for (const char* term : {"xterm-256color", "linux"}) {
        SCOPED_TRACE(term);
        const TerminalDescription description = described(term);
        TerminalEmulator terminal(25, 80, true);
        terminal.feed(paletteSequence(description));
        expectPcPalette(terminal);
        terminal.feed(description.originalPalette);
        EXPECT_TRUE(terminal.palette().empty());
        EXPECT_EQ(terminal.problems, std::vector<std::string>{});
    }
}

TEST(ColourChoice, ColourStringsFitTheChosenDepth) {
    // xterm's entry has eight colours; xterm itself has 256.
    TerminalDescription xterm = described("xterm");
    TerminalCodes codes = xterm.codes;
    fitColourCodes(codes, xterm, ColourDepth::colours256);
    EXPECT_EQ(formatCapability(codes.foreground, 130), "\x1b[38;5;130m");
    EXPECT_EQ(formatCapability(codes.background, 19), "\x1b[48;5;19m");
    codes = xterm.codes;
    fitColourCodes(codes, xterm, ColourDepth::colours16);
    EXPECT_EQ(formatCapability(codes.foreground, 15), "\x1b[97m");
    EXPECT_EQ(formatCapability(codes.foreground, 3), "\x1b[33m");
    EXPECT_EQ(formatCapability(codes.background, 4), "\x1b[44m");
    // An entry that has the colours keeps its strings.
    TerminalDescription linux = described("linux");
    codes = linux.codes;
    fitColourCodes(codes, linux, ColourDepth::colours8);
    EXPECT_EQ(codes.foreground, linux.codes.foreground);
}

}  // namespace
}  // namespace tessix

#include <gtest/gtest.h>

#include <random>

#include "platform/Cp437.h"
#include "platform/TerminalEmulator.h"
#include "platform/terminal/RepeatCheck.h"
#include "platform/terminal/ScreenWriter.h"

namespace tessix {
namespace {

// Terminfo entries as the system's database has them (padding removed), and one made-up
// terminal with the old PC-order colour strings and without sgr.
struct Profile {
    const char* name;
    ColourDepth depth;
    TerminalCodes codes;
    int rows = screenRows;
    int columns = screenColumns;
};

TerminalCodes ansiMoves(TerminalCodes codes) {
    codes.cursorAddress = "\x1b[%i%p1%d;%p2%dH";
    codes.cursorHome = "\x1b[H";
    codes.rowAddress = "\x1b[%i%p1%dd";
    codes.columnAddress = "\x1b[%i%p1%dG";
    codes.up = "\x1b[%p1%dA";
    codes.down = "\x1b[%p1%dB";
    codes.right = "\x1b[%p1%dC";
    codes.left = "\x1b[%p1%dD";
    codes.up1 = "\x1b[A";
    codes.down1 = "\n";
    codes.right1 = "\x1b[C";
    codes.left1 = "\b";
    codes.carriageReturn = "\r";
    codes.scrollRegion = "\x1b[%i%p1%d;%p2%dr";
    codes.bold = "\x1b[1m";
    codes.blink = "\x1b[5m";
    codes.reverse = "\x1b[7m";
    codes.insertCharacters = "\x1b[%p1%d@";
    codes.eraseLine = "\x1b[K";
    codes.clearScreen = "\x1b[H\x1b[J";
    codes.autoMargins = true;
    codes.lateWrap = true;
    codes.moveInAttributes = true;
    codes.lineFeedMovesDown = true;
    return codes;
}

TerminalCodes xterm256() {
    TerminalCodes codes = ansiMoves({});
    codes.exitAttributes = "\x1b(B\x1b[m";
    codes.setAttributes =
        "%?%p9%t\x1b(0%e\x1b(B%;\x1b[0%?%p6%t;1%;%?%p5%t;2%;%?%p2%t;4%;%?%p1%p3%|%t;7%;%?%p4%t;5%;%"
        "?%p7%t;8%;m";
    codes.foreground = "\x1b[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m";
    codes.background = "\x1b[%?%p1%{8}%<%t4%p1%d%e%p1%{16}%<%t10%p1%{8}%-%d%e48;5;%p1%d%;m";
    codes.autoMarginsOff = "\x1b[?7l";
    codes.autoMarginsOn = "\x1b[?7h";
    codes.dim = "\x1b[2m";
    codes.underline = "\x1b[4m";
    codes.eraseCharacters = "\x1b[%p1%dX";
    codes.clearScreen = "\x1b[H\x1b[2J";
    codes.backColourErase = true;
    codes.repeat = "%p1%c\x1b[%p2%{1}%-%db";
    return codes;
}

TerminalCodes withoutRepeat(TerminalCodes codes) {
    codes.repeat.clear();
    return codes;
}

TerminalCodes tmux256() {
    TerminalCodes codes = withoutRepeat(xterm256());
    codes.up1 = "\x1bM";
    codes.exitAttributes = "\x1b[m\x0f";
    codes.setAttributes =
        "\x1b[0%?%p6%t;1%;%?%p2%t;4%;%?%p1%p3%|%t;7%;%?%p4%t;5%;%?%p5%t;2%;%?%p7%t;8%;m%?%p9%t\x0e%"
        "e\x0f%;";
    codes.autoMarginsOff.clear();
    codes.autoMarginsOn.clear();
    codes.eraseCharacters.clear();
    codes.clearScreen = "\x1b[H\x1b[J";
    codes.backColourErase = false;
    return codes;
}

TerminalCodes linuxConsole() {
    TerminalCodes codes = ansiMoves({});
    codes.exitAttributes = "\x1b[m\x0f";
    codes.setAttributes =
        "\x1b[0;10%?%p1%t;7%;%?%p2%t;4%;%?%p3%t;7%;%?%p4%t;5%;%?%p5%t;2%;%?%p6%t;1%;m%?%p9%t\x0e%e"
        "\x0f%;";
    codes.foreground = "\x1b[3%p1%dm";
    codes.background = "\x1b[4%p1%dm";
    codes.insertCharacter = "\x1b[@";
    codes.autoMarginsOff = "\x1b[?7l";
    codes.autoMarginsOn = "\x1b[?7h";
    codes.dim = "\x1b[2m";
    codes.underline = "\x1b[4m";
    codes.eraseCharacters = "\x1b[%p1%dX";
    codes.backColourErase = true;
    return codes;
}

TerminalCodes vt100() {
    TerminalCodes codes = ansiMoves({});
    codes.rowAddress.clear();
    codes.columnAddress.clear();
    codes.insertCharacters.clear();
    codes.exitAttributes = "\x1b[m\x0f";
    codes.setAttributes =
        "\x1b[0%?%p1%p6%|%t;1%;%?%p2%t;4%;%?%p1%p3%|%t;7%;%?%p4%t;5%;m%?%p9%t\x0e%e\x0f%;";
    codes.autoMarginsOff = "\x1b[?7l";
    codes.autoMarginsOn = "\x1b[?7h";
    return codes;
}

// Wraps at once in the last column and cannot turn that off.
TerminalCodes ansi() {
    TerminalCodes codes = ansiMoves({});
    codes.scrollRegion.clear();
    codes.down1 = "\x1b[B";
    codes.left1 = "\x1b[D";
    codes.exitAttributes = "\x1b[0;10m";
    codes.setAttributes =
        "\x1b[0;10%?%p1%t;7%;%?%p2%t;4%;%?%p3%t;7%;%?%p4%t;5%;%?%p6%t;1%;%?%p7%t;8%;%?%p9%t;11%;m";
    codes.foreground = "\x1b[3%p1%dm";
    codes.background = "\x1b[4%p1%dm";
    codes.underline = "\x1b[4m";
    codes.eraseCharacters = "\x1b[%p1%dX";
    codes.lateWrap = false;
    codes.lineFeedMovesDown = false;
    return codes;
}

TerminalCodes pcOrderColours() {
    TerminalCodes codes = ansiMoves({});
    codes.exitAttributes = "\x1b[m";
    codes.foreground = "\x1b[3%?%p1%{1}%=%t4%e%p1%{3}%=%t6%e%p1%{4}%=%t1%e%p1%{6}%=%t3%e%p1%d%;m";
    codes.background = "\x1b[4%?%p1%{1}%=%t4%e%p1%{3}%=%t6%e%p1%{4}%=%t1%e%p1%{6}%=%t3%e%p1%d%;m";
    codes.pcColourOrder = true;
    codes.moveInAttributes = false;
    return codes;
}

void PrintTo(const Profile& profile, std::ostream* out) {
    *out << profile.name;
}

// The PC colours through 24-bit sequences; the entry's own colour strings go unused.
TerminalCodes xtermDirect() {
    TerminalCodes codes = withoutRepeat(xterm256());
    codes.foreground.clear();
    codes.background.clear();
    return codes;
}

const Profile profiles[] = {
    {"xterm_256color", ColourDepth::colours256, xterm256()},
    {"xterm_256color_without_rep", ColourDepth::colours256, withoutRepeat(xterm256())},
    {"xterm_truecolour", ColourDepth::truecolour, xtermDirect()},
    {"xterm_monochrome", ColourDepth::monochrome, xterm256()},
    {"tmux_256color", ColourDepth::colours256, tmux256()},
    {"xterm_16colours_100x30", ColourDepth::colours16, xterm256(), 30, 100},
    {"linux_console", ColourDepth::colours8, linuxConsole()},
    {"vt100_monochrome", ColourDepth::monochrome, vt100()},
    {"ansi_wrapping_at_once", ColourDepth::colours8, ansi()},
    {"pc_order_colours_without_sgr", ColourDepth::colours8, pcOrderColours()},
};

CellStyles stylesFor(const Profile& profile) {
    return cellStyles(profile.depth,
                      {!profile.codes.dim.empty(), !profile.codes.underline.empty(), 0});
}

std::array<std::string, 256> utf8Glyphs() {
    std::array<std::string, 256> glyphs;
    for (int b = 0; b < 256; ++b) glyphs[b] = cp437ToUtf8(static_cast<std::uint8_t>(b));
    return glyphs;
}

std::string describe(const TerminalEmulator::Cell& cell) {
    const TerminalStyle& s = cell.style;
    return "'" + cell.glyph + "' fg " + std::to_string(s.foreground) + " bg " +
           std::to_string(s.background) + (s.bold ? " bold" : "") + (s.dim ? " dim" : "") +
           (s.blink ? " blink" : "") + (s.reverse ? " reverse" : "") +
           (s.underline ? " underline" : "");
}

// The first cell of the terminal that does not look as the page says, or "". A blank shows
// only its background (its foreground, bold and blink do not show).
std::string difference(const Page& page, const TerminalEmulator& terminal,
                       const CellStyles& styles) {
    for (int row = 1; row <= screenRows; ++row) {
        for (int column = 1; column <= screenColumns; ++column) {
            const Cell cell = page.at(row, column);
            const TerminalEmulator::Cell wanted{cp437ToUtf8(cell.ch),
                                                styles.of(cell.ch, cell.attr)};
            const TerminalEmulator::Cell& shown = terminal.at(row, column);
            const TerminalStyle& a = shown.style;
            const TerminalStyle& b = wanted.style;
            const bool blank = wanted.glyph == " " && !b.reverse && !b.underline;
            const bool sameBackground = TerminalEmulator::sameColour(a.background, b.background);
            const bool same =
                blank ? shown.glyph == " " && sameBackground && !a.reverse && !a.underline
                      : shown.glyph == wanted.glyph && sameBackground &&
                            TerminalEmulator::sameColour(a.foreground, b.foreground) &&
                            a.bold == b.bold && a.blink == b.blink && a.reverse == b.reverse &&
                            a.dim == b.dim && a.underline == b.underline;
            if (!same) {
                return "row " + std::to_string(row) + " column " + std::to_string(column) + ": " +
                       describe(shown) + " instead of " + describe(wanted);
            }
        }
    }
    return "";
}

class ScreenWriterOn : public testing::TestWithParam<Profile> {
protected:
    ScreenWriterOn()
        : styles_(stylesFor(GetParam())),
          writer_(GetParam().codes, styles_, utf8Glyphs()),
          terminal_(GetParam().rows, GetParam().columns, GetParam().codes.lateWrap,
                    GetParam().codes.backColourErase) {
        writer_.resize(GetParam().rows, GetParam().columns);
        scribble();
    }

    // Another program's output: text, colours and, where the terminal has them, a scrolling
    // region short of the bottom.
    void scribble() {
        if (!GetParam().codes.scrollRegion.empty()) terminal_.feed("\x1b[1;24r");
        terminal_.feed("\x1b[3;7H\x1b[1;5;38;5;200mleft over\x1b[20;70H\x1b[44m  ");
        writer_.forget();
    }

    // The first cell that does not look as the page says, or "".
    std::string firstDifference(const Page& page) const {
        return difference(page, terminal_, styles_);
    }

    std::string draw(const Page& page) {
        std::string bytes;
        writer_.draw(page, bytes);
        terminal_.feed(bytes);
        return bytes;
    }

    CellStyles styles_;
    ScreenWriter writer_;
    TerminalEmulator terminal_;
};

// Characters and colours of the kinds the game shows: blanks, text, box and block glyphs;
// grey, white, blue, brown, green on brown, blinking, light grey backgrounds.
constexpr std::uint8_t sampleCharacters[] = {0,    ' ',  'A',  'z',  '7',  0xC9,
                                             0xCD, 0xBA, 0xDB, 0xDC, 0xDF, 0x01};
constexpr std::uint8_t sampleAttributes[] = {0x07, 0x0F, 0x1F, 0x60, 0x6F, 0x62, 0x08,
                                             0x4E, 0x8F, 0x9E, 0x70, 0x7F, 0x17};

TEST_P(ScreenWriterOn, EveryUpdateLeavesThePageOnTheScreen) {
    std::mt19937 random(20261220);
    auto pick = [&](int count) {
        return static_cast<int>(random() % static_cast<unsigned>(count));
    };
    auto anyCell = [&] {
        return Cell{sampleCharacters[pick(static_cast<int>(std::size(sampleCharacters)))],
                    sampleAttributes[pick(static_cast<int>(std::size(sampleAttributes)))]};
    };
    Page page;
    for (int row = 1; row <= screenRows; ++row) {
        for (int column = 1; column <= screenColumns; ++column) page.at(row, column) = anyCell();
    }
    for (int step = 0; step < 80; ++step) {
        switch (step % 6) {
            case 0:  // a tile move: two cells of 8 x 3 exchange their contents
            {
                const int row = 1 + pick(screenRows - 5), column = 1 + pick(screenColumns - 15);
                for (int r = 0; r < 3; ++r) {
                    for (int c = 0; c < 8; ++c) {
                        std::swap(page.at(row + r, column + c),
                                  page.at(row + r + 3, column + c + 7));
                    }
                }
                break;
            }
            case 1:  // scattered cells
                for (int i = 0; i < 1 + pick(12); ++i) {
                    page.at(1 + pick(screenRows), 1 + pick(screenColumns)) = anyCell();
                }
                break;
            case 2:  // the end of a row, through the last column
            {
                const int row = 1 + pick(screenRows);
                const Cell cell = anyCell();
                for (int column = 1 + pick(screenColumns); column <= screenColumns; ++column) {
                    page.at(row, column) = cell;
                }
                break;
            }
            case 3:  // the bottom right cell
                page.at(screenRows, screenColumns) = anyCell();
                break;
            case 4:  // somebody else wrote to the terminal
                scribble();
                break;
            default:  // a new page
                for (int row = 1; row <= screenRows; ++row) {
                    for (int column = 1; column <= screenColumns; ++column) {
                        page.at(row, column) = anyCell();
                    }
                }
                break;
        }
        draw(page);
        ASSERT_EQ(firstDifference(page), "") << "after step " << step;
        ASSERT_EQ(draw(page), "") << "the unchanged page was written again, step " << step;
    }
    EXPECT_EQ(terminal_.problems, std::vector<std::string>{});
}

// A tile moved and moved back, again and again, as a player tries a move and takes it back:
// each time the cells show the page asked for, those that change back included.
TEST_P(ScreenWriterOn, TileMovedAndMovedBackShowsEachPage) {
    Page before;  // a page as it starts: every cell as a new page has it
    for (int row = 5; row <= 7; ++row) {
        for (int column = 10; column <= 17; ++column) before.at(row, column) = Cell{0xDB, 0x6F};
        before.at(row, 12) = Cell{'7', 0x6F};
    }
    Page after = before;
    for (int row = 5; row <= 7; ++row) {
        for (int column = 10; column <= 17; ++column) {
            std::swap(after.at(row, column), after.at(row, column + 9));
        }
    }
    for (int round = 0; round < 3; ++round) {
        draw(before);
        ASSERT_EQ(firstDifference(before), "") << "moved back, round " << round;
        draw(after);
        ASSERT_EQ(firstDifference(after), "") << "moved, round " << round;
    }
}

INSTANTIATE_TEST_SUITE_P(Terminals, ScreenWriterOn, testing::ValuesIn(profiles),
                         [](const testing::TestParamInfo<Profile>& profile) {
                             return std::string(profile.param.name);
                         });

// One update on xterm-256color after `before` was drawn: its bytes, checked through the test
// terminal.
class ScreenWriterBytes : public testing::Test {
protected:
    std::string update(const Page& before, const Page& after, TerminalCodes codes = xterm256()) {
        const CellStyles styles = cellStyles(ColourDepth::colours256, {true, true, 0});
        ScreenWriter writer(codes, styles, utf8Glyphs());
        TerminalEmulator terminal(screenRows, screenColumns, true, codes.backColourErase);
        std::string bytes;
        writer.draw(before, bytes);
        terminal.feed(bytes);
        bytes.clear();
        writer.draw(after, bytes);
        terminal.feed(bytes);
        EXPECT_EQ(difference(after, terminal, styles), "");
        EXPECT_EQ(terminal.problems, std::vector<std::string>{});
        return bytes;
    }

    static Page filled(Cell cell) {
        Page page;
        page.fill(cell);
        return page;
    }

    static int graphicRenditions(const std::string& bytes) {
        int count = 0;
        for (std::size_t at = bytes.find("\x1b["); at != std::string::npos;
             at = bytes.find("\x1b[", at + 1)) {
            const std::size_t end = bytes.find_first_not_of("0123456789;", at + 2);
            if (end != std::string::npos && bytes[end] == 'm') ++count;
        }
        return count;
    }
};

TEST_F(ScreenWriterBytes, OneRowDownIsALineFeed) {
    const Page before = filled({' ', 0x07});
    Page after = before;
    after.at(10, 5) = {'A', 0x07};
    after.at(11, 5) = {'B', 0x07};
    EXPECT_EQ(update(before, after), "\x1b[10;5H\x1b[38;5;248mA\n\bB");
}

TEST_F(ScreenWriterBytes, ForegroundAndBackgroundInOneSequence) {
    const Page before = filled({' ', 0x07});
    Page after = before;
    after.at(3, 3) = {'x', 0x1F};
    after.at(3, 4) = {'y', 0x1E};
    const std::string bytes = update(before, after);
    EXPECT_NE(bytes.find("\x1b[38;5;231;48;5;19mx"), std::string::npos) << bytes;
    EXPECT_EQ(graphicRenditions(bytes), 2) << bytes;
}

// Erasing fills with the background in force (bce): a run of blanks to the end of the line
// costs an el, one in the middle an ech and a move past it.
TEST_F(ScreenWriterBytes, RunsOfBlanksAreErasedInTheirBackground) {
    const Page before = filled({'x', 0x07});
    Page after = before;
    for (int column = 1; column <= screenColumns; ++column) after.at(5, column) = {' ', 0x17};
    for (int column = 11; column <= 40; ++column) after.at(7, column) = {0, 0x17};
    const std::string bytes = update(before, after);
    EXPECT_NE(bytes.find("\x1b[K"), std::string::npos) << bytes;
    EXPECT_NE(bytes.find("\x1b[30X"), std::string::npos) << bytes;
    EXPECT_LT(bytes.size(), 40u) << bytes;
}

TEST_F(ScreenWriterBytes, BlanksAreWrittenWhereErasingLosesTheColour) {
    const Page before = filled({'x', 0x07});
    Page after = before;
    for (int column = 1; column <= screenColumns; ++column) after.at(5, column) = {' ', 0x17};
    const std::string bytes = update(before, after, tmux256());
    EXPECT_EQ(bytes.find("\x1b[K"), std::string::npos) << bytes;
    EXPECT_NE(bytes.find(std::string(screenColumns, ' ')), std::string::npos) << bytes;
}

// A page that changes most cells is drawn on a screen cleared in its commonest background.
TEST_F(ScreenWriterBytes, NewPageIsDrawnOnAClearedScreen) {
    const Page before = filled({'x', 0x07});
    Page after = filled({' ', 0x1F});
    for (int column = 1; column <= 5; ++column) after.at(12, 30 + column) = {'W', 0x1F};
    const std::string bytes = update(before, after);
    EXPECT_NE(bytes.find("\x1b[H\x1b[2J"), std::string::npos) << bytes;
    EXPECT_LT(bytes.size(), 50u) << bytes;
}

// Where the terminal repeats the last character (rep), a run of one glyph in one colour is the
// glyph and a repeat, also for glyphs of several bytes; the repeat comes straight after its
// glyph (the test terminal refuses it anywhere else), and stops where the run or the change
// ends.
TEST_F(ScreenWriterBytes, RunsOfOneGlyphAreRepeated) {
    const Page before = filled({'x', 0x07});
    Page after = before;
    for (int column = 11; column <= 18; ++column) after.at(6, column) = {0xDB, 0x04};  // █
    for (int column = 11; column <= 18; ++column) after.at(7, column) = {0xDC, 0x04};  // ▄
    after.at(7, 19) = {'x', 0x04};  // another colour: not part of the run
    for (int column = 1; column <= 7; ++column) after.at(9, column) = {'-', 0x07};
    const std::string bytes = update(before, after);
    EXPECT_NE(bytes.find("\u2588\x1b[7b"), std::string::npos) << bytes;
    EXPECT_NE(bytes.find("\u2584\x1b[7b"), std::string::npos) << bytes;
    EXPECT_NE(bytes.find("-\x1b[6b"), std::string::npos) << bytes;
    // Two of a three-byte glyph are cheaper written than repeated; two of one byte too.
    Page pair = before;
    pair.at(3, 3) = pair.at(3, 4) = {0xDB, 0x07};
    pair.at(4, 3) = pair.at(4, 4) = {'-', 0x07};
    EXPECT_EQ(update(before, pair).find("b"), std::string::npos);
}

// A terminal without rep, or one whose rep is no plain repeat of the character before it,
// never sees a repeat: the bytes are those of writing every cell.
TEST_F(ScreenWriterBytes, NoRepeatWhereTheTerminalHasNone) {
    const Page before = filled({'x', 0x07});
    Page after = before;
    for (int column = 11; column <= 18; ++column) after.at(6, column) = {0xDB, 0x04};
    std::string run;
    for (int k = 0; k < 8; ++k) run += "\u2588";
    TerminalCodes odd = xterm256();
    odd.repeat = "\x1b[%p2%d;%p1%db";
    for (const TerminalCodes& codes : {withoutRepeat(xterm256()), odd}) {
        const std::string bytes = update(before, after, codes);
        EXPECT_NE(bytes.find(run), std::string::npos) << bytes;
        EXPECT_EQ(bytes.find('b'), std::string::npos) << bytes;
    }
    // Without runs, rep changes nothing.
    Page scattered = before;
    scattered.at(2, 2) = {'A', 0x1F};
    scattered.at(8, 40) = {0xDB, 0x04};
    EXPECT_EQ(update(before, scattered), update(before, scattered, withoutRepeat(xterm256())));
}

// A board as the game draws it: a frame of box lines, tiles of block glyphs on brown, the empty
// cell's runs, and a line of dashes and one of equals signs below.
Page boardPage() {
    Page page;
    page.fill({' ', 0x1F});
    constexpr int top = 4, left = 21, tiles = 4;
    for (int r = 0; r <= 3 * tiles + tiles; ++r) {
        for (int c = 0; c <= 9 * tiles; ++c) {
            const bool lineRow = r % 4 == 0, lineColumn = c % 9 == 0;
            std::uint8_t glyph = lineRow ? (lineColumn ? 0xCE : 0xCD) : (lineColumn ? 0xBA : ' ');
            std::uint8_t attr = 0x1F;
            if (!lineRow && !lineColumn) {
                const int tile = (r / 4) * tiles + c / 9;
                attr = tile == tiles * tiles - 1 ? 0x08 : (tile % 3 == 0 ? 0x62 : 0x6F);
                glyph = tile == tiles * tiles - 1 ? (r % 4 == 1 ? 0xDC : 0xDB)
                                                  : (c % 9 >= 4 + tile % 4 ? 0xDB : 0xDF);
            }
            page.at(top + r, left + c) = {glyph, attr};
        }
    }
    for (int column = 10; column <= 30; ++column) page.at(23, column) = {'-', 0x1E};
    for (int column = 40; column <= 70; ++column) page.at(24, column) = {'=', 0x1E};
    return page;
}

// The board after the empty cell's neighbour slid into it.
Page boardAfterMove() {
    Page page = boardPage();
    for (int r = 17; r <= 19; ++r) {
        for (int c = 0; c < 8; ++c) std::swap(page.at(r, 40 + c), page.at(r, 49 + c));
    }
    return page;
}

struct RepeatingTerminal {
    const char* name;
    TerminalEmulator::Repeats repeats;
    bool answering;
};

void PrintTo(const RepeatingTerminal& terminal, std::ostream* out) {
    *out << terminal.name;
}

class ScreenWriterRepeats : public testing::TestWithParam<RepeatingTerminal> {};

// Whether a repeat follows a glyph of several bytes, and one of one byte.
bool repeatsAfterWide(const std::string& bytes) {
    for (std::size_t at = bytes.find("b"); at != std::string::npos; at = bytes.find("b", at + 1)) {
        const std::size_t start = bytes.rfind("\x1b[", at);
        if (start != std::string::npos && start > 0 &&
            bytes.find_first_not_of("0123456789", start + 2) == at &&
            static_cast<unsigned char>(bytes[start - 1]) >= 0x80) {
            return true;
        }
    }
    return false;
}

// The start's question told the writer what the terminal repeats: on a terminal that repeats
// everything, only ASCII characters, nothing, or that did not answer, the board and a move on
// it come out right cell by cell, never in more bytes than without rep, and in fewer where the
// terminal repeats.
TEST_P(ScreenWriterRepeats, BoardIsRightWhateverTheTerminalRepeats) {
    const CellStyles styles = cellStyles(ColourDepth::colours256, {true, true, 0});
    TerminalEmulator terminal(screenRows, screenColumns, true);
    terminal.setRepeats(GetParam().repeats);
    terminal.setAnswering(GetParam().answering);
    RepeatCheck check(xterm256(), utf8Glyphs()[0xCD]);
    terminal.feed(check.question());
    EXPECT_EQ(check.take(terminal.takeAnswers()), "");
    EXPECT_EQ(check.stopWaiting(), "");
    ScreenWriter writer(xterm256(), styles, utf8Glyphs());
    writer.limitRepeats(check.reach());
    ScreenWriter plain(withoutRepeat(xterm256()), styles, utf8Glyphs());
    const bool wide = GetParam().answering && GetParam().repeats == TerminalEmulator::Repeats::all;
    const bool ascii =
        GetParam().answering && GetParam().repeats != TerminalEmulator::Repeats::none;
    bool first = true;
    for (const Page& page : {boardPage(), boardAfterMove()}) {
        std::string bytes, plainBytes;
        writer.draw(page, bytes);
        plain.draw(page, plainBytes);
        terminal.feed(bytes);
        ASSERT_EQ(difference(page, terminal, styles), "");
        EXPECT_EQ(repeatsAfterWide(bytes), wide);
        if (wide) {
            EXPECT_LT(bytes.size(), plainBytes.size());
        } else if (ascii && first) {
            EXPECT_NE(bytes.find("=\x1b["), std::string::npos) << bytes;
            EXPECT_LT(bytes.size(), plainBytes.size());
        } else {
            EXPECT_EQ(bytes, plainBytes);
        }
        first = false;
    }
    EXPECT_EQ(terminal.problems, std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    Terminals, ScreenWriterRepeats,
    testing::Values(RepeatingTerminal{"repeatingAll", TerminalEmulator::Repeats::all, true},
                    RepeatingTerminal{"repeatingAsciiOnly", TerminalEmulator::Repeats::asciiOnly,
                                      true},
                    RepeatingTerminal{"ignoringRep", TerminalEmulator::Repeats::none, true},
                    RepeatingTerminal{"answeringNothing", TerminalEmulator::Repeats::all, false}),
    [](const testing::TestParamInfo<RepeatingTerminal>& param) {
        return std::string(param.param.name);
    });

TEST(ScreenWriterSequences, JoinsGraphicRenditionsThatFollowEachOther) {
    EXPECT_EQ(joinGraphicRenditions("\x1b[1m\x1b[31m"), "\x1b[1;31m");
    EXPECT_EQ(joinGraphicRenditions("\x1b(B\x1b[m\x1b[38;5;231m\x1b[48;5;16mA"),
              "\x1b(B\x1b[0;38;5;231;48;5;16mA");
    EXPECT_EQ(joinGraphicRenditions("\x1b[m"), "\x1b[m");
    EXPECT_EQ(joinGraphicRenditions("\x1b[0;1m\x0f\x1b[31m"), "\x1b[0;1m\x0f\x1b[31m");
    EXPECT_EQ(joinGraphicRenditions("\x1b[?25l\x1b[1m\x1b[2J"), "\x1b[?25l\x1b[1m\x1b[2J");
}

}  // namespace
}  // namespace tessix

// The start's question whether the terminal repeats characters, asked of the test terminal
// playing terminals that repeat every character, only ASCII ones, none, or answer nothing; and
// the keys typed around the answers, which stay the player's.
#include <gtest/gtest.h>

#include "platform/TerminalEmulator.h"
#include "platform/terminal/RepeatCheck.h"

namespace tessix {
namespace {

const std::string E = "\x1b";

TerminalCodes xtermCodes() {
    TerminalCodes codes;
    codes.cursorAddress = "\x1b[%i%p1%d;%p2%dH";
    codes.repeat = "%p1%c\x1b[%p2%{1}%-%db";
    return codes;
}

const std::string boxLine = "\u2550";  // ═

struct TerminalCase {
    const char* name;
    TerminalEmulator::Repeats repeats;
    bool answering;
    RepeatReach reach;
};

void PrintTo(const TerminalCase& c, std::ostream* out) {
    *out << c.name;
}

class RepeatCheckAsks : public testing::TestWithParam<TerminalCase> {};

// The reach is what the terminal was seen to do; a terminal that says nothing gets no repeats
// once the wait is over. Nothing of the answers is left as typed input.
TEST_P(RepeatCheckAsks, TheTerminalAndTakesItsAnswersOutOfTheInput) {
    TerminalEmulator terminal(25, 80, true);
    terminal.setRepeats(GetParam().repeats);
    terminal.setAnswering(GetParam().answering);
    RepeatCheck check(xtermCodes(), boxLine);
    ASSERT_FALSE(check.question().empty());
    EXPECT_TRUE(check.waiting());
    terminal.feed(check.question());
    EXPECT_EQ(terminal.problems, std::vector<std::string>{});
    const std::string answers = terminal.takeAnswers();
    EXPECT_EQ(check.take(answers), "");
    EXPECT_EQ(check.decided(), GetParam().answering);
    EXPECT_EQ(check.stopWaiting(), "");
    EXPECT_TRUE(check.decided());
    EXPECT_EQ(check.reach(), GetParam().reach);
    // The test glyphs stand on the row asked about, where the page covers them.
    EXPECT_EQ(terminal.at(RepeatCheck::testRow, 1).glyph, "-");
}

INSTANTIATE_TEST_SUITE_P(
    Terminals, RepeatCheckAsks,
    testing::Values(
        TerminalCase{"repeatingAll", TerminalEmulator::Repeats::all, true, RepeatReach::all},
        TerminalCase{"repeatingAsciiOnly", TerminalEmulator::Repeats::asciiOnly, true,
                     RepeatReach::ascii},
        TerminalCase{"ignoringRep", TerminalEmulator::Repeats::none, true, RepeatReach::none},
        TerminalCase{"answeringNothing", TerminalEmulator::Repeats::all, false, RepeatReach::none}),
    [](const testing::TestParamInfo<TerminalCase>& param) {
        return std::string(param.param.name);
    });

// The answers of a terminal that repeats everything: after the box line and after the dash, the
// cursor right of the glyph and its four repeats on the second row.
const std::string wideAnswer = E + "[2;6R";
const std::string asciiAnswer = E + "[2;6R";

struct InputCase {
    const char* name;
    std::vector<std::string> reads;  // what each read from the terminal brings
    std::string keys;                // the bytes given on as typed
};

void PrintTo(const InputCase& c, std::ostream* out) {
    *out << c.name;
}

class RepeatCheckInput : public testing::TestWithParam<InputCase> {};

// Keys typed while the answers come (arrows, letters, a modified F3, which xterm sends like a
// report from the first row) reach the decoder in their order, however the reads cut them.
TEST_P(RepeatCheckInput, KeepsTheKeysTypedAroundTheAnswers) {
    RepeatCheck check(xtermCodes(), boxLine);
    std::string keys;
    for (const std::string& read : GetParam().reads) keys += check.take(read);
    EXPECT_TRUE(check.decided());
    keys += check.stopWaiting();
    EXPECT_EQ(keys, GetParam().keys);
    EXPECT_EQ(check.reach(), RepeatReach::all);
}

INSTANTIATE_TEST_SUITE_P(
    Reads, RepeatCheckInput,
    testing::Values(
        InputCase{"answersAlone", {wideAnswer + asciiAnswer}, ""},
        InputCase{"keysBetween",
                  {"x" + E + "[A" + wideAnswer + E + "OR" + asciiAnswer + "y" + E},
                  "x" + E + "[A" + E + "OR" + "y" + E},
        InputCase{"answerCutAcrossReads", {"a" + E + "[2", ";6", "R" + E + "[2;6R" + "b"}, "ab"},
        InputCase{
            "escapeAtTheEndOfARead", {wideAnswer + "q" + E, "[D" + asciiAnswer}, "q" + E + "[D"},
        InputCase{"modifiedF3FromTheFirstRow",
                  {E + "[1;2R" + wideAnswer, E + "[1;5R" + asciiAnswer},
                  E + "[1;2R" + E + "[1;5R"}),
    [](const testing::TestParamInfo<InputCase>& param) { return std::string(param.param.name); });

// Once the wait is over, what was held back as the start of an answer is the player's, and
// answers that come later are taken out of the input but change nothing: the terminal was too
// slow to rely on.
TEST(RepeatCheck, AnswersAfterTheWaitAreDroppedAndGiveNoRepeats) {
    RepeatCheck check(xtermCodes(), boxLine);
    EXPECT_EQ(check.take("k" + E + "[2;"), "k");
    EXPECT_EQ(check.stopWaiting(), "");
    EXPECT_EQ(check.take("6R"), "");
    // An Esc and Alt+[ are no longer held back; a key's sequence goes on once it is whole.
    EXPECT_EQ(check.take(E), E);
    EXPECT_EQ(check.take(E + "["), E + "[");
    EXPECT_EQ(check.take(E + "[2"), "");
    EXPECT_EQ(check.take("~"), E + "[2~");
    EXPECT_EQ(check.take(E + "[2"), "");
    EXPECT_EQ(check.take(";6Rz"), "z");
    EXPECT_EQ(check.reach(), RepeatReach::none);
    // Both answers in: from now on the input passes untouched.
    EXPECT_EQ(check.take(wideAnswer), wideAnswer);

    // An Esc held back when the wait ends is the Esc key.
    RepeatCheck unanswered(xtermCodes(), boxLine);
    EXPECT_EQ(unanswered.take("q" + E), "q");
    EXPECT_EQ(unanswered.stopWaiting(), E);
    EXPECT_EQ(unanswered.reach(), RepeatReach::none);
}

// Wrong answers: the cursor not where the glyph and its repeats would put it, or on another row.
TEST(RepeatCheck, OnlyTheExactMoveCounts) {
    struct Answers {
        std::string wide, ascii;
        RepeatReach reach;
    };
    const Answers cases[] = {
        {E + "[2;6R", E + "[2;6R", RepeatReach::all},
        {E + "[2;3R", E + "[2;6R", RepeatReach::ascii},   // the box line repeated once only
        {E + "[2;6R", E + "[2;2R", RepeatReach::none},    // ASCII not repeated
        {E + "[3;6R", E + "[3;6R", RepeatReach::none},    // the cursor was not placed
        {E + "[2;14R", E + "[2;6R", RepeatReach::ascii},  // each byte of the glyph repeated
    };
    for (const Answers& answers : cases) {
        RepeatCheck check(xtermCodes(), boxLine);
        EXPECT_EQ(check.take(answers.wide + answers.ascii), "");
        EXPECT_EQ(check.reach(), answers.reach) << answers.wide << " " << answers.ascii;
    }
}

// Without rep, or with a rep whose text depends on its character, nothing is asked and nothing
// repeated; the input passes untouched.
TEST(RepeatCheck, NothingIsAskedWithoutAUsableRep) {
    TerminalCodes odd = xtermCodes();
    odd.repeat = "\x1b[%p2%d;%p1%db";
    TerminalCodes none = xtermCodes();
    none.repeat.clear();
    for (const TerminalCodes& codes : {odd, none}) {
        RepeatCheck check(codes, boxLine);
        EXPECT_EQ(check.question(), "");
        EXPECT_FALSE(check.waiting());
        EXPECT_TRUE(check.decided());
        EXPECT_EQ(check.take(wideAnswer + "x"), wideAnswer + "x");
        EXPECT_EQ(check.reach(), RepeatReach::none);
    }
}

}  // namespace
}  // namespace tessix

/*
 * Checks that terminal descriptions are read correctly by type name and that a key decoder taught
 * from them turns raw bytes into the right keys. A type that cannot be used gives no description
 * and puts the reason in `error`; a usable one gives control strings, a colour count and a list of
 * key sequences. The key cases teach that list to a fresh decoder, then feed it bytes and compare
 * the keys as text.
 */
#include <gtest/gtest.h>

#include "platform/KeyDecoder.h"
#include "platform/terminal/Terminfo.h"

namespace tessix {
namespace {

// The text of an extended key: a zero byte and then its code, so ext(72) is two bytes long. The
// count constructor is needed because a string made from the literal "\0" would be empty.
std::string ext(int code) {
    return std::string(1, '\0') + static_cast<char>(code);
}

TEST(Terminfo, RefusesUnknownTerminalsAndThoseThatCannotPlaceTheCursor) {
    std::string error;
    EXPECT_FALSE(describeTerminal("no-such-terminal", -1, error).has_value());
    EXPECT_EQ(error, "the terminal type no-such-terminal is unknown");
    EXPECT_FALSE(describeTerminal("dumb", -1, error).has_value());
    EXPECT_EQ(error, "the terminal type dumb cannot place the cursor");
    EXPECT_FALSE(describeTerminal("", -1, error).has_value());
    EXPECT_EQ(error, "TERM is not set, so the terminal type is unknown");
    EXPECT_TRUE(describeTerminal("vt100", -1, error).has_value());
}

TEST(Terminfo, ReadsWhatTheTerminalNeeds) {
    std::string error;
    const auto xterm = describeTerminal("xterm-256color", -1, error);
    ASSERT_TRUE(xterm.has_value()) << error;
    // Only the first 8 bytes, the switch to the second screen, are compared; the entry may add
    // more after them.
    EXPECT_EQ(xterm->enterScreen.substr(0, 8), "\x1b[?1049h");
    EXPECT_EQ(xterm->hideCursor, "\x1b[?25l");
    EXPECT_EQ(xterm->keypadOn, "\x1b[?1h\x1b=");
    EXPECT_EQ(xterm->colours, 256);
    EXPECT_TRUE(xterm->codes.backColourErase);
    // The parameter is still unexpanded here: with 5 filled in, the string would become Esc [ 5 X.
    EXPECT_EQ(xterm->codes.eraseCharacters, "\x1b[%p1%dX");
    // Padding marks are taken out.
    const auto vt100 = describeTerminal("vt100", -1, error);
    ASSERT_TRUE(vt100.has_value());
    EXPECT_EQ(vt100->codes.cursorAddress.find("$<"), std::string::npos);
}

struct KeysCase {
    const char* term;
    std::string bytes;
    std::vector<std::string> keys;
};

void PrintTo(const KeysCase& c, std::ostream* out) {
    *out << c.term;
}

class TerminfoKeys : public testing::TestWithParam<KeysCase> {};

// The decoder taught from the terminal's entry gives the keys its sequences name, the ones the
// built-in table does not know included.
TEST_P(TerminfoKeys, DecodeAsTheEntrySays) {
    std::string error;
    const auto description = describeTerminal(GetParam().term, -1, error);
    ASSERT_TRUE(description.has_value()) << error;
    KeyDecoder decoder;
    for (const KeySequence& key : description->keys) {
        decoder.learn(key.bytes, key.key, key.modifiers);
    }
    // All of a case's sequences arrive in one feed, so the decoder must also find where each one
    // ends. Keys are taken until none is left, so an extra or a lost key makes the lists differ.
    decoder.feed(GetParam().bytes, 1.0);
    std::vector<std::string> keys;
    while (auto key = decoder.take(2.0)) keys.push_back(pcKeyText(std::get<KeyPress>(*key)));
    EXPECT_EQ(keys, GetParam().keys);
}

const std::string E = "\x1b";

INSTANTIATE_TEST_SUITE_P(
    Entries, TerminfoKeys,
    testing::Values(
        // Shift+Tab is Esc Tab on the Linux console; its F1 is Esc [ [ A.
        KeysCase{"linux", E + "\t" + E + "[[A" + E + "[4~", {ext(15), ext(59), ext(79)}},
        // xterm's keys in keypad mode, Shift+F1 and Ctrl+F10 from its long list.
        KeysCase{"xterm-256color",
                 E + "OA" + E + "OH" + E + "[1;2P" + E + "[21;5~" + E + "[1;5F",
                 {ext(72), ext(71), ext(84), ext(103), ext(117)}},
        // rxvt: Home is Esc [ 7 ~, Shift+End Esc [ 8 $.
        KeysCase{"rxvt-unicode-256color",
                 E + "[7~" + E + "[8$" + E + "Oa",
                 {ext(71), ext(79), ext(141)}},
        KeysCase{"tmux-256color", E + "[1~" + E + "[4~" + E + "[6~", {ext(71), ext(79), ext(81)}}),
    [](const testing::TestParamInfo<KeysCase>& param) {
        // GoogleTest allows only letters, digits and underscores in these names, so
        // "xterm-256color" becomes "xterm_256color".
        std::string name = param.param.term;
        for (char& c : name) {
            if (c == '-') c = '_';
        }
        return name;
    });

}  // namespace
}  // namespace tessix

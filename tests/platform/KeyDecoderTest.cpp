#include <gtest/gtest.h>

#include <optional>
#include <variant>
#include <vector>

#include "platform/KeyDecoder.h"

namespace tessix {
namespace {

std::string ext(int code) {
    return std::string(1, '\0') + static_cast<char>(code);
}

// An event as the rows below spell it: the key text a PC keyboard gives for a key and the trap
// it is, or a mouse press.
struct KeyEvent {
    std::string text;
    Trap trap = Trap::none;
    std::optional<MousePress> click;
};

KeyEvent k(std::string text, Trap trap = Trap::none) {
    return {std::move(text), trap, std::nullopt};
}

KeyEvent click(int row, int column, int button = 1) {
    return {{}, Trap::none, MousePress{row, column, button}};
}

KeyEvent spelt(const InputEvent& input) {
    if (const auto* press = std::get_if<MousePress>(&input)) return {{}, Trap::none, *press};
    const KeyPress& key = std::get<KeyPress>(input);
    return k(pcKeyText(key), trapOf(key));
}

std::string describe(const std::vector<KeyEvent>& keys) {
    std::string text;
    for (const KeyEvent& key : keys) {
        text += '[';
        if (key.click) {
            text += "click " + std::to_string(key.click->row) + "," +
                    std::to_string(key.click->column) + " button " +
                    std::to_string(key.click->button);
        }
        for (unsigned char c : key.text) {
            if (c < 32 || c >= 127) {
                text += '<' + std::to_string(c) + '>';
            } else {
                text += static_cast<char>(c);
            }
        }
        if (key.trap == Trap::ctrlEnd) text += " trap ctrlEnd";
        if (key.trap == Trap::ctrlAltDel) text += " trap ctrlAltDel";
        text += ']';
    }
    return text;
}

// Everything the decoder gives once all input has had its time.
std::vector<KeyEvent> drain(KeyDecoder& decoder, MonoTime now) {
    std::vector<KeyEvent> keys;
    while (auto key = decoder.take(now)) keys.push_back(spelt(*key));
    return keys;
}

struct Case {
    const char* name;
    std::string bytes;
    std::vector<KeyEvent> keys;
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

class Decoding : public testing::TestWithParam<Case> {};

TEST_P(Decoding, GivesTheKeysInOneRead) {
    KeyDecoder decoder;
    decoder.feed(GetParam().bytes, 10.0);
    EXPECT_EQ(describe(drain(decoder, 11.0)), describe(GetParam().keys));
}

// A sequence may arrive in two reads; as long as the second comes in time, nothing changes.
TEST_P(Decoding, GivesTheSameKeysWhenSplitAcrossTwoReads) {
    const std::string& bytes = GetParam().bytes;
    for (std::size_t split = 1; split < bytes.size(); ++split) {
        KeyDecoder decoder;
        std::vector<KeyEvent> keys;
        decoder.feed(bytes.substr(0, split), 10.0);
        while (auto key = decoder.take(10.01)) keys.push_back(spelt(*key));
        decoder.feed(bytes.substr(split), 10.02);
        for (KeyEvent& key : drain(decoder, 11.0)) keys.push_back(key);
        EXPECT_EQ(describe(keys), describe(GetParam().keys)) << "split after byte " << split;
    }
}

const std::string E = "\x1b";

INSTANTIATE_TEST_SUITE_P(
    Table, Decoding,
    testing::Values(
        // Ordinary keys.
        Case{"letters", "aZ7 ~", {k("a"), k("Z"), k("7"), k(" "), k("~")}},
        Case{"enter", "\r\n", {k("\r"), k("\r")}}, Case{"backspace", "\x7f\b", {k("\b"), k("\b")}},
        Case{"tab", "\t", {k("\t")}},
        Case{"ctrlLetters", "\x01\x03\x1a", {k("\x01"), k("\x03"), k("\x1a")}},
        Case{"ctrlAt", std::string(1, '\0'), {k(ext(3))}}, Case{"loneEsc", E, {k(E)}},
        Case{"twoEscs", E + E, {k(E), k(E)}},
        // Function keys in their xterm, tmux and screen (SS3, VT220) and Linux console forms.
        Case{"f1to4Ss3",
             E + "OP" + E + "OQ" + E + "OR" + E + "OS",
             {k(ext(59)), k(ext(60)), k(ext(61)), k(ext(62))}},
        Case{"f1to4Vt220",
             E + "[11~" + E + "[12~" + E + "[13~" + E + "[14~",
             {k(ext(59)), k(ext(60)), k(ext(61)), k(ext(62))}},
        Case{"f5to10",
             E + "[15~" + E + "[17~" + E + "[18~" + E + "[19~" + E + "[20~" + E + "[21~",
             {k(ext(63)), k(ext(64)), k(ext(65)), k(ext(66)), k(ext(67)), k(ext(68))}},
        Case{"f1to5LinuxConsole",
             E + "[[A" + E + "[[B" + E + "[[C" + E + "[[D" + E + "[[E",
             {k(ext(59)), k(ext(60)), k(ext(61)), k(ext(62)), k(ext(63))}},
        Case{"shiftF1", E + "[1;2P", {k(ext(84))}}, Case{"shiftF10", E + "[21;2~", {k(ext(93))}},
        Case{"ctrlF1", E + "[1;5P", {k(ext(94))}}, Case{"ctrlF10", E + "[21;5~", {k(ext(103))}},
        Case{"ctrlF10Rxvt", E + "[21^", {k(ext(103))}}, Case{"altF1", E + "[1;3P", {k(ext(104))}},
        Case{"altF7", E + "[18;3~", {k(ext(110))}},
        Case{"altF7EscPrefix", E + E + "[18~", {k(ext(110))}},
        Case{"oldXtermShiftF1", E + "O2P", {k(ext(84))}},
        // Cursor block, in normal and application mode.
        Case{"arrowsCsi",
             E + "[A" + E + "[B" + E + "[C" + E + "[D",
             {k(ext(72)), k(ext(80)), k(ext(77)), k(ext(75))}},
        Case{"arrowsSs3",
             E + "OA" + E + "OB" + E + "OC" + E + "OD",
             {k(ext(72)), k(ext(80)), k(ext(77)), k(ext(75))}},
        Case{"homeEndForms",
             E + "[H" + E + "OH" + E + "[1~" + E + "[7~" + E + "[F" + E + "OF" + E + "[4~" + E +
                 "[8~",
             {k(ext(71)), k(ext(71)), k(ext(71)), k(ext(71)), k(ext(79)), k(ext(79)), k(ext(79)),
              k(ext(79))}},
        Case{"pageInsDel",
             E + "[5~" + E + "[6~" + E + "[2~" + E + "[3~",
             {k(ext(73)), k(ext(81)), k(ext(82)), k(ext(83))}},
        Case{"shiftArrowIsArrow", E + "[1;2A", {k(ext(72))}},
        Case{"ctrlArrows",
             E + "[1;5A" + E + "[1;5D" + E + "Oa",
             {k(ext(141)), k(ext(115)), k(ext(141))}},
        Case{"altArrow", E + "[1;3B", {k(ext(160))}}, Case{"ctrlHome", E + "[1;5H", {k(ext(119))}},
        Case{"ctrlPgUp", E + "[5;5~", {k(ext(132))}}, Case{"backTab", E + "[Z", {k(ext(15))}},
        // The traps, in every form terminals send them.
        Case{"ctrlEndXterm", E + "[1;5F", {k(ext(117), Trap::ctrlEnd)}},
        Case{"ctrlEndVt220", E + "[4;5~", {k(ext(117), Trap::ctrlEnd)}},
        Case{"ctrlEndRxvt", E + "[8^", {k(ext(117), Trap::ctrlEnd)}},
        Case{"ctrlShiftEnd", E + "[1;6F", {k(ext(117), Trap::ctrlEnd)}},
        Case{"ctrlAltDel", E + "[3;7~", {k(ext(163), Trap::ctrlAltDel)}},
        Case{"ctrlAltShiftDel", E + "[3;8~", {k(ext(163), Trap::ctrlAltDel)}},
        Case{"ctrlDelIsNoTrap", E + "[3;5~", {k(ext(147))}},
        Case{"altEndIsNoTrap", E + "[1;3F", {k(ext(159))}},
        // Alt with letters and digits.
        Case{"altX", E + "x" + E + "X", {k(ext(45)), k(ext(45))}},
        Case{"altLetters",
             E + "q" + E + "a" + E + "m" + E + "o",
             {k(ext(16)), k(ext(30)), k(ext(50)), k(ext(24))}},
        Case{"altDigits", E + "1" + E + "0", {k(ext(120)), k(ext(129))}},
        Case{"keypadApplicationMode", E + "OM" + E + "Op" + E + "Oy", {k("\r"), k("0"), k("9")}},
        // Unknown sequences vanish whole, and the keys around them survive.
        Case{"unknownCsi", "a" + E + "[99;7~b", {k("a"), k("b")}},
        Case{"unknownCsiLetter", E + "[5n" + E + "[I" + E + "[O", {}},
        Case{"privateReply", E + "[?1;2c" + "x", {k("x")}},
        Case{"csiWithIntermediate", E + "[1 qz", {k("z")}}, Case{"unknownSs3", E + "OZq", {k("q")}},
        Case{"modifyOtherKeys", E + "[27;5;13~", {}},
        Case{"csiBrokenByControl", E + "[1;" + "\r", {k("\r")}},
        Case{"altPunctuation", E + "," + "c", {k("c")}},
        // Typed non-ASCII characters: the ones code page 437 has, and nothing else.
        Case{"utf8InCodePage", "\xc3\xa9\xc3\x91", {k("\x82"), k("\xa5")}},
        Case{"utf8Outside",
             "\xe2\x82\xac"
             "a"
             "\xf0\x9f\x98\x80",
             {k("a")}},
        Case{"strayContinuation", "\x80z", {k("z")}}, Case{"altUtf8", E + "\xc3\xa9", {}},
        // The Meta bit with a key, from a terminal that sends Alt so: bytes that cannot begin or
        // continue a UTF-8 character.
        Case{"metaX", "\xf8", {k(ext(45))}}, Case{"metaCapitalX", "\xd8", {k(ext(45))}},
        Case{"metaBeforeALetter", "\xc3z", {k(ext(46)), k("z")}},
        Case{"metaTwice", "\xe1\xf1", {k(ext(30)), k(ext(16))}},
        Case{"metaDigitAndBackspace", "\xb1\xff", {k(ext(120)), k(ext(14))}},
        Case{"metaPunctuation",
             "\xac"
             "c",
             {k("c")}},
        // Control strings vanish whole, whatever their content and however they end.
        Case{"oscEndedByBel", "a" + E + "]0;title [A]\x07" + "b", {k("a"), k("b")}},
        Case{"oscEndedBySt", E + "]11;rgb:0000/0000/0000" + E + "\\" + "c", {k("c")}},
        Case{"dcsReply", E + "P1$r0;1m" + E + "\\" + "d", {k("d")}},
        Case{"apcPmSos",
             E + "_Gi=1;OK" + E + "\\" + E + "^secret" + E + "\\" + E + "Xstart" + E + "\\" + "e",
             {k("e")}},
        Case{"stringCutByCancel", E + "]0;ab\x18" + "f", {k("f")}},
        Case{"stringCutByAnEscape", E + "]0;ab" + E + "[A", {k(ext(72))}},
        Case{"altCapitalP", E + "P", {k(ext(25))}}, Case{"altCapitalX", E + "X", {k(ext(45))}},
        // Mouse reports: a press of one of the first three buttons is an event of its own,
        // with any modifier; releases, motion, the wheel and what is beyond the screen's
        // reach are dropped, with and without bytes beyond ASCII.
        Case{"x10Mouse", E + "[M !\"" + "g", {click(2, 1), k("g")}},
        Case{"x10MouseRelease", E + "[M#!\"" + "g", {k("g")}},
        Case{"x10MouseFarOut", E + "[M\xe0\xff\xc3" + "h", {k("h")}},
        Case{"sgrMouse", E + "[<0;12;5M" + E + "[<0;12;5m" + "i", {click(5, 12), k("i")}},
        Case{"sgrMouseRightButton", E + "[<2;80;25M", {click(25, 80, 3)}},
        Case{"sgrMouseWithShiftAndCtrl", E + "[<20;3;4M", {click(4, 3)}},
        Case{"sgrMouseMotion", E + "[<32;12;5M" + "j", {k("j")}},
        Case{"sgrMouseWheel", E + "[<64;12;5M" + E + "[<65;12;5M" + "j", {k("j")}},
        Case{"sgrMouseBroken", E + "[<0;12M" + E + "[<0;0;5M" + "j", {k("j")}},
        // Intermediate bytes: a reply to a mode query, private or not, is no key.
        Case{"csiIntermediateDollar", E + "[1;2$y" + "j", {k("j")}},
        Case{"privateModeReply", E + "[?1;2$y", {}},
        Case{"rxvtShiftHome", E + "[7$" + E + "[2$", {k(ext(71)), k(ext(82))}},
        // 8-bit introducers, as bytes or as UTF-8 characters.
        Case{"c1CsiKey",
             "\x9b"
             "A"
             "\x9b"
             "21~",
             {k(ext(72)), k(ext(68))}},
        Case{"c1CsiUnknown",
             "\x9b"
             "1;2$y"
             "z",
             {k("z")}},
        Case{"c1Ss3",
             "\x8f"
             "P",
             {k(ext(59))}},
        Case{"c1Osc",
             "\x9d"
             "0;title\x9c"
             "q",
             {k("q")}},
        Case{"c1Dcs",
             "\x90"
             "1$r0m\x9c"
             "r",
             {k("r")}},
        Case{"c1AsUtf8",
             "\xc2\x9b"
             "B"
             "\xc2\x9d"
             "0;t\x07"
             "s",
             {k(ext(80)), k("s")}},
        Case{"c1Alone",
             "\x85"
             "t",
             {k("t")}}),
    [](const testing::TestParamInfo<Case>& param) { return std::string(param.param.name); });

// Every xterm modifier parameter, 1 + (1 Shift, 2 Alt, 4 Ctrl, 8 Meta), on a key of the "~" family
// and a key named by its final byte, and on the two keys that trap: Meta counts as Alt, Alt wins
// over Ctrl and Ctrl over Shift, as on a PC keyboard.
struct ModifierRow {
    int parameter;
    int f7, left, del, end;  // the scan codes of F7, Left, Del and End with it
    Trap delTrap, endTrap;
};

// cad: the Ctrl+Alt+Del trap; ce: the Ctrl+End trap.
constexpr Trap none = Trap::none, cad = Trap::ctrlAltDel, ce = Trap::ctrlEnd;

const ModifierRow modifierRows[] = {
    // Shift, Alt and Ctrl.
    {2, 90, 75, 83, 79, none, none},
    {3, 110, 155, 163, 159, none, none},
    {4, 110, 155, 163, 159, none, none},
    {5, 100, 115, 147, 117, none, ce},
    {6, 100, 115, 147, 117, none, ce},
    {7, 110, 155, 163, 159, cad, none},
    {8, 110, 155, 163, 159, cad, none},
    // Meta, alone and with the others.
    {9, 110, 155, 163, 159, none, none},
    {10, 110, 155, 163, 159, none, none},
    {11, 110, 155, 163, 159, none, none},
    {12, 110, 155, 163, 159, none, none},
    {13, 110, 155, 163, 159, cad, none},
    {14, 110, 155, 163, 159, cad, none},
    {15, 110, 155, 163, 159, cad, none},
    {16, 110, 155, 163, 159, cad, none},
};

TEST(KeyDecoder, ModifierParametersGiveShiftCtrlOrAltWithMetaAsAlt) {
    for (const ModifierRow& row : modifierRows) {
        const std::string m = std::to_string(row.parameter);
        SCOPED_TRACE("modifier parameter " + m);
        KeyDecoder decoder;
        decoder.feed(
            E + "[18;" + m + "~" + E + "[1;" + m + "D" + E + "[3;" + m + "~" + E + "[1;" + m + "F",
            10.0);
        EXPECT_EQ(describe(drain(decoder, 11.0)),
                  describe({k(ext(row.f7)), k(ext(row.left)), k(ext(row.del), row.delTrap),
                            k(ext(row.end), row.endTrap)}));
    }
}

TEST(KeyDecoder, LoneEscWaitsForItsTimeout) {
    KeyDecoder decoder;
    decoder.feed(E, 5.0);
    ASSERT_TRUE(decoder.deadline().has_value());
    EXPECT_DOUBLE_EQ(*decoder.deadline(), 5.0 + KeyDecoder::defaultEscapeWait);
    EXPECT_FALSE(decoder.take(5.01).has_value());
    auto key = decoder.take(5.03);
    ASSERT_TRUE(key.has_value());
    EXPECT_EQ(spelt(*key).text, E);
    EXPECT_FALSE(decoder.deadline().has_value());
}

TEST(KeyDecoder, EscFollowedLateByALetterIsEscThenTheLetter) {
    KeyDecoder decoder;
    decoder.feed(E, 5.0);
    decoder.feed("x", 5.2);
    EXPECT_EQ(describe(drain(decoder, 5.2)), describe({k(E), k("x")}));
}

TEST(KeyDecoder, EscFollowedInTimeByALetterIsAlt) {
    KeyDecoder decoder;
    decoder.feed(E, 5.0);
    decoder.feed("x", 5.01);
    EXPECT_EQ(describe(drain(decoder, 5.01)), describe({k(ext(45))}));
}

TEST(KeyDecoder, BegunSequenceWaitsLongerForItsRest) {
    KeyDecoder decoder;
    decoder.feed(E + "[1;", 5.0);
    EXPECT_DOUBLE_EQ(*decoder.deadline(), 5.0 + KeyDecoder::unfinishedTimeout);
    EXPECT_FALSE(decoder.take(5.1).has_value());
    decoder.feed("5F", 5.2);
    EXPECT_EQ(describe(drain(decoder, 5.2)), describe({k(ext(117), Trap::ctrlEnd)}));
}

TEST(KeyDecoder, UnfinishedSequenceIsDroppedAfterItsTimeout) {
    KeyDecoder decoder;
    decoder.feed(E + "[1;5", 5.0);
    EXPECT_FALSE(decoder.take(5.0 + KeyDecoder::unfinishedTimeout).has_value());
    EXPECT_FALSE(decoder.deadline().has_value());
    decoder.feed("q", 6.0);
    EXPECT_EQ(describe(drain(decoder, 6.0)), describe({k("q")}));
}

TEST(KeyDecoder, EscOAloneIsAltO) {
    KeyDecoder decoder;
    decoder.feed(E + "O", 5.0);
    EXPECT_EQ(describe(drain(decoder, 6.0)), describe({k(ext(24))}));
}

TEST(KeyDecoder, KeysBeforeAnUnfinishedSequenceComeAtOnce) {
    KeyDecoder decoder;
    decoder.feed("ab" + E + "[", 5.0);
    EXPECT_EQ(describe(drain(decoder, 5.0)), describe({k("a"), k("b")}));
    EXPECT_TRUE(decoder.deadline().has_value());
    decoder.feed("A", 5.01);
    EXPECT_EQ(describe(drain(decoder, 5.01)), describe({k(ext(72))}));
}

TEST(KeyDecoder, TimeoutCountsFromTheFirstByteOfTheUnfinishedPart) {
    KeyDecoder decoder;
    decoder.feed("a" + E, 5.0);
    decoder.feed("[1", 5.02);
    EXPECT_DOUBLE_EQ(*decoder.deadline(), 5.0 + KeyDecoder::unfinishedTimeout);
    decoder.feed("\xe2\x82", 5.6);  // the sequence was given up; a new character begins
    EXPECT_DOUBLE_EQ(*decoder.deadline(), 5.6 + KeyDecoder::unfinishedTimeout);
    EXPECT_EQ(describe(drain(decoder, 5.6)), describe({k("a")}));
}

TEST(KeyDecoder, EscapeWaitCanBeSet) {
    KeyDecoder decoder(0.1);
    decoder.feed(E, 5.0);
    EXPECT_DOUBLE_EQ(*decoder.deadline(), 5.1);
    EXPECT_FALSE(decoder.take(5.09).has_value());
    decoder.feed("x", 5.09);
    EXPECT_EQ(describe(drain(decoder, 5.09)), describe({k(ext(45))}));
    decoder.feed(E, 6.0);
    EXPECT_EQ(describe(drain(decoder, 6.1)), describe({k(E)}));
}

// A terminal's own key sequences, taught from its terminfo entry, come before the built-in ones
// and wait for their rest like any sequence.
TEST(KeyDecoder, TaughtSequencesGiveTheirKeys) {
    KeyDecoder decoder;
    decoder.learn(E + "\t", NamedKey::backTab);  // the Linux console's Shift+Tab
    decoder.learn(E + "[201z", NamedKey::f5);    // unknown to the built-in table
    decoder.learn(E + "[1;9Y", NamedKey::end, modifier::ctrl);
    decoder.learn(E + "[1;9X", NamedKey::del, modifier::ctrl | modifier::alt);
    decoder.learn("\x7f", NamedKey::f1);  // one byte: not taken
    decoder.feed(E + "\t" + E + "[201z" + E + "[1;9Y" + E + "[1;9X" + "\x7f", 5.0);
    EXPECT_EQ(describe(drain(decoder, 5.0)),
              describe({k(ext(15)), k(ext(63)), k(ext(117), Trap::ctrlEnd),
                        k(ext(163), Trap::ctrlAltDel), k("\b")}));
    decoder.feed(E + "[20", 6.0);
    EXPECT_DOUBLE_EQ(*decoder.deadline(), 6.0 + KeyDecoder::unfinishedTimeout);
    decoder.feed("1z", 6.2);
    EXPECT_EQ(describe(drain(decoder, 6.2)), describe({k(ext(63))}));
}

TEST(KeyDecoder, PcKeysForNamedKeys) {
    EXPECT_EQ(
        describe({spelt(keyOf(NamedKey::f10, 0)), spelt(keyOf(NamedKey::f10, modifier::ctrl)),
                  spelt(keyOf(NamedKey::f7, modifier::alt)),
                  spelt(keyOf(NamedKey::up, modifier::shift)),
                  spelt(keyOf(NamedKey::end, modifier::ctrl | modifier::shift))}),
        describe({k(ext(68)), k(ext(103)), k(ext(110)), k(ext(72)), k(ext(117), Trap::ctrlEnd)}));
}

// However long a sequence or string goes on, the decoder holds back only a few bytes of it, and
// the key after it comes through.
TEST(KeyDecoder, OverlongInputIsDroppedInBoundedSpace) {
    KeyDecoder decoder;
    decoder.feed(E + "[", 5.0);
    for (int i = 0; i < 2000; ++i) {
        decoder.feed("1;", 5.0 + i * 1e-5);
        ASSERT_LE(decoder.waitingBytes(), KeyDecoder::maxWaiting);
    }
    decoder.feed("Ak", 5.1);
    decoder.feed(E + "]0;", 5.2);
    for (int i = 0; i < 2000; ++i) {
        decoder.feed(std::string(100, 'A'), 5.2 + i * 1e-5);
        ASSERT_LE(decoder.waitingBytes(), KeyDecoder::maxWaiting);
    }
    decoder.feed("\x07m", 5.3);
    EXPECT_EQ(describe(drain(decoder, 5.3)), describe({k("k"), k("m")}));
}

TEST(KeyDecoder, UnendedStringIsGivenUpAfterItsTimeout) {
    KeyDecoder decoder;
    decoder.feed(E + "]0;never ended", 5.0);
    EXPECT_DOUBLE_EQ(*decoder.deadline(), 5.0 + KeyDecoder::unfinishedTimeout);
    decoder.feed("x", 5.2);
    EXPECT_FALSE(decoder.take(5.2).has_value());
    decoder.settleIfDue(5.5);
    EXPECT_FALSE(decoder.deadline().has_value());
    decoder.feed("y", 5.6);
    EXPECT_EQ(describe(drain(decoder, 5.6)), describe({k("y")}));
}

// A paste of many keys in one read keeps the first ones up to the bound; the rest are dropped as
// they come, and what follows later is decoded as ever.
TEST(KeyDecoder, KeysBeyondTheBoundAreDroppedAsTheyCome) {
    KeyDecoder decoder;
    decoder.feed(std::string(2000, 'q') + E + "[A", 1.0);
    std::vector<KeyEvent> keys = drain(decoder, 1.0);
    EXPECT_EQ(describe(keys), describe(std::vector<KeyEvent>(KeyDecoder::maxEvents, k("q"))));
    decoder.feed("x", 1.1);
    EXPECT_EQ(describe(drain(decoder, 1.1)), describe({k("x")}));
}

}  // namespace
}  // namespace tessix

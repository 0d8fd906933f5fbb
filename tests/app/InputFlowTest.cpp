#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

#include "app/Game.h"
#include "console/Keys.h"
#include "support/GameHarness.h"

namespace tessix {
namespace {

using testing::GameHarness;
using testing::Press;

// The name cells of the F10 box: black on brown, bright white on brown while the box flashes.
constexpr int f10NameRow = 22;
constexpr int f10NameColumn = 47;
constexpr std::uint8_t flashColour = 0x6F;

// A burst of pasted keys in many small writes, 5 ms apart: the keys beyond the queue's bound are
// dropped as they come, and the menu takes the key after the burst at once, with the box's flash.
TEST(Burst, TheMenuAnswersTheKeyAfterABurstOfManyWritesAtOnce) {
    GameHarness h;
    h.writeFreshArchive();
    h.passStartPages();
    constexpr int writes = 20;
    constexpr int keysPerWrite = 100;
    constexpr double start = 12;
    constexpr double gap = 0.005;
    for (int w = 0; w < writes; ++w) {
        for (int k = 0; k < keysPerWrite; ++k) h.keyAt(start + gap * w, "q");
    }
    const double lastByte = start + gap * (writes - 1);
    h.keyAt(lastByte + 0.001, keyF10);
    h.key(keyEsc, 5);
    double answered = -1;
    h.host.terminal.onPresent = [&](const Page& page) {
        if (answered < 0 && h.host.clock.peek() > lastByte &&
            page.at(f10NameRow, f10NameColumn).attr == flashColour) {
            answered = h.host.clock.peek();
        }
    };
    h.run();
    ASSERT_GE(answered, 0) << "F10 was never answered";
    EXPECT_LT(answered - lastByte, 0.25);
}

struct MenuClickCase {
    const char* name;
    MousePress press;
    bool toggles;  // acts as F2
};

void PrintTo(const MenuClickCase& c, std::ostream* out) {
    *out << c.name;
}

class MenuClick : public ::testing::TestWithParam<MenuClickCase> {};

// In the main menu a press of the first button on an F-key box or its label acts as that key;
// anywhere else, and with another button, it does nothing and makes no sound.
TEST_P(MenuClick, OnABoxOrItsLabelActsAsItsKey) {
    GameHarness h;
    h.writeFreshArchive();
    h.passStartPages();
    h.keyAt(12, GetParam().press);
    const bool soundBefore = h.game.sound.soundOn;
    double flashed = -1;
    h.host.terminal.onPresent = [&](const Page& page) {
        if (flashed < 0 && h.host.clock.peek() > 12 && page.at(6, 47).attr == flashColour) {
            flashed = h.host.clock.peek();
        }
    };
    h.host.terminal.quietLimit = 5;
    h.run();
    EXPECT_EQ(h.game.sound.soundOn, GetParam().toggles ? !soundBefore : soundBefore);
    EXPECT_EQ(flashed >= 0, GetParam().toggles) << "the F2 box flashes";
    int warbles = 0;
    for (const SoundRequest& s : h.sounds()) warbles += s.music == "MBMN" && s.time > 12;
    EXPECT_EQ(warbles, 0);
}

INSTANTIATE_TEST_SUITE_P(Presses, MenuClick,
                         ::testing::Values(MenuClickCase{"BoxCorner", {5, 45, 1}, true},
                                           MenuClickCase{"BoxName", {6, 48, 1}, true},
                                           MenuClickCase{"LabelStart", {6, 54, 1}, true},
                                           MenuClickCase{"LabelEnd", {6, 65, 1}, true},
                                           MenuClickCase{"PastTheLabel", {6, 66, 1}, false},
                                           MenuClickCase{"BoxShadow", {7, 52, 1}, false},
                                           MenuClickCase{"Title", {2, 40, 1}, false},
                                           MenuClickCase{"SecondButton", {6, 48, 2}, false}),
                         [](const auto& test) { return std::string(test.param.name); });

// Pages that wait for any key go on at a press; the size prompt takes keys only, so a press
// there neither counts nor warbles.
TEST(PageClick, ThePagesGoOnAtAPressAndTheSizePromptTakesKeysOnly) {
    GameHarness h;
    h.writeFreshArchive();
    h.keyAt(0.1, MousePress{10, 10, 1});  // the title page
    h.keyAt(0.2, MousePress{25, 80, 3});  // the history page
    h.keyAt(10, keyF2);                   // sound off
    h.keyAt(11, keyF3);
    h.keyAt(12, MousePress{10, 67, 1});
    bool prompt = false;
    double sizeShown = -1;
    h.host.terminal.onPresent = [&](const Page& page) {
        prompt = prompt || page.rowText(10).find("Enter Square Size") != std::string::npos;
        if (sizeShown < 0 && prompt && page.at(10, 67).ch != ' ') sizeShown = h.host.clock.peek();
    };
    h.host.terminal.quietLimit = 5;
    h.run();
    EXPECT_TRUE(prompt) << "the menu came after the two pages and took F3";
    EXPECT_LT(sizeShown, 0) << "the press at the size prompt was taken as a key";
    int warbles = 0;
    for (const SoundRequest& s : h.sounds()) warbles += s.music == "MBMN" && s.time > 11;
    EXPECT_EQ(warbles, 0);
}

struct OtherScreenCase {
    const char* name;
    std::vector<std::pair<double, Press>> presses;  // after the start pages, at virtual times
    bool helpOpens;                                 // help page 1 is ever shown
    int row;                                        // where the screen at the end shows its text
    const char* lastText;  // the screen at the end, the program still waiting
};

void PrintTo(const OtherScreenCase& c, std::ostream* out) {
    *out << c.name;
}

class PressOnAnotherScreen : public ::testing::TestWithParam<OtherScreenCase> {};

// A mouse press belongs to the screen it was made on: the demo board and a menu busy with a key
// have no use for one, so it is dropped, not kept for the screen after. Keys typed meanwhile are
// kept and acted on.
TEST_P(PressOnAnotherScreen, IsDroppedWhileKeysTypedAheadAct) {
    GameHarness h;
    h.writeFreshArchive();
    h.passStartPages();
    for (const auto& [at, press] : GetParam().presses) h.keyAt(at, press);
    bool helpShown = false;
    h.host.terminal.onPresent = [&](const Page& page) {
        helpShown = helpShown || page.rowText(2).find("TESSIX CHALLENGE HELP") != std::string::npos;
    };
    // Long enough for the menu to come after the start-up tune.
    h.host.terminal.quietLimit = 30;
    EXPECT_EQ(h.run(), std::nullopt) << "the program ended";
    EXPECT_EQ(helpShown, GetParam().helpOpens);
    EXPECT_NE(h.screen().rowText(GetParam().row).find(GetParam().lastText), std::string::npos)
        << h.screen().rowText(GetParam().row);
}

INSTANTIATE_TEST_SUITE_P(
    Presses, PressOnAnotherScreen,
    ::testing::Values(
        // The demo board stands from 0.2 s to 8.2 s; the F10 box will be at row 22, column 47.
        OtherScreenCase{"ClickOnTheDemoBoard",
                        {{4, MousePress{f10NameRow, f10NameColumn, 1}}},
                        false,
                        25,
                        "Press [ALT]-[X] to Exchange Archives"},
        OtherScreenCase{"KeyTypedOnTheDemoBoard", {{4, keyF10}}, true, 2, "TESSIX CHALLENGE HELP"},
        OtherScreenCase{"ClickAndKeyOnTheDemoBoard",
                        {{3, MousePress{f10NameRow, f10NameColumn, 1}}, {4, keyF10}},
                        true,
                        2,
                        "TESSIX CHALLENGE HELP"},
        // A click on "Goto DOS" flashes its box for half a second; a second click meanwhile
        // must not end the title screen that follows.
        OtherScreenCase{"SecondClickWhileTheMenuIsBusy",
                        {{12, MousePress{6, 16, 1}}, {12.2, MousePress{10, 10, 1}}},
                        false,
                        25,
                        "Press Any Key"}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace tessix

/*
 * Runs the help pages against a scripted keyboard and a virtual clock, then compares what reached
 * the terminal with pages drawn separately. Each test builds a harness, hooks the terminal's
 * present callback, schedules its keys and only then calls showHelpPages, which returns once a key
 * has ended the sequence. The callback collects the evidence: which pages stood complete, when, or
 * every single step. The last test covers pages that are drawn without any stepping and reach the
 * terminal at the next flush.
 */
#include <gtest/gtest.h>

#include <vector>

#include "console/Input.h"
#include "console/Keys.h"
#include "pages/Pages.h"
#include "support/GameHarness.h"

namespace tessix {
namespace {

// Draws on a console of its own, so the expected page does not depend on what the console under
// test holds.
Page render(const ScreenBlock& block) {
    ConsoleState console;
    showBlock(console, block);
    return console.display;
}

// Watches the terminal and notes each help page the moment it stands complete on the screen.
struct HelpPageWatch {
    // The callback captures this and the harness is held by reference, so declare the harness
    // first and do not copy or move the watch. A test that sets onPresent itself replaces the
    // watch.
    explicit HelpPageWatch(testing::GameHarness& harness) : h(harness) {
        for (int p = 1; p <= 6; ++p) helpScreens.push_back(render(helpPage(p)));
        h.host.terminal.onPresent = [this](const Page& screen) {
            for (int p = 1; p <= 6; ++p) {
                // Half-open pages match no help screen and are skipped. A page presented several
                // times in a row is noted once, which keeps shown and shownAt in step, one entry
                // per page.
                if (screen == helpScreens[p - 1] && (shown.empty() || shown.back() != p)) {
                    shown.push_back(p);
                    shownAt.push_back(h.host.clock.peek());
                }
            }
        };
    }

    testing::GameHarness& h;
    std::vector<Page> helpScreens;
    std::vector<int> shown;
    std::vector<double> shownAt;
};

// Keys one virtual second apart, from second 1.
void script(testing::GameHarness& h, const std::vector<testing::Press>& keys) {
    // The key at index i arrives at second 1 + i, so the first comes at 1.0 and the third at 3.0.
    for (std::size_t i = 0; i < keys.size(); ++i) h.keyAt(1.0 + static_cast<double>(i), keys[i]);
}

TEST(HelpPages, EscOnTheFirstPageReturnsAfterOnePage) {
    testing::GameHarness h;
    HelpPageWatch watch(h);
    // The extra "x" must still be waiting afterwards; had the help read one key too many, waitKey
    // would not find it.
    script(h, {keyEsc, "x"});
    showHelpPages(h.game.io, h.game.speaker);
    EXPECT_EQ(watch.shown, std::vector<int>{1});
    EXPECT_EQ(waitKey(h.game.io), keyChar('x')) << "only the Esc was read";
}

TEST(HelpPages, SixOtherKeysShowAllSixPagesAndReturn) {
    testing::GameHarness h;
    HelpPageWatch watch(h);
    // Six keys close the six pages and the seventh, "y", stays unread.
    script(h, {"a", keyEnter, " ", keyF10, keyF3, "z", "y"});
    showHelpPages(h.game.io, h.game.speaker);
    EXPECT_EQ(watch.shown, (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(waitKey(h.game.io), keyChar('y')) << "help 6 ends on its key";
}

TEST(HelpPages, EscOnALaterPageStopsThere) {
    testing::GameHarness h;
    HelpPageWatch watch(h);
    script(h, {"a", "b", keyEsc});
    showHelpPages(h.game.io, h.game.speaker);
    EXPECT_EQ(watch.shown, (std::vector<int>{1, 2, 3}));
}

class KeysThatGoOn : public ::testing::TestWithParam<testing::Press> {};

TEST_P(KeysThatGoOn, LeadFromHelpOneToHelpTwo) {
    testing::GameHarness h;
    HelpPageWatch watch(h);
    // Esc on help 2 ends the run there, so the list is exactly 1, 2 if the first key went on and
    // only 1 if it left.
    script(h, {GetParam(), keyEsc});
    showHelpPages(h.game.io, h.game.speaker);
    EXPECT_EQ(watch.shown, (std::vector<int>{1, 2}));
}

INSTANTIATE_TEST_SUITE_P(HelpPages, KeysThatGoOn,
                         ::testing::Values(keyEnter, " ", keyF10, keyHome, MousePress{10, 40, 1}),
                         [](const auto& p) {
                             const testing::Press& key = p.param;
                             // Test names may hold only letters, digits and underscores, so the
                             // keys get words; the mouse press, at index 4, becomes "Click4".
                             return key == keyEnter  ? "Enter"
                                    : key == " "     ? "Space"
                                    : key == keyF10  ? "F10"
                                    : key == keyHome ? "Home"
                                                     : "Click" + std::to_string(p.index);
                         });

// The page opens from the middle while the halves of the old screen move outward.
TEST(HelpPages, PageOpensFromTheCentreOverTheOldScreen) {
    testing::GameHarness h;
    // Help 1 has the same colour, 0x1F, so it is the letter M that marks cells of the old screen.
    h.game.console.display.fill({'M', 0x1F});
    std::vector<Page> steps;
    h.host.terminal.onPresent = [&](const Page& screen) { steps.push_back(screen); };
    script(h, {keyEsc});
    showHelpPages(h.game.io, h.game.speaker);
    // Forty is half of the 80 columns, the number of steps needed if each one uncovers a column on
    // both sides of the middle.
    ASSERT_GE(steps.size(), 40u);
    Page help1 = render(helpPage(1));
    // After the first step the two middle columns, 40 and 41, already show the new page while the
    // outermost ones still show the old.
    const Page& first = steps.front();
    EXPECT_EQ(first.at(2, 40), help1.at(2, 40));
    EXPECT_EQ(first.at(2, 41), help1.at(2, 41));
    EXPECT_EQ(first.at(2, 1), (Cell{'M', 0x1F}));
    EXPECT_EQ(first.at(2, 80), (Cell{'M', 0x1F}));
    EXPECT_EQ(h.screen(), help1);
    // Drawing must be directed at the visible page again, or whatever is drawn next would go
    // elsewhere.
    EXPECT_EQ(h.game.console.target, Target::display);
}

TEST(HelpPages, OpenSilentlyWithSoundOff) {
    testing::GameHarness h;
    h.game.sound.soundOn = false;
    HelpPageWatch watch(h);
    script(h, {"1", "2", "3", "4", "5", "6"});
    showHelpPages(h.game.io, h.game.speaker);
    EXPECT_EQ(watch.shown.size(), 6u);
    EXPECT_TRUE(h.sounds().empty());
}

// Each page queues "MBML" and the rising sweep of 31 tones, 100 to 1600 Hz, before it opens.
TEST(HelpPages, EveryPageOpensWithARisingSweep) {
    testing::GameHarness h;
    h.game.sound.soundOn = true;
    HelpPageWatch watch(h);
    script(h, {"1", "2", "3", "4", "5", "6"});
    showHelpPages(h.game.io, h.game.speaker);
    ASSERT_EQ(watch.shownAt.size(), 6u);
    const auto& sounds = h.sounds();
    // One music string and 31 tones make 32 requests a page, so page p, counted from 0, starts at
    // index 32 * p.
    ASSERT_EQ(sounds.size(), 6u * 32u);
    for (std::size_t page = 0; page < 6; ++page) {
        const SoundRequest& start = sounds[page * 32];
        EXPECT_EQ(start.music, "MBML") << "page " << page + 1;
        // Page index 1 is opened by the key at second 1, index 2 by the one at second 2; the first
        // page has no key before it and uses 0.
        double keyBefore = static_cast<double>(page);  // the key that closed the page before
        EXPECT_GE(start.time, keyBefore) << "page " << page + 1;
        for (std::size_t i = 1; i <= 31; ++i) {
            const SoundRequest& t = sounds[page * 32 + i];
            EXPECT_TRUE(t.music.empty());
            // The first tone, i = 1, gives 100 Hz and the last, i = 31, gives 1600 Hz.
            EXPECT_DOUBLE_EQ(t.hertz, 50.0 + 50.0 * static_cast<double>(i)) << "page " << page + 1;
            EXPECT_DOUBLE_EQ(t.ticks, 1.2);
            EXPECT_LE(t.time, watch.shownAt[page]) << "the sweep is queued before the page stands";
        }
    }
}

// The start-up and quit pages are drawn in one go, without a transition.
TEST(StartUpPages, AreDrawnStraightOntoTheDisplay) {
    struct Case {
        void (*show)(ConsoleState&);
        const ScreenBlock& (*page)();
    };
    for (Case c : {Case{showTitleScreen, titlePage}, Case{showHistoryPage, historyPage},
                   Case{showDemoBoard, demoBoardPage}}) {
        testing::GameHarness h;
        int presents = 0;
        h.host.terminal.onPresent = [&](const Page&) { ++presents; };
        c.show(h.game.console);
        EXPECT_EQ(h.game.console.display, render(c.page()));
        EXPECT_EQ(presents, 0) << "nothing is stepped onto the screen";
        // Until this flush the page exists only in the console's display; the flush brings it to
        // the terminal.
        flush(h.game.io);
        EXPECT_EQ(h.screen(), render(c.page()));
    }
}

}  // namespace
}  // namespace tessix

/*
 * Checks timed waits, key handling and the two page transitions on the harness's own clock and
 * terminal. Keys are scheduled first with their times, and the waiting calls then take them in as
 * they fall due. The transitions bring screenBuffer into display over a run of presented pages;
 * numbered columns show where the old and new contents stand after a step.
 */
#include <gtest/gtest.h>

#include "console/Input.h"
#include "console/Keys.h"
#include "console/Transitions.h"
#include "support/GameHarness.h"

namespace tessix {
namespace {

using testing::GameHarness;

// The time of day falls back to 0 one second into the wait, so a deadline of 86404 compared with
// it alone would never come.
TEST(WaitSeconds, EndsOnTimeAcrossMidnight) {
    GameHarness h(86399.0);  // one second before midnight
    double start = h.host.clock.peek();
    waitSeconds(h.game.io, 5);
    double waited = h.host.clock.peek() - start;
    EXPECT_GE(waited, 5.0);
    // The wait may overrun by one tick of the timer, which runs at 18.2 a second, or about 0.055
    // s.
    EXPECT_LT(waited, 5.0 + 1 / 18.2 + 0.01);
}

TEST(WaitSeconds, KeepsKeysTypedMeanwhileQueued) {
    GameHarness h;
    h.keyAt(0.5, "a");
    h.keyAt(1.0, "b");
    waitSeconds(h.game.io, 2);
    EXPECT_EQ(pollKey(h.game.io), keyChar('a'));
    EXPECT_EQ(pollKey(h.game.io), keyChar('b'));
    EXPECT_EQ(pollKey(h.game.io), std::nullopt);
}

TEST(WaitKey, TakesOneWholeExtendedKey) {
    GameHarness h;
    h.keyAt(3, keyF10);
    h.keyAt(4, "x");
    EXPECT_EQ(waitKey(h.game.io), keyF10);
    // Had part of F10 stayed in the queue, it would come here before the x.
    EXPECT_EQ(waitKey(h.game.io), keyChar('x'));
}

TEST(Traps, CtrlAltDelIsSwallowedOnceTheTrapsAreInstalled) {
    GameHarness h;
    h.keyAt(0, keyCtrlAltDel);
    h.keyAt(0, "z");
    // Must precede waitKey: both keys are due at time 0, and without the trap Ctrl+Alt+Del would
    // be returned before the z.
    installKeyTraps(h.game.events);
    EXPECT_EQ(waitKey(h.game.io), keyChar('z'));
}

TEST(Traps, BeforeInstallationTheyArriveAsOrdinaryKeys) {
    GameHarness h;
    h.keyAt(0, keyCtrlEnd);
    EXPECT_EQ(waitKey(h.game.io), keyCtrlEnd);
}

struct HomeCase {
    const char* name;
    std::vector<std::pair<double, testing::Press>> keys;  // after the first Home, at time 0
    bool confirmed;
};

class ConfirmHomeTest : public ::testing::TestWithParam<HomeCase> {};

TEST_P(ConfirmHomeTest, OnlyAHomeAfterTheFiveSecondsCounts) {
    GameHarness h;
    for (auto& [at, key] : GetParam().keys) h.keyAt(at, key);
    EXPECT_EQ(confirmHome(h.game.io), GetParam().confirmed);
    EXPECT_EQ(h.text(12, 63, 17), "You sure?=[HOME].");
    EXPECT_EQ(h.attr(12, 63), 0x4F);
    // The two bells and the prompt are the same whether or not the answer confirms.
    EXPECT_EQ(h.host.terminal.bells.size(), 2u);
}

// A Home within the five seconds is dropped and neither confirms nor refuses; the first key after
// them decides. So in HomeWithinTheDelayOnly the x at 7 s refuses, and in HomeWithinThenHomeAfter
// the second Home confirms.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConfirmHomeTest,
    ::testing::Values(HomeCase{"HomeAfterTheDelay", {{6, keyHome}}, true},
                      HomeCase{"HomeWithinTheDelayOnly", {{1, keyHome}, {7, "x"}}, false},
                      HomeCase{"HomeWithinThenHomeAfter", {{1, keyHome}, {8, keyHome}}, true},
                      HomeCase{"OtherKeyAfterTheDelay", {{6, "q"}}, false}),
    [](const auto& test) { return test.param.name; });

Page pageOf(char ch, std::uint8_t attr) {
    Page page;
    page.fill({static_cast<std::uint8_t>(ch), attr});
    return page;
}

TEST(SlideIn, HalvesComeInFromTheEdgesAndMeetInTheMiddle) {
    GameHarness h;
    h.game.console.display = pageOf('o', 0x07);
    for (int row = 1; row <= 25; ++row) {
        for (int column = 1; column <= 80; ++column) {
            h.game.console.screenBuffer.at(row, column) = {static_cast<std::uint8_t>(column), 0x1F};
        }
    }
    int before = h.host.terminal.presents;
    slideInTransition(h.game.io);
    // One present a step: 80 columns, two filled at a time.
    EXPECT_EQ(h.host.terminal.presents - before, 40);
    EXPECT_EQ(h.game.console.display, h.game.console.screenBuffer);
}

// Numbers the cells of row 1: the old screen 1..80, the new page 101..180.
void numberRowOne(GameHarness& h) {
    for (int column = 1; column <= 80; ++column) {
        h.game.console.display.at(1, column) = {static_cast<std::uint8_t>(column), 0x07};
        // The numbers 101 to 180 fit in a byte and cannot be confused with the old 1 to 80.
        h.game.console.screenBuffer.at(1, column) = {static_cast<std::uint8_t>(100 + column), 0x1F};
    }
}

// After step n the new columns 41 - n to 40 stand at the left edge and 41 to 40 + n at the right,
// while the old screen between them does not move. At step 3, column 1 shows new column 38 (138)
// and column 80 shows new column 43 (143).
TEST(SlideIn, EachStepBringsOneMoreColumnFromEachEdge) {
    GameHarness h;
    numberRowOne(h);
    std::vector<Page> steps;
    h.host.terminal.onPresent = [&steps](const Page& page) { steps.push_back(page); };
    slideInTransition(h.game.io);
    ASSERT_EQ(steps.size(), 40u);
    const Page& first = steps[0];
    EXPECT_EQ(first.at(1, 1).ch, 140);
    EXPECT_EQ(first.at(1, 2).ch, 2);
    EXPECT_EQ(first.at(1, 79).ch, 79);
    EXPECT_EQ(first.at(1, 80).ch, 141);
    const Page& third = steps[2];
    EXPECT_EQ(third.at(1, 1).ch, 138);
    EXPECT_EQ(third.at(1, 3).ch, 140);
    EXPECT_EQ(third.at(1, 4).ch, 4);
    EXPECT_EQ(third.at(1, 78).ch, 141);
    EXPECT_EQ(third.at(1, 80).ch, 143);
}

// The old left half shifts one column left and the right half one column right; the new columns 40
// and 41 appear in the gap, already in their final place.
TEST(CentreOut, FirstStepPushesTheOldHalvesOutAndOpensTwoColumns) {
    GameHarness h;
    numberRowOne(h);
    std::vector<Page> steps;
    h.host.terminal.onPresent = [&steps](const Page& page) { steps.push_back(page); };
    centreOutTransition(h.game.io);
    ASSERT_EQ(steps.size(), 40u);
    const Page& first = steps[0];
    EXPECT_EQ(first.at(1, 1).ch, 2);  // column 1's content is lost
    EXPECT_EQ(first.at(1, 39).ch, 40);
    EXPECT_EQ(first.at(1, 40).ch, 140);
    EXPECT_EQ(first.at(1, 41).ch, 141);
    EXPECT_EQ(first.at(1, 42).ch, 41);
    EXPECT_EQ(first.at(1, 80).ch, 79);  // column 80's content is lost
}

TEST(Transitions, EmptyPageCellsAreNotCopied) {
    GameHarness h;
    h.game.console.display = pageOf('o', 0x07);
    // Cells of a fresh page hold character 0, which counts as empty, so the old screen shows
    // through around the single 'n'.
    h.game.console.screenBuffer = Page{};
    h.game.console.screenBuffer.at(10, 40) = {'n', 0x1F};
    slideInTransition(h.game.io);
    EXPECT_EQ(h.game.console.display.at(10, 40), (Cell{'n', 0x1F}));
    EXPECT_EQ(h.game.console.display.at(10, 41), (Cell{'o', 0x07}));
    EXPECT_EQ(h.game.console.display.at(1, 1), (Cell{'o', 0x07}));
}

TEST(CentreOut, EndsWithTheWholePage) {
    GameHarness h;
    numberRowOne(h);
    centreOutTransition(h.game.io);
    for (int column = 1; column <= 80; ++column) {
        EXPECT_EQ(h.game.console.display.at(1, column).ch, 100 + column);
    }
}

}  // namespace
}  // namespace tessix

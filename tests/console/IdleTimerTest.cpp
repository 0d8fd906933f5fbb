// The idle timer: due sixty seconds after it was enabled, then every sixty seconds counted from
// its deadline, and never a backlog of missed minutes.
#include <gtest/gtest.h>

#include <vector>

#include "console/Events.h"
#include "console/Input.h"
#include "support/GameHarness.h"

namespace tessix {
namespace {

struct IdleCase {
    const char* name;
    double serviceAt;  // when the program comes round to its events
    int tunes;
    double nextDeadline;
};

class IdleTimerTest : public ::testing::TestWithParam<IdleCase> {};

TEST_P(IdleTimerTest, OneTuneAndTheNextDeadline) {
    const IdleCase& c = GetParam();
    testing::GameHarness h;
    Io& io = h.game.io;
    int tunes = 0;
    installIdleHandler(io.events, [&] { ++tunes; });
    enableIdleTimer(io);
    h.host.clock.advanceTo(c.serviceAt);
    serviceEvents(io);
    EXPECT_EQ(tunes, c.tunes);
    ASSERT_TRUE(nextEventDeadline(io.events));
    EXPECT_NEAR(*nextEventDeadline(io.events), c.nextDeadline, 0.01);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IdleTimerTest,
    ::testing::Values(IdleCase{"NotYetDue", 59.9, 0, 60},
                      // A pass that comes late keeps the minute: the next is due at 120.
                      IdleCase{"LatePassReloadsFromTheDeadline", 75, 1, 120},
                      // After the program was stopped for minutes: one tune, a minute from now.
                      IdleCase{"MissedMinutesPlayOnce", 600, 1, 660}),
    [](const auto& test) { return test.param.name; });

TEST(IdleTimer, EnablingWhileEnabledKeepsTheCount) {
    testing::GameHarness h;
    Io& io = h.game.io;
    enableIdleTimer(io);
    h.host.clock.advanceTo(30);
    enableIdleTimer(io);
    EXPECT_NEAR(*nextEventDeadline(io.events), 60, 0.01);
    disableIdleTimer(io.events);
    EXPECT_FALSE(nextEventDeadline(io.events));
}

TEST(KeyQueue, KeepsAtMostFifteenKeysAndDropsTheRest) {
    testing::GameHarness h;
    for (int k = 0; k < 40; ++k) takeInput(h.game.io, keyChar(static_cast<char>('a' + k % 26)));
    EXPECT_EQ(h.game.console.keyQueue.size(), keyQueueLimit);
    EXPECT_EQ(pollKey(h.game.io), keyChar('a'));
    EXPECT_EQ(h.game.console.keyQueue.back(), InputEvent{keyChar('o')});
}

}  // namespace
}  // namespace tessix

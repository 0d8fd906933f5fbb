#include <gtest/gtest.h>

#include <cmath>
#include <regex>

#include "platform/SystemClock.h"

namespace tessix {
namespace {

TEST(SystemClock, TimeOfDayMovesInWholeClockTicks) {
    SystemClock clock;
    const double seconds = clock.secondsSinceMidnight();
    EXPECT_GE(seconds, 0.0);
    EXPECT_LT(seconds, 86400.0);
    const double ticks = seconds * SystemClock::ticksPerSecond;
    EXPECT_NEAR(ticks, std::round(ticks), 1e-6);
}

TEST(SystemClock, DateAndTimeTexts) {
    SystemClock clock;
    EXPECT_TRUE(std::regex_match(clock.dateText(), std::regex(R"((0[1-9]|1[0-2])-[0-3]\d-\d{4})")))
        << clock.dateText();
    EXPECT_TRUE(std::regex_match(clock.timeText(), std::regex(R"([0-2]\d:[0-5]\d:[0-6]\d)")))
        << clock.timeText();
}

TEST(SystemClock, MonotonicTimeNeverGoesBack) {
    SystemClock clock;
    const MonoTime first = clock.now();
    EXPECT_GE(clock.now(), first);
}

}  // namespace
}  // namespace tessix

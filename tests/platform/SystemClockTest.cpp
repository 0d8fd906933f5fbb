/*
 * Checks the system clock by the form and range of its answers, since the real time differs with
 * each run: whole ticks within one day, well-formed date and time texts, and a monotonic time that
 * does not decrease.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <string>

#include "platform/SystemClock.h"

namespace tessix {
namespace {

TEST(SystemClock, TimeOfDayMovesInWholeClockTicks) {
    SystemClock clock;
    const double seconds = clock.secondsSinceMidnight();
    EXPECT_GE(seconds, 0.0);
    EXPECT_LT(seconds, 86400.0);
    const double ticks = seconds * clockTicksPerSecond;
    // The product may miss a whole number by floating-point rounding, hence the small tolerance.
    EXPECT_NEAR(ticks, std::round(ticks), 1e-6);
}

// True when the text has the shape, where '9' stands for any digit.
bool hasShape(const std::string& text, const std::string& shape) {
    if (text.size() != shape.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // isdigit is undefined for negative values, so a signed char is cast first.
        bool digit = std::isdigit(static_cast<unsigned char>(text[i])) != 0;
        if (shape[i] == '9' ? !digit : text[i] != shape[i]) return false;
    }
    return true;
}

TEST(SystemClock, DateAndTimeTexts) {
    SystemClock clock;
    std::string date = clock.dateText();
    std::string time = clock.timeText();
    // The shape must hold before std::stoi below, which throws on text without digits.
    ASSERT_TRUE(hasShape(date, "99-99-9999")) << date;
    ASSERT_TRUE(hasShape(time, "99:99:99")) << time;
    int month = std::stoi(date.substr(0, 2));
    EXPECT_GE(month, 1);
    EXPECT_LE(month, 12);
    EXPECT_LT(std::stoi(time.substr(0, 2)), 24);
    EXPECT_LT(std::stoi(time.substr(3, 2)), 60);
}

TEST(SystemClock, MonotonicTimeNeverGoesBack) {
    SystemClock clock;
    const MonoTime first = clock.now();
    EXPECT_GE(clock.now(), first);
}

}  // namespace
}  // namespace tessix

// The time stamp of a best-file record: mmddyyyyhhmmss as a little-endian double.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "formats/TimeStamp.h"

namespace tessix {
namespace {

// Each case runs every conversion against one stamp: parts and text to number, number back to
// parts and text, and a round trip through the stored bytes. For the first case that is 3 * 10^12
// + 15 * 10^10 + 1994 * 10^6 + 140533 = 3151994140533. Fourteen digits fit exactly in a double's
// 53-bit significand, so EXPECT_EQ needs no tolerance.
TEST(TimeStamp, IsTheDateAndTimeReadAsOneNumber) {
    struct Case {
        const char* date;
        const char* time;
        StampTime parts;
        double stamp;
        const char* text;
    };
    const Case cases[] = {
        // 14:05:33 on 15 March 1994.
        {"03-15-1994",
         "14:05:33",
         {3, 15, 1994, 14, 5, 33},
         3151994140533.0,
         "03-15-1994 14:05:33"},
        // January loses the month's leading zero: 13 digits.
        {"01-02-2026", "00:00:07", {1, 2, 2026, 0, 0, 7}, 1022026000007.0, "01-02-2026 00:00:07"},
        // October keeps two digits: 14.
        {"10-31-2025",
         "23:59:59",
         {10, 31, 2025, 23, 59, 59},
         10312025235959.0,
         "10-31-2025 23:59:59"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const StampTime& t = c.parts;
        EXPECT_EQ(makeTimeStamp(t.month, t.day, t.year, t.hour, t.minute, t.second), c.stamp);
        EXPECT_EQ(makeTimeStamp(c.date, c.time), c.stamp);
        EXPECT_EQ(splitTimeStamp(c.stamp), c.parts);
        EXPECT_EQ(timeStampText(c.stamp), c.text);
        auto bytes = encodeTimeStamp(c.stamp);
        EXPECT_EQ(decodeTimeStamp(bytes.data()), c.stamp);
    }
}

TEST(TimeStamp, IsStoredLeastSignificantByteFirst) {
    auto bytes = encodeTimeStamp(3151994140533.0);
    // The sign and exponent sit in the last bytes, 134 and 66, and the low byte is 0 because the
    // number needs only 42 of the 53 bits.
    const std::array<std::uint8_t, 8> expected = {0, 168, 187, 237, 11, 239, 134, 66};
    EXPECT_EQ(bytes, expected);
}

TEST(TimeStamp, ValuesNoClockGivesAreNoDate) {
    // In order: negative, fractional, too many digits, month 13, day 32, hour 24, minute 60, day
    // 0, and the two values that are not finite.
    for (double stamp :
         {-1.0, 1.5, 1e14, 13011994000000.0, 3321994000000.0, 3151994240000.0, 3151994006000.0,
          3001994000000.0, std::nan(""), std::numeric_limits<double>::infinity()}) {
        EXPECT_EQ(splitTimeStamp(stamp), std::nullopt) << stamp;
        EXPECT_EQ(timeStampText(stamp), std::nullopt) << stamp;
    }
    // The text form insists on dashes and a four-digit year.
    EXPECT_EQ(makeTimeStamp("03/15/1994", "14:05:33"), std::nullopt);
    EXPECT_EQ(makeTimeStamp("03-15-94", "14:05:33"), std::nullopt);
}

}  // namespace
}  // namespace tessix

/*
 * Builds a date-and-time number from integers or clock text, takes it apart again, and turns the
 * double into eight bytes and back. The order of the fields stands twice, in the multiplications
 * of makeTimeStamp and, reversed, in the divisions of splitTimeStamp, so both must change
 * together. Field ranges are checked in splitTimeStamp alone, which timeStampText relies on.
 */
#include "formats/TimeStamp.h"

#include <bit>
#include <cmath>
#include <cstdio>
#include <limits>

namespace tessix {

static_assert(std::numeric_limits<double>::is_iec559, "the stamp is an IEEE-754 double");

double makeTimeStamp(int month, int day, int year, int hour, int minute, int second) {
    // Every step is a whole number below 2^53, so the double holds it exactly.
    double stamp = month;
    stamp = stamp * 100 + day;
    stamp = stamp * 10000 + year;
    stamp = stamp * 100 + hour;
    stamp = stamp * 100 + minute;
    return stamp * 100 + second;
}

std::optional<double> makeTimeStamp(std::string_view dateText, std::string_view timeText) {
    std::string digits;
    for (std::string_view part : {dateText, timeText}) {
        for (char ch : part) {
            if (ch == '-' || ch == ':') continue;
            if (ch < '0' || ch > '9') return std::nullopt;
            digits += ch;
        }
    }
    // The count catches a dropped leading zero: "3-15-1994" gives 7 digits, with the time's 6 only
    // 13.
    if (digits.size() != 14) return std::nullopt;
    double stamp = 0;
    for (char ch : digits) stamp = stamp * 10 + (ch - '0');
    return stamp;
}

std::optional<StampTime> splitTimeStamp(double stamp) {
    // This must come before the cast: converting a NaN or a value too large for the integer is
    // undefined.
    if (!std::isfinite(stamp) || stamp < 0 || stamp >= 1e14 || stamp != std::floor(stamp)) {
        return std::nullopt;
    }
    auto rest = static_cast<std::int64_t>(stamp);
    // Each call cuts off the lowest digits, so the calls run from the seconds upward:
    // 3151994140533 yields 33, then 5, and at last leaves 3.
    auto take = [&rest](int base) {
        auto part = static_cast<int>(rest % base);
        rest /= base;
        return part;
    };
    StampTime time;
    time.second = take(100);
    time.minute = take(100);
    time.hour = take(100);
    time.year = take(10000);
    time.day = take(100);
    time.month = static_cast<int>(rest);
    bool valid = time.month >= 1 && time.month <= 12 && time.day >= 1 && time.day <= 31 &&
                 time.hour <= 23 && time.minute <= 59 && time.second <= 59;
    if (!valid) return std::nullopt;
    return time;
}

std::optional<std::string> timeStampText(double stamp) {
    std::optional<StampTime> time = splitTimeStamp(stamp);
    if (!time) return std::nullopt;
    char text[80];
    std::snprintf(text, sizeof text, "%02d-%02d-%04d %02d:%02d:%02d", time->month, time->day,
                  time->year, time->hour, time->minute, time->second);
    return std::string(text);
}

std::array<std::uint8_t, timeStampSize> encodeTimeStamp(double stamp) {
    auto bits = std::bit_cast<std::uint64_t>(stamp);
    std::array<std::uint8_t, timeStampSize> bytes{};
    for (std::size_t k = 0; k < timeStampSize; ++k) {
        // Shifting, unlike copying memory, gives the same byte order on every host.
        bytes[k] = static_cast<std::uint8_t>(bits >> (8 * k));
    }
    return bytes;
}

double decodeTimeStamp(const std::uint8_t* bytes) {
    std::uint64_t bits = 0;
    for (std::size_t k = 0; k < timeStampSize; ++k) {
        bits |= static_cast<std::uint64_t>(bytes[k]) << (8 * k);
    }
    return std::bit_cast<double>(bits);
}

}  // namespace tessix

// The time stamp of a best-file record: the date and time as the decimal number mmddyyyyhhmmss
// (15 March 1994, 14:05:33 is 3151994140533), held in an 8-byte IEEE-754 double stored least
// significant byte first.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tessix {

constexpr std::size_t timeStampSize = 8;

struct StampTime {
    int month = 1;  // 1 to 12
    int day = 1;    // 1 to 31
    int year = 0;   // four digits
    int hour = 0;   // 0 to 23
    int minute = 0;
    int second = 0;

    friend bool operator==(const StampTime&, const StampTime&) = default;
};

double makeTimeStamp(int month, int day, int year, int hour, int minute, int second);
// From the clock's texts "mm-dd-yyyy" and "hh:mm:ss": the digits that are left once the hyphens
// and colons are taken out; nullopt when anything else is left or there are not 14 digits.
std::optional<double> makeTimeStamp(std::string_view dateText, std::string_view timeText);

// The date and time of a stamp; nullopt for a value that no clock gives (not a whole number, out
// of range, a month of 13 and the like).
std::optional<StampTime> splitTimeStamp(double stamp);
// "mm-dd-yyyy hh:mm:ss", or nullopt as splitTimeStamp.
std::optional<std::string> timeStampText(double stamp);

std::array<std::uint8_t, timeStampSize> encodeTimeStamp(double stamp);
double decodeTimeStamp(const std::uint8_t* bytes);

}  // namespace tessix

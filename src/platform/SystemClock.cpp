/*
 * Reads two kernel clocks: the wall clock, split into local date and time fields, and the
 * monotonic one. The time of day and both texts go through localNow, so each result comes from a
 * single reading; only now() is unaffected when the computer's time is set.
 */
#include "platform/SystemClock.h"

#include <cmath>
#include <cstdio>
#include <ctime>

namespace tessix {

namespace {

struct LocalTime {
    std::tm fields{};
    long nanoseconds = 0;
};

LocalTime localNow() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    LocalTime local;
    localtime_r(&now.tv_sec, &local.fields);
    local.nanoseconds = now.tv_nsec;
    return local;
}

}  // namespace

double SystemClock::secondsSinceMidnight() {
    const LocalTime local = localNow();
    const double seconds = local.fields.tm_hour * 3600.0 + local.fields.tm_min * 60.0 +
                           local.fields.tm_sec + static_cast<double>(local.nanoseconds) * 1e-9;
    // Rounds down to a whole tick, so calls within the same tick give equal values.
    return std::floor(seconds * clockTicksPerSecond) / clockTicksPerSecond;
}

MonoTime SystemClock::now() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

std::string SystemClock::dateText() {
    const std::tm fields = localNow().fields;
    char text[32];
    // tm_mon counts from 0 and tm_year from 1900, so 0 prints as 01 and 100 as 2000.
    std::snprintf(text, sizeof text, "%02d-%02d-%04d", fields.tm_mon + 1, fields.tm_mday,
                  fields.tm_year + 1900);
    return text;
}

std::string SystemClock::timeText() {
    const std::tm fields = localNow().fields;
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", fields.tm_hour, fields.tm_min,
                  fields.tm_sec);
    return text;
}

}  // namespace tessix

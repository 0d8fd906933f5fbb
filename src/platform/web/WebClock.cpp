/*
 * Turns the page's millisecond counter into seconds for `now`, and reads the local date or time
 * afresh on each call of the other three.
 */
#include "platform/web/WebClock.h"

#include <emscripten.h>

#include <cmath>
#include <cstdio>

namespace tessix {

namespace {

// The local date and time as numbers: year * 10000 + month * 100 + day, and the seconds since
// midnight with their fraction.
EM_JS(int, web_local_date, (), {
    const now = new Date();
    return now.getFullYear() * 10000 + (now.getMonth() + 1) * 100 + now.getDate();
});
EM_JS(double, web_local_seconds, (), {
    const now = new Date();
    return now.getHours() * 3600 + now.getMinutes() * 60 + now.getSeconds() +
           now.getMilliseconds() / 1000;
});

}  // namespace

double WebClock::secondsSinceMidnight() {
    // Rounded down to a whole clock tick, so two calls within one tick give the same value.
    return std::floor(web_local_seconds() * clockTicksPerSecond) / clockTicksPerSecond;
}

MonoTime WebClock::now() {
    return emscripten_get_now() / 1000.0;
}

std::string WebClock::dateText() {
    const int date = web_local_date();
    char text[32];
    // 20240307 gives 3, 7 and 2024, so "03-07-2024".
    std::snprintf(text, sizeof text, "%02d-%02d-%04d", date / 100 % 100, date % 100, date / 10000);
    return text;
}

std::string WebClock::timeText() {
    // The cast drops the fraction: 3725.9 becomes 3725, shown as 01:02:05.
    const int seconds = static_cast<int>(web_local_seconds());
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", seconds / 3600, seconds / 60 % 60,
                  seconds % 60);
    return text;
}

}  // namespace tessix

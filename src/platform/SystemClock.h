// The computer's clocks: local time of day for the game's timings and texts, and the monotonic
// clock for deadlines.
#pragma once

#include "platform/Platform.h"

namespace tessix {

class SystemClock : public Clock {
public:
    // The PC clock ticks 18.2 times a second; the time of day moves in whole ticks.
    static constexpr double ticksPerSecond = 18.2;

    double secondsSinceMidnight() override;
    MonoTime now() override;
    std::string dateText() override;
    std::string timeText() override;
};

}  // namespace tessix

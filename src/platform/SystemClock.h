// The computer's clocks: local time of day for the game's timings and texts, and the monotonic
// clock for deadlines.
#pragma once

#include "platform/Platform.h"

namespace tessix {

class SystemClock : public Clock {
public:
    double secondsSinceMidnight() override;
    MonoTime now() override;
    std::string dateText() override;
    std::string timeText() override;
};

}  // namespace tessix

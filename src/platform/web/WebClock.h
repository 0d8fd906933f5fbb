// The browser's clocks: the page's monotonic clock for deadlines, the local time of day of the
// player's computer (as JavaScript's Date gives it) for the game's timings and texts.
#pragma once

#include "platform/Platform.h"

namespace tessix {

class WebClock : public Clock {
public:
    double secondsSinceMidnight() override;
    MonoTime now() override;
    std::string dateText() override;
    std::string timeText() override;
};

}  // namespace tessix

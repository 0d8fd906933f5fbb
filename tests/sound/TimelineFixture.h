// The player on a virtual clock that reads without creeping, into a record of what it sounds.
#pragma once

#include "platform/AudioSink.h"
#include "platform/headless/Headless.h"
#include "sound/TimelinePlayer.h"

namespace tessix::testing {

struct Timeline {
    explicit Timeline(int capacity = TimelinePlayer::defaultCapacity)
        : player(clock, sink, capacity) {
        clock.creep = 0;
    }
    const std::vector<TimedSound>& sounds() const { return sink.sounds; }

    VirtualClock clock;
    RecordingSink sink;
    TimelinePlayer player;
};

}  // namespace tessix::testing

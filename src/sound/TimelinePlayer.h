// The speaker player: one timeline on the platform clock on which every note, pause and tone
// takes its place behind those before it. Background requests return at once while the clock
// plays them; foreground requests tell the caller to wait until their last note has sounded.
#pragma once

#include <deque>
#include <string_view>
#include <vector>

#include "platform/AudioSink.h"
#include "platform/Platform.h"
#include "sound/Music.h"
#include "sound/Player.h"

namespace tessix {

// Tone lengths are given in PC clock ticks (clockTicksPerSecond).

class TimelinePlayer : public Player {
public:
    // Room for every tune and sweep the program queues at once, with a margin.
    static constexpr int defaultCapacity = 512;

    TimelinePlayer(Clock& clock, AudioSink& sink, int capacity = defaultCapacity)
        : clock_(clock), sink_(sink), capacity_(capacity) {}

    double play(std::string_view music) override;
    double tone(double hertz, double ticks) override;
    int queuedNotes() override;
    double secondsLeft() override;
    int room() override { return capacity_ - queuedNotes(); }

    const MusicState& state() const { return state_; }

private:
    double enqueue(const std::vector<MusicEvent>& events);

    Clock& clock_;
    AudioSink& sink_;
    int capacity_;
    MusicState state_;
    std::deque<MonoTime> ends_;  // when each queued sound is over, in order
};

}  // namespace tessix

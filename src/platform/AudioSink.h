// Where the timeline's sounds go: the sound device, a WAV file, silence, or a record for tests.
#pragma once

#include <vector>

#include "platform/Platform.h"

namespace tessix {

// One tone, note or rest on the timeline. A note here is its sounding part only: the silence that
// its articulation leaves after it is the gap before the next sound.
struct TimedSound {
    double hertz = 0;  // 0 for a rest
    MonoTime start = 0;
    double seconds = 0;

    bool operator==(const TimedSound&) const = default;
};

// What an output measures of itself, for the benchmarks.
struct SinkFigures {
    double threadCpuSeconds = 0;  // of its synthesis thread, if it has one
    int starts = 0;               // sounds whose first sample has left for the output
    double meanStartDelay = 0;    // from a sound's start on the timeline to that moment, seconds
    double maxStartDelay = 0;
};

class AudioSink {
public:
    virtual ~AudioSink() = default;
    // Takes a sound in its place on the timeline; `now` is the timeline clock at the call, so an
    // output on another clock can place the sound on its own.
    virtual void play(const TimedSound& sound, MonoTime now) = 0;
    virtual SinkFigures figures() const { return {}; }
};

class SilentSink : public AudioSink {
public:
    void play(const TimedSound&, MonoTime) override {}
};

// Silent, and keeps every sound, so that tests can check exactly what would have sounded.
class RecordingSink : public AudioSink {
public:
    void play(const TimedSound& sound, MonoTime) override { sounds.push_back(sound); }
    std::vector<TimedSound> sounds;
};

}  // namespace tessix

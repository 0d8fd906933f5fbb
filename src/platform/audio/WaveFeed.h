// What the threaded outputs share: the wave they play, the move of sounds from the timeline clock
// to their own (std::chrono::steady_clock), the wake-up of their thread and their figures.
//
// An output thread writes every sample up to the present moment each time it wakes: when a sound
// is added, when a queued sound is due to start, and at a steady pace between. So a sound's
// first sample leaves as soon as its start has come, while the thread wakes rarely.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>
#include <vector>

#include "platform/AudioSink.h"
#include "platform/audio/SquareWave.h"

namespace tessix {

// Seconds on the outputs' clock.
double steadySeconds();

class WaveFeed {
public:
    // Any thread: places the sound on the output clock and wakes the output thread.
    void play(const TimedSound& sound, MonoTime now);

    SquareWave& wave() { return wave_; }

    // The output thread, whose last sample written was for time `lastWritten`: blocks until a
    // sound is added, a stop is requested, a sound starting after `lastWritten` is due, or `step`
    // seconds have passed (without a step: no time limit).
    void wait(const std::stop_token& stop, double lastWritten, std::optional<double> step);

    // The output thread: the sounds that began at these starts have left for the output now.
    void noteStarts(const std::vector<double>& starts, double now);

    SinkFigures figures(std::jthread& thread) const;

private:
    SquareWave wave_;
    mutable std::mutex mutex_;
    std::condition_variable_any wake_;
    std::uint64_t added_ = 0;
    std::uint64_t seen_ = 0;
    int starts_ = 0;
    double totalDelay_ = 0;
    double maxDelay_ = 0;
};

}  // namespace tessix

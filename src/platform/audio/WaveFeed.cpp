/*
 * Passes sounds from the playing thread to an output thread and measures how late they leave.
 * play() puts a sound in the wave and raises added_; wait() sleeps until that count differs from
 * seen_ or a deadline comes. noteStarts() gathers the delays that figures() reports, both under
 * mutex_.
 */
#include "platform/audio/WaveFeed.h"

#include <pthread.h>

#include <algorithm>
#include <chrono>
#include <ctime>

namespace tessix {

double steadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void WaveFeed::play(const TimedSound& sound, MonoTime now) {
    // With sound.start half a second after now, the sound lands at steadySeconds() + 0.5. It goes
    // in before the count is raised, so the thread that wakes finds it in the wave.
    wave_.add(sound.hertz, steadySeconds() + (sound.start - now), sound.seconds);
    {
        std::lock_guard lock(mutex_);
        ++added_;
    }
    wake_.notify_all();
}

void WaveFeed::wait(const std::stop_token& stop, double lastWritten, std::optional<double> step) {
    double now = steadySeconds();
    std::optional<double> until = wave_.nextStartAfter(lastWritten);
    if (step && (!until || now + *step < *until)) until = now + *step;
    std::unique_lock lock(mutex_);
    auto added = [this] { return added_ != seen_; };
    if (until) {
        auto deadline = std::chrono::steady_clock::time_point(
            std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                std::chrono::duration<double>(*until)));
        wake_.wait_until(lock, stop, deadline, added);
    } else {
        wake_.wait(lock, stop, added);
    }
    // One wake-up covers several additions. A sound added before the wait began already makes
    // added_ differ, so wait() returns at once instead of missing it.
    seen_ = added_;
}

void WaveFeed::noteStarts(const std::vector<double>& starts, double now) {
    if (starts.empty()) return;
    std::lock_guard lock(mutex_);
    for (double start : starts) {
        double delay = now - start;
        ++starts_;
        totalDelay_ += delay;
        maxDelay_ = std::max(maxDelay_, delay);
    }
}

SinkFigures WaveFeed::figures(std::jthread& thread) const {
    SinkFigures figures;
    // A thread that was never started has no CPU clock to ask for.
    if (thread.joinable()) {
        clockid_t clock;
        timespec used{};
        if (pthread_getcpuclockid(thread.native_handle(), &clock) == 0 &&
            clock_gettime(clock, &used) == 0) {
            figures.threadCpuSeconds =
                static_cast<double>(used.tv_sec) + static_cast<double>(used.tv_nsec) * 1e-9;
        }
    }
    std::lock_guard lock(mutex_);
    figures.starts = starts_;
    figures.meanStartDelay = starts_ > 0 ? totalDelay_ / starts_ : 0;
    figures.maxStartDelay = maxDelay_;
    return figures;
}

}  // namespace tessix

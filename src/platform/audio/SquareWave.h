// The sound of a PC speaker: a square wave at each note's pitch, silence between notes. The edges
// are band-limited (polyBLEP) so that high notes keep their pitch instead of aliasing. Sounds are
// placed on the output's own clock, in seconds.
#pragma once

#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

namespace tessix {

class SquareWave {
public:
    // Any thread.
    void add(double hertz, double start, double seconds);
    // The output thread: true when a sound not yet over at time t is waiting.
    bool busyAfter(double t);
    // The output thread: the first start of a sound after time t, if any.
    std::optional<double> nextStartAfter(double t);

    // The output thread: fills `out` with the samples at t0, t0 + 1/rate, ... and appends to
    // `started` the start of each sound whose first sample is among them.
    void render(std::span<std::int16_t> out, double t0, int rate,
                std::vector<double>* started = nullptr);

    static constexpr double amplitude = 0.25;  // of full scale

private:
    struct Span {
        double hertz;
        double start;
        double end;
        bool begun = false;
    };

    std::mutex mutex_;
    std::vector<Span> incoming_;  // added since the last render
    std::deque<Span> spans_;      // the output thread's, in order of time
};

}  // namespace tessix

/*
 * Turns queued sounds into 16-bit samples, one sound at a time. add puts a sound in incoming_
 * under the lock; render moves these to spans_ and then works without the lock, since only the
 * output thread touches spans_. Sounds must be added in order of start, because render looks at
 * the front one alone and drops it once its end has passed.
 */
#include "platform/audio/SquareWave.h"

#include <cmath>

namespace tessix {

namespace {

// The correction that smooths a unit step at phase 0 over one sample on either side.
double polyBlep(double phase, double step) {
    // Here x runs from 0 to 1 after the edge: at phase 0 the result is -1, which pulls the wave's
    // 1 down to 0, and at x = 1 it is 0.
    if (phase < step) {
        double x = phase / step;
        return x + x - x * x - 1;
    }
    if (phase > 1 - step) {
        double x = (phase - 1) / step;
        return x * x + x + x + 1;
    }
    return 0;
}

}  // namespace

void SquareWave::add(double hertz, double start, double seconds) {
    if (hertz <= 0 || seconds <= 0) return;
    std::lock_guard lock(mutex_);
    incoming_.push_back({hertz, start, start + seconds});
}

bool SquareWave::busyAfter(double t) {
    std::lock_guard lock(mutex_);
    for (const Span& span : incoming_) {
        if (span.end > t) return true;
    }
    return !spans_.empty() && spans_.back().end > t;
}

std::optional<double> SquareWave::nextStartAfter(double t) {
    std::optional<double> next;
    auto consider = [&](const Span& span) {
        if (span.start > t && (!next || span.start < *next)) next = span.start;
    };
    std::lock_guard lock(mutex_);
    for (const Span& span : incoming_) consider(span);
    for (const Span& span : spans_) {
        if (span.start > t) {
            consider(span);
            break;  // in order of time
        }
    }
    return next;
}

void SquareWave::render(std::span<std::int16_t> out, double t0, int rate,
                        std::vector<double>* started) {
    {
        std::lock_guard lock(mutex_);
        for (const Span& span : incoming_) spans_.push_back(span);
        incoming_.clear();
    }
    const double scale = amplitude * 32767;
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = t0 + static_cast<double>(i) / rate;
        while (!spans_.empty() && spans_.front().end <= t) spans_.pop_front();
        if (spans_.empty() || spans_.front().start > t) {
            out[i] = 0;
            continue;
        }
        Span& span = spans_.front();
        // begun outlasts the call, so a sound spread over several renders is reported once.
        if (!span.begun) {
            span.begun = true;
            if (started) started->push_back(span.start);
        }
        double step = span.hertz / rate;
        if (step >= 0.5) {  // above what the rate can carry
            out[i] = 0;
            continue;
        }
        // Counted from the sound's own start, so the wave runs on unbroken from one render to the
        // next.
        double cycles = (t - span.start) * span.hertz;
        double phase = cycles - std::floor(cycles);
        double value = phase < 0.5 ? 1.0 : -1.0;
        value += polyBlep(phase, step);
        // The falling edge at phase 0.5 gets the same correction, shifted by half a cycle and with
        // its sign turned.
        value -= polyBlep(std::fmod(phase + 0.5, 1.0), step);
        out[i] = static_cast<std::int16_t>(std::lround(value * scale));
    }
}

}  // namespace tessix

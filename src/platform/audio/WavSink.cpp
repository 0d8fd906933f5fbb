/*
 * Renders played sounds into a WAV file from one background thread, at the pace of the steady
 * clock. play() only queues a sound and wakes that thread; run() then writes the samples due since
 * its last pass, silence included, and sleeps until the next sound or step. Sample k stands for
 * the time origin_ + k / rate. Without an open file no thread starts and sounds are dropped.
 */
#include "platform/audio/WavSink.h"

#include <algorithm>
#include <cmath>
#include <system_error>
#include <vector>

#include "platform/SignalHold.h"

namespace tessix {

WavSink::WavSink(const std::string& path)
    : path_(path), file_(path, rate), origin_(steadySeconds()) {
    if (file_.isOpen()) thread_ = startHoldingSignals([this](std::stop_token stop) { run(stop); });
}

WavSink::~WavSink() {
    thread_.request_stop();
    // Not joinable when the file could not be opened, as no thread was started then; join() would
    // throw.
    if (thread_.joinable()) thread_.join();
}

void WavSink::play(const TimedSound& sound, MonoTime now) {
    if (file_.isOpen()) feed_.play(sound, now);
}

std::string WavSink::problem() const {
    int error = file_.error();
    if (error == 0) return {};
    return "the sound could not be written to " + path_ + ": " +
           std::generic_category().message(error) +
           (file_.isOpen() ? " (the file is incomplete)" : " (no sound was saved)");
}

SinkFigures WavSink::figures() const {
    return feed_.figures(thread_);
}

void WavSink::run(const std::stop_token& stop) {
    // A tenth of a second, 4800 samples: after a quiet second the 48000 samples due go out in ten
    // pieces.
    std::vector<std::int16_t> chunk(rate / 10);
    std::vector<double> started;
    long long written = 0;
    double lastHeader = origin_;
    for (;;) {
        // Every sample before now, read before the wave takes its new sounds, so that a sound
        // added meanwhile always starts after what this pass writes.
        double now = steadySeconds();
        auto due = static_cast<long long>(std::floor((now - origin_) * rate));
        started.clear();
        while (written < due) {
            auto n = static_cast<std::size_t>(
                std::min<long long>(due - written, static_cast<long long>(chunk.size())));
            std::span<std::int16_t> part(chunk.data(), n);
            feed_.wave().render(part, origin_ + static_cast<double>(written) / rate, rate,
                                &started);
            file_.append(part);
            written += static_cast<long long>(n);
        }
        if (now - lastHeader >= 1.0 || stop.stop_requested()) {
            file_.updateHeader();
            lastHeader = now;
        } else {
            file_.flush();
        }
        feed_.noteStarts(started, steadySeconds());
        if (stop.stop_requested()) return;
        // The time of the last sample written, not of the next one: a sound that starts exactly at
        // the next sample still counts as to come.
        feed_.wait(stop, origin_ + static_cast<double>(written - 1) / rate,
                   feed_.wave().busyAfter(now) ? busyStep : quietStep);
    }
}

}  // namespace tessix

#include "platform/audio/AlsaSink.h"

#include <alsa/asoundlib.h>
#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <span>
#include <vector>

#include "platform/SignalHold.h"

namespace tessix {

namespace {

// ALSA reports its troubles on stderr, which would land on the game's screen.
void quietAlsa(const char*, int, const char*, int, const char*, ...) {}

struct Stream {
    snd_pcm_t* pcm = nullptr;
    unsigned rate = 0;
    snd_pcm_uframes_t period = 0;
    snd_pcm_uframes_t buffer = 0;

    ~Stream() {
        if (pcm) snd_pcm_close(pcm);
    }
};

// The descriptors the device is reached through, close-on-exec whatever the library or its
// plugin opened them with, so that a shell started from the game holds none of them.
void closeOnExec(snd_pcm_t* pcm) {
    const int count = snd_pcm_poll_descriptors_count(pcm);
    if (count <= 0) return;
    std::vector<pollfd> fds(static_cast<std::size_t>(count));
    const int filled = snd_pcm_poll_descriptors(pcm, fds.data(), static_cast<unsigned>(count));
    for (int i = 0; i < filled; ++i) {
        const int flags = ::fcntl(fds[static_cast<std::size_t>(i)].fd, F_GETFD);
        if (flags >= 0) ::fcntl(fds[static_cast<std::size_t>(i)].fd, F_SETFD, flags | FD_CLOEXEC);
    }
}

// Mono 16-bit at about 48 kHz. Returns 0, or ALSA's negative error code.
int openStream(Stream& stream, const std::string& device) {
    if (int error =
            snd_pcm_open(&stream.pcm, device.c_str(), SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK);
        error < 0) {
        stream.pcm = nullptr;
        return error;
    }
    snd_pcm_t* pcm = stream.pcm;
    closeOnExec(pcm);
    snd_pcm_nonblock(pcm, 0);
    snd_pcm_hw_params_t* hw;
    snd_pcm_hw_params_alloca(&hw);
    unsigned rate = AlsaSink::preferredRate;
    unsigned period = AlsaSink::periodMicroseconds;
    unsigned buffer = AlsaSink::bufferMicroseconds;
    if (snd_pcm_hw_params_any(pcm, hw) < 0 ||
        snd_pcm_hw_params_set_access(pcm, hw, SND_PCM_ACCESS_RW_INTERLEAVED) < 0 ||
        snd_pcm_hw_params_set_format(pcm, hw, SND_PCM_FORMAT_S16) < 0 ||
        snd_pcm_hw_params_set_channels(pcm, hw, 1) < 0 ||
        snd_pcm_hw_params_set_rate_near(pcm, hw, &rate, nullptr) < 0 ||
        snd_pcm_hw_params_set_buffer_time_near(pcm, hw, &buffer, nullptr) < 0 ||
        snd_pcm_hw_params_set_period_time_near(pcm, hw, &period, nullptr) < 0 ||
        snd_pcm_hw_params(pcm, hw) < 0) {
        return -EINVAL;
    }
    snd_pcm_hw_params_get_period_size(hw, &stream.period, nullptr);
    snd_pcm_hw_params_get_buffer_size(hw, &stream.buffer);
    stream.rate = rate;
    snd_pcm_sw_params_t* sw;
    snd_pcm_sw_params_alloca(&sw);
    if (snd_pcm_sw_params_current(pcm, sw) < 0 ||
        snd_pcm_sw_params_set_start_threshold(pcm, sw, 1) < 0 ||
        snd_pcm_sw_params_set_avail_min(pcm, sw, stream.period) < 0 ||
        snd_pcm_sw_params(pcm, sw) < 0) {
        return -EINVAL;
    }
    return stream.period > 0 && stream.buffer >= stream.period && stream.rate > 0 ? 0 : -EINVAL;
}

}  // namespace

AlsaSink::AlsaSink(std::string device, bool named)
    : device_(std::move(device)),
      named_(named),
      thread_(startHoldingSignals([this](std::stop_token stop) { run(stop); })) {}

AlsaSink::~AlsaSink() {
    thread_.request_stop();
    if (thread_.joinable()) thread_.join();
}

void AlsaSink::play(const TimedSound& sound, MonoTime now) {
    if (!failed_) feed_.play(sound, now);
}

SinkFigures AlsaSink::figures() const {
    return feed_.figures(thread_);
}

std::string AlsaSink::problem() const {
    std::unique_lock hold(problemLock_);
    // The device is opened on the sound thread: a game that ends at once must still hear how
    // the opening went. A device that hangs in its opening does not hold the game's end for long.
    openSettled_.wait_for(hold, std::chrono::seconds(5), [this] { return openTried_; });
    return problem_;
}

void AlsaSink::fail(const char* what, int error, const char* after) {
    if (named_) {
        std::lock_guard hold(problemLock_);
        if (problem_.empty()) {
            problem_ = "the sound device " + device_ + " " + what + ": " + snd_strerror(error) +
                       " (" + after + ")";
        }
    }
    failed_ = true;
}

void AlsaSink::run(const std::stop_token& stop) {
    snd_lib_error_set_handler(quietAlsa);
    Stream stream;
    const int opened = openStream(stream, device_);
    if (opened < 0) fail("could not be opened", opened, "no sound was heard");
    {
        std::lock_guard hold(problemLock_);
        openTried_ = true;
    }
    openSettled_.notify_all();
    if (opened < 0) return;
    const double rate = stream.rate;
    // The buffer is kept full but for about a period, as sound servers want it before they play.
    const double latency = static_cast<double>(stream.buffer - stream.period) / rate;
    std::vector<std::int16_t> chunk(stream.buffer);
    std::vector<double> started;
    bool running = false;
    double cursor = 0;  // output time of the next sample to write
    double drift = 0;   // how far the cursor runs ahead of the device, on average
    double quietSince = -1;

    while (!stop.stop_requested()) {
        if (!running) {
            // Nothing to play: the stream stays stopped until a sound comes.
            feed_.wait(stop, steadySeconds(), std::nullopt);
            if (stop.stop_requested() || snd_pcm_prepare(stream.pcm) < 0) break;
            running = true;
            quietSince = -1;
            drift = 0;
            cursor = steadySeconds() - latency;  // silence to start on
        }
        double now = steadySeconds();
        snd_pcm_sframes_t avail = snd_pcm_avail_update(stream.pcm);
        if (avail < 0) {
            if (snd_pcm_recover(stream.pcm, static_cast<int>(avail), 1) < 0) break;
            cursor = now - latency;
            drift = 0;
            continue;
        }
        // A sample written now is heard once what the buffer holds has played; it should be the
        // sample of `latency` ago. Devices and sound servers move their pointer in steps, so only
        // the average of the difference counts, and it is put right once it grows too large
        // (when the device's clock and this one drift apart).
        auto room = std::min(static_cast<snd_pcm_uframes_t>(avail), stream.buffer);
        double held = static_cast<double>(stream.buffer - room) / rate;
        drift += 0.02 * ((cursor - (now + held - latency)) - drift);
        if (std::abs(drift) > driftLimit) {
            cursor -= drift;
            drift = 0;
        }

        // Everything up to the present moment, never ahead of it.
        auto due = static_cast<snd_pcm_uframes_t>(std::max(0.0, std::floor((now - cursor) * rate)));
        auto frames = std::min(due, room);
        if (frames > 0) {
            started.clear();
            std::span<std::int16_t> part(chunk.data(), frames);
            feed_.wave().render(part, cursor, static_cast<int>(stream.rate), &started);
            snd_pcm_sframes_t written = snd_pcm_writei(stream.pcm, part.data(), frames);
            if (written < 0) {
                if (snd_pcm_recover(stream.pcm, static_cast<int>(written), 1) < 0) break;
                cursor = steadySeconds() - latency;
                drift = 0;
                continue;
            }
            feed_.noteStarts(started, steadySeconds());
            cursor += static_cast<double>(written) / rate;
        }

        // After a while of silence the stream stops, so a quiet game costs no wake-ups; not at
        // once, as sound servers take a moment to start a stream again.
        if (feed_.wave().busyAfter(now)) {
            quietSince = -1;
        } else if (quietSince < 0) {
            quietSince = now;
        } else if (now - quietSince > quietSeconds) {
            snd_pcm_drop(stream.pcm);
            running = false;
            continue;
        }
        if (frames < due) {
            // The device is full: wait for it to take some.
            int waited = snd_pcm_wait(stream.pcm, 10);
            if (waited < 0 && snd_pcm_recover(stream.pcm, waited, 1) < 0) break;
        } else {
            feed_.wait(stop, cursor - 1 / rate, stepSeconds);
        }
    }
    if (stop.stop_requested()) {
        failed_ = true;
    } else {
        fail("stopped working", -EIO, "the rest was silent");
    }
}

}  // namespace tessix

// The sound device through ALSA (which also reaches PipeWire and PulseAudio where they run): a
// thread synthesises the square wave and writes every sample as soon as its moment has come, so a
// sound is heard a fixed 40 ms or so after its start on the timeline. When the device cannot
// be opened the output is silent; a device the player named says why in problem().
#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "platform/AudioSink.h"
#include "platform/audio/WaveFeed.h"

namespace tessix {

class AlsaSink : public AudioSink {
public:
    // named: the player asked for this device, and is told when it cannot be had.
    explicit AlsaSink(std::string device = "default", bool named = false);
    ~AlsaSink() override;
    AlsaSink(const AlsaSink&) = delete;
    AlsaSink& operator=(const AlsaSink&) = delete;

    void play(const TimedSound& sound, MonoTime now) override;
    SinkFigures figures() const override;
    // Why the named device gave no sound or not all of it, in words; empty when all is well or
    // the device is the default one.
    std::string problem() const;

    static constexpr int preferredRate = 48000;
    static constexpr unsigned periodMicroseconds = 10000;
    // A sample is heard about a buffer less a period after its time on the timeline.
    static constexpr unsigned bufferMicroseconds = 50000;
    // How often the buffer is topped up between the starts of sounds.
    static constexpr double stepSeconds = 0.010;
    // Silence for this long stops the stream until the next sound.
    static constexpr double quietSeconds = 10;
    // How far the device's clock may drift from the timeline's before it is put right.
    static constexpr double driftLimit = 0.015;

private:
    void run(const std::stop_token& stop);

    // Keeps the first problem of a named device, as "... WHAT: REASON (AFTER)", and stops.
    void fail(const char* what, int error, const char* after);

    std::string device_;
    bool named_;
    std::atomic<bool> failed_ = false;
    mutable std::mutex problemLock_;
    mutable std::condition_variable openSettled_;
    bool openTried_ = false;  // the sound thread has tried to open the device
    std::string problem_;
    WaveFeed feed_;
    mutable std::jthread thread_;  // last, so that it starts once the rest is ready
};

}  // namespace tessix

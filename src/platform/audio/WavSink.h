// Everything that sounds, written in real time to a WAV file, silences included: the file holds
// what a player would have heard, from the moment the output opened.
#pragma once

#include <string>
#include <thread>

#include "platform/AudioSink.h"
#include "platform/audio/WavFile.h"
#include "platform/audio/WaveFeed.h"

namespace tessix {

class WavSink : public AudioSink {
public:
    explicit WavSink(const std::string& path);
    ~WavSink() override;
    WavSink(const WavSink&) = delete;
    WavSink& operator=(const WavSink&) = delete;

    // False when the file could not be made: the output is then silent.
    bool isOpen() const { return file_.isOpen(); }
    // What went wrong with the file, in words, or nothing.
    std::string problem() const;
    void play(const TimedSound& sound, MonoTime now) override;
    SinkFigures figures() const override;

    static constexpr int rate = 48000;
    // How often samples are written while something sounds, and while all is quiet; the start of
    // a sound is written as soon as it comes.
    static constexpr double busyStep = 0.020;
    static constexpr double quietStep = 1.0;

private:
    void run(const std::stop_token& stop);

    std::string path_;
    WavFile file_;
    double origin_;  // the output time of the first sample
    WaveFeed feed_;
    mutable std::jthread thread_;  // last, so that it starts once the rest is ready
};

}  // namespace tessix

// The program's sound output, as the environment variable TESSIX_AUDIO chooses it:
//   unset or empty  the default sound device; silence, without a word, when there is none
//   none            silence
//   wav:PATH        a WAV file at PATH, written in real time, silences included
//   alsa:DEVICE     a named ALSA device (such as "null" or "plughw:0")
// Any other value is taken as "none".
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/Platform.h"
#include "sound/AudioSink.h"
#include "sound/Player.h"
#include "sound/TimelinePlayer.h"

namespace tessix {

std::unique_ptr<AudioSink> openAudioOutput(std::string_view choice);
// The same, and says in `problem` why a WAV file that was asked for cannot be written.
std::unique_ptr<AudioSink> openAudioOutput(std::string_view choice, std::string& problem);

// The player of the real program: the timeline on the system clock, sounding through the output
// that TESSIX_AUDIO chooses.
class SystemPlayer : public Player {
public:
    explicit SystemPlayer(Clock& clock);
    SystemPlayer(Clock& clock, std::string_view choice);

    double play(std::string_view music) override { return timeline_.play(music); }
    double tone(double hertz, double ticks) override { return timeline_.tone(hertz, ticks); }
    int queuedNotes() override { return timeline_.queuedNotes(); }
    double secondsLeft() override { return timeline_.secondsLeft(); }

    const AudioSink& output() const { return *output_; }
    // Why the chosen WAV file holds no sound or not all of it, in words; empty when all is well.
    std::string outputProblem() const;

private:
    std::string openProblem_;
    std::unique_ptr<AudioSink> output_;
    TimelinePlayer timeline_;
};

}  // namespace tessix

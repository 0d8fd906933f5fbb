// The player of the real program: the timeline on the system clock, sounding through the output
// that TESSIX_AUDIO chooses.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/AudioSink.h"
#include "platform/audio/SystemAudio.h"
#include "sound/Player.h"
#include "sound/TimelinePlayer.h"

namespace tessix {

class SystemPlayer : public Player {
public:
    explicit SystemPlayer(Clock& clock) : SystemPlayer(clock, chosenAudioOutput()) {}
    SystemPlayer(Clock& clock, std::string_view choice)
        : output_(openAudioOutput(choice, openProblem_)), timeline_(clock, *output_) {}

    double play(std::string_view music) override { return timeline_.play(music); }
    double tone(double hertz, double ticks) override { return timeline_.tone(hertz, ticks); }
    int queuedNotes() override { return timeline_.queuedNotes(); }
    double secondsLeft() override { return timeline_.secondsLeft(); }
    int room() override { return timeline_.room(); }

    const AudioSink& output() const { return *output_; }
    // Why the chosen WAV file or sound device gave no sound or not all of it, in words; empty
    // when all is well.
    std::string outputProblem() const {
        return openProblem_.empty() ? namedOutputProblem(*output_) : openProblem_;
    }

private:
    std::string openProblem_;
    std::unique_ptr<AudioSink> output_;
    TimelinePlayer timeline_;
};

}  // namespace tessix

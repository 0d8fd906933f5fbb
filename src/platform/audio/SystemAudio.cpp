#include "platform/audio/SystemAudio.h"

#include <cstdlib>
#include <string>

#include "platform/audio/AlsaSink.h"
#include "platform/audio/WavSink.h"

namespace tessix {

namespace {

std::string_view chosenOutput() {
    const char* value = std::getenv("TESSIX_AUDIO");
    return value ? value : "";
}

}  // namespace

std::unique_ptr<AudioSink> openAudioOutput(std::string_view choice) {
    std::string problem;
    return openAudioOutput(choice, problem);
}

std::unique_ptr<AudioSink> openAudioOutput(std::string_view choice, std::string& problem) {
    if (choice.empty()) return std::make_unique<AlsaSink>();
    if (choice.starts_with("alsa:"))
        return std::make_unique<AlsaSink>(std::string(choice.substr(5)));
    if (choice.starts_with("wav:")) {
        auto wav = std::make_unique<WavSink>(std::string(choice.substr(4)));
        if (wav->isOpen()) return wav;
        problem = wav->problem();
    }
    return std::make_unique<SilentSink>();
}

SystemPlayer::SystemPlayer(Clock& clock) : SystemPlayer(clock, chosenOutput()) {}

SystemPlayer::SystemPlayer(Clock& clock, std::string_view choice)
    : output_(openAudioOutput(choice, openProblem_)), timeline_(clock, *output_) {}

std::string SystemPlayer::outputProblem() const {
    if (!openProblem_.empty()) return openProblem_;
    const auto* wav = dynamic_cast<const WavSink*>(output_.get());
    return wav ? wav->problem() : std::string();
}

}  // namespace tessix

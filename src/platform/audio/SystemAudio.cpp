/*
 * Maps a text choice to a sound output by its prefix; the part after the colon becomes the device
 * name or the path. Other non-empty text, and a WAV file that did not open, end at SilentSink, so
 * the caller gets an output object in each case.
 */
#include "platform/audio/SystemAudio.h"

#include <cstdlib>
#include <string>

#include "platform/audio/AlsaSink.h"
#include "platform/audio/WavSink.h"

namespace tessix {

std::string_view chosenAudioOutput() {
    const char* value = std::getenv("TESSIX_AUDIO");
    return value ? value : "";
}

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
        // Copied out now, as the failed sink is destroyed at the end of this block.
        problem = wav->problem();
    }
    return std::make_unique<SilentSink>();
}

std::string wavProblem(const AudioSink& output) {
    const auto* wav = dynamic_cast<const WavSink*>(&output);
    return wav ? wav->problem() : std::string();
}

}  // namespace tessix

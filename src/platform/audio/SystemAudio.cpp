/*
 * Turns the text of TESSIX_AUDIO into a sound output, or into a message about why the text will
 * not do. split cuts the text once, and both audioSettingProblem and openAudioOutput judge the
 * resulting kind and rest, so a spelling accepted by one has to be accepted by the other. The two
 * functions at the end find the concrete output behind an AudioSink and ask it what went wrong.
 */
#include "platform/audio/SystemAudio.h"

#include <cstdlib>
#include <string>

#include "platform/Environment.h"
#include "platform/audio/AlsaSink.h"
#include "platform/audio/WavSink.h"

namespace tessix {

std::string_view chosenAudioOutput() {
    const char* value = std::getenv("TESSIX_AUDIO");
    // The view points into the environment's own storage, so it holds only until the variable is
    // changed.
    return value ? value : "";
}

std::unique_ptr<AudioSink> openAudioOutput(std::string_view choice) {
    std::string problem;
    return openAudioOutput(choice, problem);
}

namespace {

// The choice's word before a colon ("wav:PATH"), in lower case, and what follows the colon.
struct Choice {
    std::string kind;
    std::string rest;
};

Choice split(std::string_view choice) {
    const std::size_t colon = choice.find(':');
    if (colon == std::string_view::npos) return {lowerCase(choice), {}};
    // The colon stays in the kind: "WAV:/tmp/A.wav" gives "wav:" and "/tmp/A.wav", the path
    // keeping its case, while a bare "wav" stays without a colon and matches no output. Only the
    // first colon cuts, so "alsa:plughw:0" leaves "plughw:0".
    return {lowerCase(choice.substr(0, colon + 1)), std::string(choice.substr(colon + 1))};
}

}  // namespace

std::string audioSettingProblem() {
    const auto text = environmentText("TESSIX_AUDIO");
    if (!text) return {};
    const Choice choice = split(*text);
    if (choice.kind == "none" ||
        ((choice.kind == "wav:" || choice.kind == "alsa:") && !choice.rest.empty())) {
        return {};
    }
    return settingProblem("TESSIX_AUDIO", *text,
                          "none, wav:PATH for a WAV file or alsa:DEVICE for a sound device, or "
                          "nothing for the default device");
}

std::unique_ptr<AudioSink> openAudioOutput(std::string_view text, std::string& problem) {
    if (text.empty()) return std::make_unique<AlsaSink>();
    const Choice choice = split(text);
    if (choice.kind == "alsa:" && !choice.rest.empty()) {
        return std::make_unique<AlsaSink>(choice.rest, true);
    }
    if (choice.kind == "wav:" && !choice.rest.empty()) {
        auto wav = std::make_unique<WavSink>(choice.rest);
        if (wav->isOpen()) return wav;
        // The reason is copied out before the sink goes; the caller still gets an output, the
        // silent one below.
        problem = wav->problem();
    }
    return std::make_unique<SilentSink>();
}

std::string wavProblem(const AudioSink& output) {
    const auto* wav = dynamic_cast<const WavSink*>(&output);
    return wav ? wav->problem() : std::string();
}

std::string namedOutputProblem(const AudioSink& output) {
    const auto* device = dynamic_cast<const AlsaSink*>(&output);
    return device ? device->problem() : wavProblem(output);
}

}  // namespace tessix

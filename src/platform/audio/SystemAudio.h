// The program's sound output, as the environment variable TESSIX_AUDIO chooses it:
//   unset or empty  the default sound device; silence, without a word, when there is none
//   none            silence
//   wav:PATH        a WAV file at PATH, written in real time, silences included
//   alsa:DEVICE     a named ALSA device (such as "null" or "plughw:0")
// The words in any case. Any other value is refused by audioSettingProblem before the game
// starts; given to openAudioOutput all the same, it is taken as "none".
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/AudioSink.h"

namespace tessix {

// The value of TESSIX_AUDIO, or the empty text.
std::string_view chosenAudioOutput();
std::unique_ptr<AudioSink> openAudioOutput(std::string_view choice);
// The same, and says in `problem` why a WAV file that was asked for cannot be written.
std::unique_ptr<AudioSink> openAudioOutput(std::string_view choice, std::string& problem);

// Why a WAV output holds no sound or not all of it, in words; empty when all is well or the
// output is no WAV file.
std::string wavProblem(const AudioSink& output);
// The same for an output that TESSIX_AUDIO named: a WAV file or an ALSA device.
std::string namedOutputProblem(const AudioSink& output);

// What is wrong with TESSIX_AUDIO, in a line; empty when it is unset, empty or good.
std::string audioSettingProblem();

}  // namespace tessix

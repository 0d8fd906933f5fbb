#pragma once

#include <array>
#include <string>

namespace tessix {

struct SoundState {
    // F2 turns it over; set at program entry only, so that it survives a restart from the shell.
    bool soundOn = true;
    std::array<std::string, 7> tunes{};  // tune k is tunes[k - 1]
};

}  // namespace tessix

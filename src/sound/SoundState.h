#pragma once

#include <array>
#include <string>

namespace tessix {

struct SoundState {
    std::array<std::string, 7> tunes{};  // tune k is tunes[k - 1]
    std::string notePrefix;
};

}  // namespace tessix

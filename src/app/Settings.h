// Program-wide settings and mode flags.
#pragma once

#include <string>

#include "console/Block.h"

namespace tessix {

struct Settings {
    bool soundOn = true;  // set at program entry only, not by initSettings
    int textFg = 15;
    int textBg = 1;
    bool timedMode = false;
    int skillLevel = 0;  // 1..9 while timedMode
    bool lettersMode = false;
    bool challengeMode = false;
    bool practiceMode = false;
    bool homeConfirmed = false;
    int newRank = 0;
    std::string commandLine;
    ColourMap highlightMap{};
};

}  // namespace tessix

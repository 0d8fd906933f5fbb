// The state of play that outlives one game: the timed-play setting, the letters puzzle's missing
// letters, the scramble and timer figures and the rating counters.
#pragma once

#include <cstdint>

#include "puzzle/SetUp.h"

namespace tessix {

struct PlayState {
    // "TIMER=" on the command line: practice puzzles against the clock at skillLevel 1..9.
    bool timedMode = false;
    int skillLevel = 0;
    MissingLetters missing;
    // Whole seconds the last practice scramble lasted, measured in timed mode only.
    std::int32_t scrambleSeconds = 0;
    // Timed practice: the whole second of the day at which play began (lowered by a day once
    // midnight has passed) and the seconds the puzzle allows.
    std::int32_t startTime = 0;
    std::int32_t allowedSeconds = 0;
    // Timed practice: the seconds left; keeps its last value after play.
    int secsLeft = 0;
    // The countdown is written once the seconds left drop below this record.
    int lastSecsShown = 0;
    bool savedSound = true;  // soundOn when timed practice play began
    int fastFinishCount = 0;
    int timeOutCount = 0;
};

}  // namespace tessix

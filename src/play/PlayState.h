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
    // Timed practice: the seconds left; keeps its last value after play, and every mode's end
    // reads it.
    int secsLeft = 0;
    // The countdown is written once the seconds left drop below this record, which one puzzle
    // leaves to the next.
    int lastSecsShown = 0;
    int fastFinishCount = 0;
    int timeOutCount = 0;
};

}  // namespace tessix

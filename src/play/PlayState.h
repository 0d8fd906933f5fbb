// The state of play that outlives one game: the letters puzzle's missing letters, the scramble
// and timer figures, the review flags and the rating counters.
#pragma once

#include <cstdint>
#include <string>

#include "puzzle/SetUp.h"

namespace tessix {

struct PlayState {
    MissingLetters missing;
    // Whole seconds the last practice scramble lasted, measured in timed mode only.
    std::int32_t scrambleSeconds = 0;
    // Timed practice: the seconds left; keeps its last value after play.
    int secsLeft = 0;
    int lastSecsShown = 0;
    bool savedSound = true;  // soundOn when timed practice play began
    bool reviewMode = false;
    bool bestFound = false;
    std::string replayMoves;
    int fastFinishCount = 0;
    int timeOutCount = 0;
};

}  // namespace tessix

// The rating of a timed practice finish by the seconds left, and the skill level it moves: ten
// fast finishes raise the level, ten time-outs lower it.
#pragma once

#include <string_view>

#include "play/PlayState.h"

namespace tessix {

enum class Heartbeat { none, slow, fast };

struct TimedRating {
    std::string_view message;
    Heartbeat heartbeat = Heartbeat::none;
};

// Counts the finish in fastFinishCount or timeOutCount and changes skillLevel when a count
// reaches ten within the levels 1..9. A count that reaches ten at the limit goes on counting and
// changes nothing any more.
TimedRating rateFinish(PlayState& play, int secsLeft, bool solved);

}  // namespace tessix

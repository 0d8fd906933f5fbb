// What the sound helpers work with: the music player, the sound setting and tunes, and the waits
// for the time a foreground sound holds the program up. The waits are the program's own (they
// service its events meanwhile); the sound knows them only as waits.
#pragma once

#include <functional>

#include "platform/Platform.h"
#include "sound/Player.h"
#include "sound/SoundState.h"

namespace tessix {

struct SoundWaits {
    Clock& clock;
    // Returns at that moment of the monotonic clock.
    std::function<void(MonoTime)> until;
    // Returns when that many seconds have passed on the time-of-day clock.
    std::function<void(double)> seconds;
};

struct Speaker {
    Player& player;
    SoundState& sound;
    SoundWaits waits;
};

}  // namespace tessix

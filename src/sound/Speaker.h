// What the sound helpers work with: the music player, the sound setting and tunes, and the
// console's waits for the time a foreground sound holds the program up.
#pragma once

#include "console/Io.h"
#include "sound/Player.h"
#include "sound/SoundState.h"

namespace tessix {

struct Speaker {
    Player& player;
    SoundState& sound;
    Io& io;
};

}  // namespace tessix

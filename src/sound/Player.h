// The music player the sound helpers talk to: it takes music strings in the music macro language
// and single tones, keeps the background queue, and tells how long a foreground request lasts so
// that the caller can wait for it while servicing events.
#pragma once

#include <string_view>

namespace tessix {

class Player {
public:
    virtual ~Player() = default;
    // Returns the seconds the caller must wait before the request has been played: 0 in
    // background mode, the length of the music in foreground mode.
    virtual double play(std::string_view music) = 0;
    virtual double tone(double hertz, double ticks) = 0;
    virtual int queuedNotes() = 0;
};

}  // namespace tessix

// The music player the sound helpers talk to: it takes music strings in the music macro language
// and single tones, keeps the background queue, and tells how long a request holds the program up
// so that the caller can wait for it while it services events.
#pragma once

#include <string_view>

namespace tessix {

class Player {
public:
    virtual ~Player() = default;
    // Each returns the seconds the caller must wait: in foreground mode until the request has
    // sounded, in background mode until it has found room in the queue (usually 0).
    virtual double play(std::string_view music) = 0;
    virtual double tone(double hertz, double ticks) = 0;
    // Notes, pauses and tones queued and not yet over (the one sounding included).
    virtual int queuedNotes() = 0;
    // Seconds until everything queued has sounded.
    virtual double secondsLeft() = 0;
    // How many more notes the background queue takes without a wait.
    virtual int room() = 0;
};

}  // namespace tessix

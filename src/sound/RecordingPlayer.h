// Keeps every request made of a player, with the time it was made, and passes it on to the player
// that sounds it. The headless tests read the record.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/Platform.h"
#include "sound/Player.h"

namespace tessix {

struct SoundRequest {
    double time = 0;    // the clock's monotonic time
    std::string music;  // empty for a tone
    double hertz = 0;
    double ticks = 0;
};

class RecordingPlayer : public Player {
public:
    RecordingPlayer(Clock& clock, Player& player) : clock_(clock), player_(player) {}

    double play(std::string_view music) override {
        requests.push_back({clock_.now(), std::string(music), 0, 0});
        return player_.play(music);
    }
    double tone(double hertz, double ticks) override {
        requests.push_back({clock_.now(), {}, hertz, ticks});
        return player_.tone(hertz, ticks);
    }
    int queuedNotes() override { return player_.queuedNotes(); }
    double secondsLeft() override { return player_.secondsLeft(); }
    int room() override { return player_.room(); }

    std::vector<SoundRequest> requests;

private:
    Clock& clock_;
    Player& player_;
};

}  // namespace tessix

// A player that plays nothing and keeps every request with the time it was made. The headless
// tests read the record; a machine without sound output plays through it silently.
#pragma once

#include <string>
#include <vector>

#include "platform/Platform.h"
#include "sound/Player.h"

namespace tessix {

struct SoundRequest {
    double time = 0;  // the clock's monotonic time
    std::string music;  // empty for a tone
    double hertz = 0;
    double ticks = 0;
};

class RecordingPlayer : public Player {
public:
    explicit RecordingPlayer(Clock& clock) : clock_(clock) {}
    double play(std::string_view music) override {
        requests.push_back({clock_.now(), std::string(music), 0, 0});
        return 0;
    }
    double tone(double hertz, double ticks) override {
        requests.push_back({clock_.now(), {}, hertz, ticks});
        return 0;
    }
    int queuedNotes() override { return 0; }

    std::vector<SoundRequest> requests;

private:
    Clock& clock_;
};

}  // namespace tessix

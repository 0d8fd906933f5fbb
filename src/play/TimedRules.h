// Timed practice play: practice puzzles in a run started with "TIMER=", where the notes are
// silent and F2 is ignored, against the time the skill level allows.
#pragma once

#include <cstdint>

#include "play/PlayRules.h"

namespace tessix {

class TimedRules : public PlayRules {
public:
    void start(PlayContext& ctx) override;
    bool onKey(PlayContext& ctx, const KeyPress& key) override;
    void tick(PlayContext& ctx) override;
    std::optional<MonoTime> nextDeadline(PlayContext& ctx) override;
    bool timeIsUp(PlayContext& ctx) override;
    void onLeave(PlayContext& ctx) override;
    void beforeClosing(PlayContext& ctx, PlayEnd end) override;
    void afterClosing(PlayContext& ctx, PlayEnd end) override;

private:
    // At the start of play: keeps the sound setting, silences the notes, and sets the time
    // allowed and the start of the countdown.
    void startTimer(PlayContext& ctx);
    // Once per pass of the play loop: secsLeft and the countdown line.
    void updateTimer(PlayContext& ctx);

    // The whole second of the day at which play began (lowered by a day once midnight has
    // passed) and the seconds the puzzle allows.
    std::int32_t startTime_ = 0;
    std::int32_t allowedSeconds_ = 0;
    bool savedSound_ = true;  // soundOn when play began
};

// At the end of timed practice play, with the sound forced on: the rating line and its sound.
void rateTimedFinish(PlayContext& ctx);

}  // namespace tessix

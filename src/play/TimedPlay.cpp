#include "play/TimedPlay.h"

#include "app/Game.h"

namespace tessix {

bool isTimedPractice(const Game& game) {
    return game.settings.timedMode && !game.settings.challengeMode;
}

void startTimer(Game& game) {
    game.play.savedSound = game.settings.soundOn;
    game.settings.soundOn = false;
    // The time allowed and the start of the countdown are set here once timed play counts down.
}

// The countdown line at (16, 60) and secsLeft come with timed play; until then a timed
// practice puzzle has no limit.
void updateTimer(Game&) {}

bool timeIsUp(const Game&) {
    return false;
}

// The ratings at (17, 60) and the skill-level changes come with timed play.
void rateTimedFinish(Game&) {}

}  // namespace tessix

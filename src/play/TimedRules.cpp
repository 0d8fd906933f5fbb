#include "play/TimedRules.h"

#include <string>

#include "console/Keys.h"

namespace tessix {

constexpr int levelRow = 15;
constexpr int ratingRow = 17;
constexpr int timedColumn = 60;

void TimedRules::start(PlayContext& ctx) {
    printText(ctx.console(), levelRow, timedColumn, " Level " + std::to_string(ctx.play.skillLevel));
    startTimer(ctx);
}

bool TimedRules::onKey(PlayContext&, const std::string& key) {
    // The sound stays off against the clock.
    return key == keyF2;
}

void TimedRules::tick(PlayContext& ctx) {
    updateTimer(ctx);
}

bool TimedRules::timeIsUp(PlayContext&) {
    return false;
}

void TimedRules::onLeave(PlayContext& ctx) {
    ctx.sound().soundOn = ctx.play.savedSound;
}

void TimedRules::beforeClosing(PlayContext& ctx, PlayEnd) {
    ctx.sound().soundOn = true;
    rateTimedFinish(ctx);
}

void TimedRules::afterClosing(PlayContext& ctx, PlayEnd) {
    ctx.sound().soundOn = ctx.play.savedSound;
    printText(ctx.console(), ratingRow, timedColumn, std::string(19, ' '));
}

void startTimer(PlayContext& ctx) {
    ctx.play.savedSound = ctx.sound().soundOn;
    ctx.sound().soundOn = false;
    // The time allowed and the start of the countdown are set here once timed play counts down.
}

// The countdown line at (16, 60) and secsLeft come with timed play; until then a timed
// practice puzzle has no limit.
void updateTimer(PlayContext&) {}

// The ratings at (17, 60) and the skill-level changes come with timed play.
void rateTimedFinish(PlayContext&) {}

}  // namespace tessix

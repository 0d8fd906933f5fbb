#include "play/TimedRules.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "console/Input.h"
#include "console/Keys.h"
#include "display/SidePanel.h"
#include "play/TimeAllowed.h"
#include "play/TimedRating.h"
#include "sound/Sound.h"

namespace tessix {

namespace {

constexpr int levelRow = 15;
constexpr int countdownRow = 16;
constexpr int ratingRow = 17;
constexpr std::size_t countdownWidth = 20;
constexpr std::size_t ratingWidth = 19;
constexpr std::int32_t secondsPerDay = 86400;

// The time of day as a whole second, halves to even.
std::int32_t wholeSecondNow(PlayContext& ctx) {
    return static_cast<std::int32_t>(std::nearbyint(ctx.io.clock.secondsSinceMidnight()));
}

// One heartbeat: a higher and a lower thump of three tones each, each followed by a pause.
struct HeartbeatSound {
    double edgeTicks;     // the first and last tone of each thump
    double highTicks;     // the 85 Hz middle of the first thump
    double lowTicks;      // the 40 Hz middle of the second thump
    double pauseSeconds;  // after each thump
};

constexpr HeartbeatSound slowBeat{0.5, 2, 3, 0.4};
constexpr HeartbeatSound fastBeat{0.4, 1.5, 2, 0.2};
constexpr int beats = 10;

void playHeartbeat(PlayContext& ctx, const HeartbeatSound& beat) {
    Speaker& speaker = ctx.speaker;
    // The tones are queued, so each pause starts while its thump sounds.
    playMusic(speaker, "MB");
    for (int i = 0; i < beats; ++i) {
        tone(speaker, 75, beat.edgeTicks);
        tone(speaker, 85, beat.highTicks);
        tone(speaker, 75, beat.edgeTicks);
        waitSeconds(ctx.io, beat.pauseSeconds);
        tone(speaker, 50, beat.edgeTicks);
        tone(speaker, 40, beat.lowTicks);
        tone(speaker, 50, beat.edgeTicks);
        waitSeconds(ctx.io, beat.pauseSeconds);
    }
    playMusic(speaker, "MF");
}

}  // namespace

void TimedRules::start(PlayContext& ctx) {
    printText(ctx.console(), levelRow, messageColumn,
              " Level " + std::to_string(ctx.play.skillLevel));
    startTimer(ctx);
}

bool TimedRules::onKey(PlayContext&, const KeyPress& key) {
    // The sound stays off against the clock.
    return key == keyF2;
}

void TimedRules::tick(PlayContext& ctx) {
    updateTimer(ctx);
}

std::optional<MonoTime> TimedRules::nextDeadline(PlayContext& ctx) {
    Clock& clock = ctx.io.clock;
    const double reading = clock.secondsSinceMidnight();
    // The rounded second moves on half a second after the whole one, and the reading, rounded
    // down to clock ticks, shows that from the first tick on. The time since the reading's own
    // tick is not known, so the wake-up may come up to one tick late, never early.
    const double halfSecond = std::nearbyint(reading) + 0.5;
    const double firstTick = std::ceil(halfSecond * clockTicksPerSecond) / clockTicksPerSecond;
    return clock.now() + std::max(firstTick - reading, 1 / clockTicksPerSecond);
}

bool TimedRules::timeIsUp(PlayContext& ctx) {
    // A pass that comes late (the Home prompt holds the loop) may find the time already past.
    return ctx.play.secsLeft <= 0;
}

void TimedRules::onLeave(PlayContext& ctx) {
    ctx.sound().soundOn = savedSound_;
}

void TimedRules::beforeClosing(PlayContext& ctx, PlayEnd) {
    ctx.sound().soundOn = true;
    rateTimedFinish(ctx);
}

void TimedRules::afterClosing(PlayContext& ctx, PlayEnd) {
    ctx.sound().soundOn = savedSound_;
    // The falling warbles of a time-out are queued: the rating stays while they sound.
    if (!isSolved(ctx.board)) waitMusicDone(ctx.speaker);
    printText(ctx.console(), ratingRow, messageColumn, std::string(ratingWidth, ' '));
}

void TimedRules::startTimer(PlayContext& ctx) {
    PlayState& play = ctx.play;
    savedSound_ = ctx.sound().soundOn;
    ctx.sound().soundOn = false;
    allowedSeconds_ = allowedSeconds(play.scrambleSeconds, ctx.board.boardSize, play.skillLevel);
    startTime_ = wholeSecondNow(ctx);
}

void TimedRules::updateTimer(PlayContext& ctx) {
    PlayState& play = ctx.play;
    const std::int32_t now = wholeSecondNow(ctx);
    if (startTime_ > now) startTime_ -= secondsPerDay;  // midnight has passed
    play.secsLeft = startTime_ + allowedSeconds_ - now;
    // The record is not moved on by a write, so once below it the line is written every pass.
    if (play.secsLeft >= 0 && play.secsLeft <= play.lastSecsShown - 1) {
        std::string line = " " + std::to_string(play.secsLeft) + " sec. left!    ";
        printText(ctx.console(), countdownRow, messageColumn, line.substr(0, countdownWidth));
    } else {
        play.lastSecsShown = play.secsLeft;
    }
}

void rateTimedFinish(PlayContext& ctx) {
    const TimedRating rating = rateFinish(ctx.play, ctx.play.secsLeft, isSolved(ctx.board));
    printText(ctx.console(), ratingRow, messageColumn, rating.message);
    if (rating.heartbeat == Heartbeat::slow) playHeartbeat(ctx, slowBeat);
    if (rating.heartbeat == Heartbeat::fast) playHeartbeat(ctx, fastBeat);
}

}  // namespace tessix

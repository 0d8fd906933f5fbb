#include "play/PracticeScramble.h"

#include <cmath>
#include <functional>
#include <string>

#include "console/Input.h"
#include "console/Keys.h"
#include "play/BoardShow.h"
#include "play/PlayContext.h"
#include "puzzle/Scramble.h"
#include "sound/Sound.h"

namespace tessix {

namespace {

constexpr int scrambleRow = 13;
constexpr int scrambleColumn = 65;
constexpr double scrambleLength = 15;
constexpr double secondsPerDay = 86400;
// How often the loop looks at the keyboard and the time of day. Between looks it reads only the
// monotonic clock, so that the bursts run at full speed.
constexpr double lookInterval = 0.01;
constexpr int burstsPerClockReading = 32;

// Seconds from a whole second of the day to a reading, across midnight too.
double secondsSince(double startSecond, double reading) {
    double elapsed = reading - startSecond;
    if (elapsed < -secondsPerDay / 2) elapsed += secondsPerDay;
    return elapsed;
}

}  // namespace

std::int64_t practiceScramble(PlayContext& ctx) {
    SoundState& sound = ctx.sound();
    Clock& clock = ctx.io.clock;
    ctx.board.lastScrambleMove.reset();
    printText(ctx.console(), scrambleRow, scrambleColumn, "Scrambling...");
    const double startSecond = std::nearbyint(clock.secondsSinceMidnight());

    const std::function<void(int)> sounded = [&ctx](int tile) {
        playTileNote(ctx.speaker, tile, "MFMSL24");
    };
    const std::function<void(int)> silent;
    std::int64_t moves = 0;
    MonoTime nextLook = clock.now();
    int burstsSinceClock = 0;
    for (;;) {
        // Silent bursts take nanoseconds: the clock is read only every few dozen of them.
        bool readClock = sound.soundOn || ++burstsSinceClock >= burstsPerClockReading;
        if (readClock) burstsSinceClock = 0;
        if (readClock && clock.now() >= nextLook) {
            if (secondsSince(startSecond, clock.secondsSinceMidnight()) > scrambleLength) break;
            auto key = pollKey(ctx.io);
            nextLook = clock.now() + lookInterval;
            if (key == keyF2) {
                sound.soundOn = !sound.soundOn;
                continue;
            }
        }
        scrambleBurst(ctx.board, ctx.random, sound.soundOn ? sounded : silent);
        moves += 3;
    }

    if (ctx.play.timedMode) {
        double endSecond = std::nearbyint(clock.secondsSinceMidnight());
        if (endSecond < startSecond) endSecond += secondsPerDay;
        ctx.play.scrambleSeconds = static_cast<std::int32_t>(endSecond - startSecond);
    }
    printText(ctx.console(), scrambleRow, scrambleColumn, std::string(15, ' '));
    showBoard(ctx);
    return moves;
}

}  // namespace tessix
